/*
 * Checks how pictures of coming screens are held ahead of time, and the plan file that says which
 * pictures a screen needs. Scenes made for the tests hold their own pictures when created and name
 * the screens they may lead to when shown; the preparer looks those up in its plan and holds their
 * pictures too. The graphics here decode nothing: they hand out shared tokens, so a picture counts
 * as held while somebody keeps its token. Entering a screen and ending a frame is what releases
 * the old holds, so the tests compare the set of held pictures after such steps.
 */
#include "platform/composer.h"
#include "platform/preparer.h"
#include "platform/runtime.h"
#include "unit/platform_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Graphics that hand out tokens and know which pictures are still held.
class HoldingGraphics : public NullGraphics {
public:
    // Everyone who asks while a token is alive gets that same token, and the count in holds rises
    // only when a new one has to be made. A count of 1 after a picture went from the preparer to a
    // scene therefore proves that it was never let go of in between. The size asked for plays no
    // part.
    std::shared_ptr<const void> hold(const std::string& path, std::optional<Size>) override {
        auto& slot = live_[path];
        if (auto held = slot.lock()) return held;
        auto token = std::make_shared<int>(0);
        slot = token;
        ++holds[path];
        return token;
    }
    // Entries stay in live_ after their tokens are gone, so the expired ones are left out here.
    std::set<std::string> held() const {
        std::set<std::string> out;
        for (const auto& [path, token] : live_)
            if (!token.expired()) out.insert(path);
        return out;
    }
    // A picture has no known size unless a test puts one in sizes, as the budget tests do.
    std::optional<Size> imageSize(const std::string& path) override {
        auto found = sizes.find(path);
        if (found == sizes.end()) return std::nullopt;
        return found->second;
    }
    std::map<std::string, int> holds;  // how often a picture was taken up afresh
    std::map<std::string, Size> sizes;

private:
    // Weak pointers, so that this record does not itself keep a picture held.
    std::map<std::string, std::weak_ptr<const void>> live_;
};

// A screen that holds its own pictures while it is up and names where it
// may lead when shown.
class PlannedScene : public Scene {
public:
    PlannedScene(Runtime& rt, std::vector<std::string> own, std::vector<std::string> next)
        : rt_(rt), own_(std::move(own)), next_(std::move(next)) {}
    void create(const Fields&) override {
        for (const auto& picture : own_) holds_.push_back(rt_.graphics().hold(picture, std::nullopt));
    }
    void showDid(const Fields&) override {
        for (const auto& screen : next_) rt_.preparer.mayLeadTo(screen);
    }

private:
    Runtime& rt_;
    std::vector<std::string> own_, next_;
    // The tokens last as long as the scene, so its pictures are let go of when the scene is
    // destroyed.
    std::vector<std::shared_ptr<const void>> holds_;
};

// A runtime on the holding graphics, with short ways to register and enter screens. The runtime
// owns the graphics; the plain pointer is for looking at them and is good only while rt lives.
struct PreparerRig {
    support::ScratchFolder folder;
    HoldingGraphics* graphics = nullptr;
    std::unique_ptr<Runtime> rt;

    PreparerRig() {
        RuntimeServices services;
        auto owned = std::make_unique<HoldingGraphics>();
        // Taken before the move below, after which owned is empty.
        graphics = owned.get();
        services.graphics = std::move(owned);
        rt = std::make_unique<Runtime>(folder.path(), folder.path(), 1u, std::move(services));
    }
    void screen(const std::string& name, std::vector<std::string> own, std::vector<std::string> next) {
        // The lists are copied into the factory, so a screen can be entered several times, each
        // time as a new scene. The factory also keeps a pointer to this rig, which must therefore
        // stay where it is while screens are entered.
        rt->composer.registerScene(name, [this, own, next] { return std::make_unique<PlannedScene>(*rt, own, next); });
    }
    // Entered as by a timer's handler; the frame's end lets go of the
    // screens left and of what was prepared for them.
    void enter(const std::string& name) {
        rt->composer.gotoScene(name);
        // No time passes, but the end of the frame still runs, and that is where old holds are
        // dropped.
        rt->frame(0);
    }
};

// Builds a plan from lists of pictures by screen key. The order within a list is kept, which
// matters once a budget decides what is held first.
ScreenPlan planOf(const std::map<std::string, std::vector<std::string>>& screens) {
    ScreenPlan plan;
    for (const auto& [key, pictures] : screens)
        for (const auto& picture : pictures) plan.add(key, picture);
    return plan;
}

}  // namespace

TEST(ScreenKey, NamesTheScreenAndItsTextParametersInKeyOrder) {
    struct Case {
        const char* what;
        Fields params;
        std::string key;
    };
    std::vector<Case> cases = {
        {"no parameters", Fields(), "scene_x"},
        {"one text", Fields().set("gameType", "fruits"), "scene_x gameType=fruits"},
        {"texts in key order", Fields().set("b", "2").set("a", "1"), "scene_x a=1 b=2"},
        {"numbers and lists left out", Fields().set("gameType", "meat").set("count", 3).set("products",
                                                                                            std::vector<int>{1, 2}),
         "scene_x gameType=meat"},
    };
    for (const auto& c : cases) EXPECT_EQ(screenKey("scene_x", c.params), c.key) << c.what;
}

TEST(ScreenPlanFile, ReadsWhatItWroteAndSkipsWhatIsNotAScreenAndAPicture) {
    ScreenPlan plan = planOf({{"scene_a", {"a.png", "shared.png"}}, {"scene_b gameType=x", {"b.png", "shared.png"}}});
    // A second add of the same pair leaves the list as it was, as the two pictures expected below
    // show.
    plan.add("scene_a", "a.png");  // once only
    ScreenPlan again = ScreenPlan::read(plan.write(), "plan.txt");
    EXPECT_EQ(again.all(), plan.all());
    EXPECT_EQ(again.pictures("scene_a"), (std::vector<std::string>{"a.png", "shared.png"}));

    testing::internal::CaptureStderr();
    ScreenPlan damaged = ScreenPlan::read("# comment\n\nscene_a\ta.png\r\nno tab here\n\tb.png\nscene_c\t\n", "plan.txt");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(damaged.all(), (std::map<std::string, std::vector<std::string>>{{"scene_a", {"a.png"}}}));
    EXPECT_NE(err.find("plan.txt:4:"), std::string::npos) << err;
    EXPECT_NE(err.find("plan.txt:5:"), std::string::npos) << err;
    EXPECT_NE(err.find("plan.txt:6:"), std::string::npos) << err;
}

TEST(ScreenPlanFile, KeepsTheLargestImageMadeOfEachPictureAndSkipsSizesThatAreNotNumbers) {
    ScreenPlan plan;
    plan.add("scene_a", "a.png", Size{100, 50});
    // Width and height are kept apart: 100 comes from scene_a and 60.5 from scene_b, so the size
    // read back is one that neither screen asked for as a whole.
    plan.add("scene_b", "a.png", Size{80, 60.5});
    plan.add("scene_b", "b.png");
    ScreenPlan again = ScreenPlan::read(plan.write(), "plan.txt");
    EXPECT_EQ(again.all(), plan.all());
    ASSERT_TRUE(again.madeSize("a.png"));
    EXPECT_EQ(again.madeSize("a.png")->width, 100);
    EXPECT_EQ(again.madeSize("a.png")->height, 60.5);
    EXPECT_FALSE(again.madeSize("b.png"));

    testing::internal::CaptureStderr();
    ScreenPlan damaged =
        ScreenPlan::read("scene_a\ta.png\t10\t5\nscene_a\tb.png\t10\nscene_a\tc.png\tten\t5\nscene_a\td.png\t-1\t5\n", "plan.txt");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(damaged.all(), (std::map<std::string, std::vector<std::string>>{{"scene_a", {"a.png"}}}));
    for (const char* line : {"plan.txt:2:", "plan.txt:3:", "plan.txt:4:"}) EXPECT_NE(err.find(line), std::string::npos) << err;
}

TEST(ScreenPreparer, HoldsTheNextScreensPicturesAndLetsGoOnceAnotherScreenIsUp) {
    PreparerRig rig;
    rig.screen("title", {"title.png"}, {"modes"});
    rig.screen("modes", {"modes.png", "shared.png"}, {"shop", "gas"});
    rig.screen("shop", {"shop.png", "shared.png"}, {"title"});
    rig.screen("gas", {"gas.png"}, {});
    rig.rt->preparer.usePlan(planOf({{"title", {"title.png"}},
                                     {"modes", {"modes.png", "shared.png"}},
                                     {"shop", {"shop.png", "shared.png"}},
                                     {"gas", {"gas.png"}}}));

    rig.enter("title");
    // title.png is held by the scene itself, the other two by the preparer for the modes screen.
    EXPECT_EQ(rig.graphics->held(), (std::set<std::string>{"title.png", "modes.png", "shared.png"}));
    ASSERT_EQ(rig.rt->preparer.expected().size(), 1u);
    EXPECT_EQ(rig.rt->preparer.expected()[0].key, "modes");

    // The modes screen takes up what was held for it; the title's own
    // pictures go, the pictures of both screens it may lead to come.
    rig.enter("modes");
    EXPECT_EQ(rig.graphics->held(), (std::set<std::string>{"modes.png", "shared.png", "shop.png", "gas.png"}));
    EXPECT_EQ(rig.graphics->holds["modes.png"], 1) << "decoded twice: let go of between preparing and entering";
    // Counts the preparer's holds alone: shared.png, shop.png and gas.png. The scene's own
    // modes.png is not among them.
    EXPECT_EQ(rig.rt->preparer.heldPictures(), 3u);

    // The gas station was prepared for nothing: it goes with the screen that
    // might have led to it.
    rig.enter("shop");
    EXPECT_EQ(rig.graphics->held(), (std::set<std::string>{"shop.png", "shared.png", "title.png"}));
    EXPECT_EQ(rig.graphics->holds["shop.png"], 1);
    // shared.png was needed by the modes screen and by the shop after it, and somebody held it the
    // whole way, so it was taken up once. title.png had been let go of and is taken up afresh.
    EXPECT_EQ(rig.graphics->holds["shared.png"], 1);
}

TEST(ScreenPreparer, APlanThatComesWhileAScreenIsUpPreparesWhereThatScreenMayLead) {
    PreparerRig rig;
    rig.screen("title", {"title.png"}, {"modes"});
    rig.screen("modes", {"modes.png"}, {});
    rig.enter("title");
    // Named before there is a plan, so nothing is held yet, but it is remembered for when one
    // comes.
    rig.rt->preparer.mayShow({"overlay.png"});
    EXPECT_EQ(rig.graphics->held(), (std::set<std::string>{"title.png"})) << "no plan yet";

    rig.rt->preparer.usePlan(planOf({{"modes", {"modes.png"}}}));
    EXPECT_EQ(rig.graphics->held(), (std::set<std::string>{"title.png", "modes.png", "overlay.png"}));
    EXPECT_EQ(rig.rt->preparer.heldPictures(), 2u);
    rig.enter("modes");
    // overlay.png was held for the title screen only and goes with it.
    EXPECT_EQ(rig.graphics->held(), (std::set<std::string>{"modes.png"}));
    EXPECT_EQ(rig.graphics->holds["modes.png"], 1) << "the held picture is the one the screen takes up";
}

TEST(ScreenPreparer, KeepsWhatItHeldUntilTheEndOfTheFrameThatEnteredTheNextScreen) {
    PreparerRig rig;
    rig.screen("a", {}, {"b"});
    rig.screen("b", {}, {});
    rig.rt->preparer.usePlan(planOf({{"b", {"b.png"}}}));
    rig.enter("a");
    // Without the frame that rig.enter would run, so the state between entering and settling can
    // be seen.
    rig.rt->composer.gotoScene("b");
    // b holds nothing of its own yet at this point of the frame (its images
    // may come from a handler that runs later in it).
    EXPECT_EQ(rig.graphics->held(), (std::set<std::string>{"b.png"}));
    // What is expected already belongs to b, which leads nowhere, though the picture held for
    // entering b is still there.
    EXPECT_TRUE(rig.rt->preparer.expected().empty());
    rig.rt->frame(kFrameMs);  // the end of a frame settles
    EXPECT_TRUE(rig.graphics->held().empty());
}

TEST(ScreenPreparer, HoldsNothingWithoutAPlanForTheScreenOrForAPictureOutsideTheContent) {
    struct Case {
        const char* what;
        ScreenPlan plan;
        std::set<std::string> held;
    };
    std::vector<Case> cases = {
        {"no plan (the headless driver)", ScreenPlan(), {}},
        {"a plan without the screen", planOf({{"elsewhere", {"e.png"}}}), {}},
        {"a picture leading outside", planOf({{"b", {"../secret.png", "/etc/x.png", "b.png"}}}), {"b.png"}},
    };
    for (auto& c : cases) {
        PreparerRig rig;
        // The same screen is named twice on purpose: it must be expected once.
        rig.screen("a", {}, {"b", "b"});
        rig.screen("b", {}, {});
        rig.rt->preparer.usePlan(std::move(c.plan));
        rig.enter("a");
        EXPECT_EQ(rig.graphics->held(), c.held) << c.what;
        EXPECT_EQ(rig.rt->preparer.expected().size(), 1u) << c.what << ": named twice, expected once";
    }
}

TEST(ScreenPreparer, HoldsThePicturesAScreenMayShowLaterAsLongAsItIsUp) {
    PreparerRig rig;
    rig.screen("a", {}, {});
    rig.screen("b", {}, {});
    rig.enter("a");
    rig.rt->preparer.mayShow({"overlay.png"});
    rig.rt->frame(0);
    EXPECT_TRUE(rig.graphics->held().empty()) << "without a plan nothing is held";
    // The plan says nothing about screen a or overlay.png. Having any screen in it is enough for
    // pictures named by mayShow to be held.
    rig.rt->preparer.usePlan(planOf({{"b", {"b.png"}}}));
    rig.rt->preparer.mayShow({"overlay.png", "../outside.png"});
    // Ending a frame without a change of screen must not let go of the overlay.
    rig.rt->frame(0);
    EXPECT_EQ(rig.graphics->held(), (std::set<std::string>{"overlay.png"}));
    rig.enter("b");
    EXPECT_TRUE(rig.graphics->held().empty());
}

TEST(ScreenPreparer, HoldsThePicturesThatFitItsBudgetInTheOrderTheyAreNamed) {
    PreparerRig rig;
    rig.screen("select", {}, {"big", "huge", "small"});
    rig.screen("big", {}, {});
    // A 1024 by 1024 picture takes 4 MiB decoded.
    for (const char* picture : {"big.png", "huge.png", "small.png", "shared.png"})
        rig.graphics->sizes[picture] = {1024, 1024};
    // Four bytes a pixel make this one 16 MiB, more than the whole budget below by itself.
    rig.graphics->sizes["huge.png"] = {2048, 2048};
    rig.rt->preparer.usePlan(planOf({{"big", {"big.png", "shared.png"}},
                                     {"huge", {"huge.png", "shared.png"}},
                                     {"small", {"small.png", "shared.png"}}}));
    // The budget is in bytes. The three pictures of 4 MiB that fit come to 12 of the 13 MiB, with
    // shared.png counted once although three screens want it. One that is too large is passed over
    // and those after it are still tried.
    rig.rt->preparer.setBudget(13.0 * 1024 * 1024);
    rig.enter("select");
    // big and shared take 8 MiB; huge would add 16, small adds 4.
    EXPECT_EQ(rig.graphics->held(), (std::set<std::string>{"big.png", "shared.png", "small.png"}));
    EXPECT_EQ(rig.rt->preparer.heldPictures(), 3u);
    EXPECT_EQ(rig.rt->preparer.expected().size(), 3u) << "a screen left out is still one the screen may lead to";
    rig.enter("big");
    // The scene big takes no holds of its own and leads nowhere, so nothing is left once its frame
    // has ended.
    EXPECT_TRUE(rig.graphics->held().empty());
}

TEST(ScreenPreparer, GivesEveryScreenNamedItsFirstPicturesBeforeAnyItsLaterOnes) {
    PreparerRig rig;
    rig.screen("select", {}, {"fruits", "meat"});
    for (const char* picture : {"fruits_bg.png", "meat_bg.png", "customer1.png", "customer2.png", "customer3.png"})
        rig.graphics->sizes[picture] = {1024, 1024};  // 4 MiB each
    rig.rt->preparer.usePlan(planOf({{"fruits", {"fruits_bg.png", "customer1.png", "customer2.png"}},
                                     {"meat", {"meat_bg.png", "customer3.png"}}}));
    // Room for three pictures. Going round the screens takes fruits_bg, meat_bg and then
    // customer1, which makes 12 MiB. Filling one screen before the next would spend it all on
    // fruits and leave meat without its background.
    rig.rt->preparer.setBudget(12.0 * 1024 * 1024);
    rig.enter("select");
    // The scenery of both first, then a customer of each as far as it goes.
    EXPECT_EQ(rig.graphics->held(), (std::set<std::string>{"fruits_bg.png", "meat_bg.png", "customer1.png"}));
}

TEST(ScreenPreparer, ReportsAMissingPlanOnceAndGoesOn) {
    PreparerRig rig;
    testing::internal::CaptureStderr();
    // The rig's folder is empty, so there is no plan file to find. The message has to name the
    // file, and the plan stays empty.
    rig.rt->prepareScreensAhead();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(kScreenPlanFile), std::string::npos) << err;
    EXPECT_TRUE(rig.rt->preparer.plan().all().empty());
}
