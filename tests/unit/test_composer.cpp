/*
 * Tests how the composer changes screens: the order of their life calls, when an old screen is
 * freed and what is left on the stage. LoggingScene writes each call to a log owned by ScreensRig,
 * which registers three such screens under a, b and c. A test sets its hooks, calls gotoScene, and
 * takes the log to compare it with the expected lines. A left screen gets destroy at once but is
 * freed only when the next frame is over, so tests that look for freed run a frame first. Some
 * hooks change the screen again from inside a create, a destroy or an input handler.
 */
#include "platform/composer.h"
#include "unit/platform_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace platform;
using support::addRect;

namespace {

using Lines = std::vector<std::string>;

// A screen that writes its life into a shared log and runs hooks the test
// hands it.
class LoggingScene : public Scene {
public:
    // Keeps a reference to the log, which has to outlive the scene because the destructor still
    // writes to it.
    LoggingScene(std::string name, Lines& log) : name_(std::move(name)), log_(log) {}
    // Separate from the destroy line, so the log can tell a screen that was told to end from one
    // whose memory is gone.
    ~LoggingScene() override { log_.push_back(name_ + " freed"); }

    std::function<void(LoggingScene&)> onCreate, onDestroy;

    void create(const Fields& params) override {
        // Without a from parameter the text is empty, so the line ends in a space, as in "b create
        // ".
        log_.push_back(name_ + " create " + params.text("from"));
        if (onCreate) onCreate(*this);
    }
    void showWill(const Fields&) override { log_.push_back(name_ + " showWill"); }
    void showDid(const Fields&) override { log_.push_back(name_ + " showDid"); }
    void hideWill() override { log_.push_back(name_ + " hideWill"); }
    void hideDid() override { log_.push_back(name_ + " hideDid"); }
    void destroy() override {
        log_.push_back(name_ + " destroy");
        if (onDestroy) onDestroy(*this);
    }

    int handled = 0;  // touched by handlers after they changed the screen

private:
    std::string name_;
    Lines& log_;
};

struct ScreensRig {
    // Declared before the game: screens still log while it shuts down.
    Lines log;
    // Copied into the scene when it is made, so a hook has to be set before the gotoScene that
    // creates its screen. A screen with no entry gets an empty function, which is skipped.
    std::map<std::string, std::function<void(LoggingScene&)>> createHooks, destroyHooks;
    support::TestGame game;
    Runtime& rt = game.runtime;

    ScreensRig() {
        for (const char* name : {"a", "b", "c"}) {
            rt.composer.registerScene(name, [this, name] {
                auto scene = std::make_unique<LoggingScene>(name, log);
                scene->onCreate = createHooks[name];
                scene->onDestroy = destroyHooks[name];
                return scene;
            });
        }
    }
    // Hands the lines over and leaves the log empty, so each check sees only what came since the
    // last one.
    Lines take() { return std::exchange(log, {}); }
    std::set<const DisplayObject*> onStage() const {
        std::set<const DisplayObject*> all;
        forEachObject(rt.stage.root(), [&all](const ObjectPtr& o) { all.insert(o.get()); });
        return all;
    }
};

}  // namespace

TEST(Composer, CreatesShowsHidesAndDestroysInOrder) {
    ScreensRig rig;
    EXPECT_TRUE(rig.rt.composer.gotoScene("a", Fields().set("from", "start")));
    EXPECT_EQ(rig.take(), (Lines{"a create start", "a showWill", "a showDid"}));
    EXPECT_EQ(rig.rt.composer.currentName(), "a");

    EXPECT_TRUE(rig.rt.composer.gotoScene("b", Fields().set("from", "a")));
    EXPECT_EQ(rig.take(), (Lines{"a hideWill", "a hideDid", "a destroy", "b create a", "b showWill", "b showDid"}));
    EXPECT_EQ(rig.rt.composer.currentName(), "b");
    rig.rt.frame(kFrameMs);
    EXPECT_EQ(rig.take(), (Lines{"a freed"}));  // kept until the frame was over

    EXPECT_TRUE(rig.rt.composer.gotoScene("b"));  // going to the same screen makes a fresh one
    EXPECT_EQ(rig.take(), (Lines{"b hideWill", "b hideDid", "b destroy", "b create ", "b showWill", "b showDid"}));
}

TEST(Composer, IgnoresAnUnknownScreen) {
    ScreensRig rig;
    rig.rt.composer.gotoScene("a");
    rig.take();
    GroupPtr view = rig.rt.composer.current()->view;
    EXPECT_FALSE(rig.rt.composer.gotoScene("nowhere"));
    EXPECT_TRUE(rig.take().empty());
    EXPECT_EQ(rig.rt.composer.currentName(), "a");
    EXPECT_EQ(view->parent(), rig.rt.stage.root().get());
    EXPECT_FALSE(view->isRemoved());
}

TEST(Composer, PutsTheNewScreenBeneathWhatElseIsOnTheStage) {
    ScreensRig rig;
    // Added before either screen, so plain appending would put the screens above it. Front is the
    // bottom of the stage, and two children after two changes show that a's view was taken off.
    auto persistent = addRect(*rig.rt.stage.root(), 0, 0, 10, 10);
    rig.rt.composer.gotoScene("a");
    rig.rt.composer.gotoScene("b");
    ASSERT_EQ(rig.rt.stage.root()->numChildren(), 2u);
    EXPECT_EQ(rig.rt.stage.root()->children().front(), rig.rt.composer.current()->view);
    EXPECT_EQ(rig.rt.stage.root()->children().back(), persistent);
}

TEST(Composer, AScreenThatMovesOnFromItsCreateIsNeverShown) {
    ScreensRig rig;
    // The inner change runs while the outer gotoScene is still inside a's create. a is taken down
    // in full, and the outer call then has to notice that it is no longer current and skip
    // showWill and showDid.
    rig.createHooks["a"] = [&rig](LoggingScene&) { rig.rt.composer.gotoScene("b", Fields().set("from", "a")); };
    rig.rt.composer.gotoScene("a");
    EXPECT_EQ(rig.take(), (Lines{"a create ", "a hideWill", "a hideDid", "a destroy", "b create a", "b showWill",
                                 "b showDid"}));
    EXPECT_EQ(rig.rt.composer.currentName(), "b");
    EXPECT_EQ(rig.rt.stage.root()->numChildren(), 1u);
}

TEST(Composer, AScreenThatMovesOnWhileItIsBeingLeftLeavesNothingBehind) {
    ScreensRig rig;
    // Leaving a for b opens c in the middle. The outer change still wins, so c has to be hidden
    // and destroyed again before b is created.
    rig.destroyHooks["a"] = [&rig](LoggingScene&) { rig.rt.composer.gotoScene("c"); };
    rig.rt.composer.gotoScene("a");
    rig.take();
    rig.rt.composer.gotoScene("b");
    EXPECT_EQ(rig.rt.composer.currentName(), "b");
    ASSERT_EQ(rig.rt.stage.root()->numChildren(), 1u);
    EXPECT_EQ(rig.rt.stage.root()->children().front(), rig.rt.composer.current()->view);
    rig.rt.frame(kFrameMs);
    Lines log = rig.take();
    // c came and went properly before b was made
    auto at = [&log](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    EXPECT_LT(at("c create "), at("c destroy"));
    EXPECT_LT(at("c destroy"), at("b create "));
    // A line that was not found gives the log's size, so this checks that c was freed at all.
    EXPECT_LT(at("c freed"), long(log.size()));
}

TEST(Composer, LeavingWithoutAnotherScreenEmptiesTheStage) {
    ScreensRig rig;
    rig.rt.composer.gotoScene("a");
    rig.take();
    rig.rt.composer.leave();
    EXPECT_EQ(rig.take(), (Lines{"a hideWill", "a hideDid", "a destroy"}));
    EXPECT_EQ(rig.rt.composer.current(), nullptr);
    EXPECT_EQ(rig.rt.stage.root()->numChildren(), 0u);
    rig.rt.composer.leave();  // nothing left to leave
    EXPECT_TRUE(rig.take().empty());
}

// --- changing the screen from inside one of its own handlers ----------------

struct HandlerCase {
    const char* what;
    // Arranges for `change` to run from inside one of the screen's handlers,
    // then makes it happen.
    std::function<void(ScreensRig&, LoggingScene&, std::function<void()> change)> arrange;
    std::function<void(ScreensRig&)> trigger;
};
void PrintTo(const HandlerCase& c, std::ostream* os) { *os << c.what; }

class ChangeFromAHandler : public ::testing::TestWithParam<HandlerCase> {};

TEST_P(ChangeFromAHandler, KeepsTheOldScreenAliveUntilTheHandlerReturns) {
    ScreensRig rig;
    rig.createHooks["a"] = [&rig](LoggingScene& scene) {
        // The first child of the view, which some of the cases below reach through
        // children().front() or tap at 300, 300.
        auto button = addRect(*scene.view, 300, 300, 100, 100);
        GetParam().arrange(rig, scene, [&rig, &scene, button] {
            // By the time this returns a has been hidden and destroyed, yet the handler goes on
            // using its scene, view and button. Freeing them before the handler is done would make
            // the lines below touch dead memory.
            rig.rt.composer.gotoScene("b");
            // Everything of the old screen is still there to be used.
            scene.handled++;
            scene.view->name = "left";
            button->name = "left";
        });
    };
    rig.rt.composer.gotoScene("a");
    GetParam().trigger(rig);
    EXPECT_EQ(rig.rt.composer.currentName(), "b");
    rig.rt.frame(kFrameMs);
    Lines log = rig.take();
    EXPECT_NE(std::find(log.begin(), log.end(), "a freed"), log.end());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeFromAHandler,
    ::testing::Values(
        HandlerCase{"a tap",
                    [](ScreensRig&, LoggingScene& scene, std::function<void()> change) {
                        scene.view->children().front()->addListener("tap", [change](TouchEvent&) {
                            change();
                            return true;
                        });
                    },
                    [](ScreensRig& rig) { support::tapAt(rig.rt, 300, 300); }},
        HandlerCase{"a touch that is not consumed",
                    [](ScreensRig&, LoggingScene& scene, std::function<void()> change) {
                        scene.view->addListener("touch", [change](TouchEvent& e) {
                            // Only the first phase changes the screen, so the rest of the same tap
                            // does not do it again.
                            if (e.phase == Phase::Began) change();
                            return false;
                        });
                    },
                    [](ScreensRig& rig) { support::tapAt(rig.rt, 300, 300); }},
        HandlerCase{"a push button",
                    [](ScreensRig& rig, LoggingScene& scene, std::function<void()> change) {
                        auto normal = std::make_shared<Image>(), pressed = std::make_shared<Image>();
                        normal->setSize(100, 100);
                        pressed->setSize(100, 100);
                        auto button = std::make_shared<PushButton>(normal, pressed, rig.rt.stage);
                        button->x = button->y = 300;
                        button->onRelease = [change](PushButton&) { change(); };
                        scene.view->insert(button);
                    },
                    [](ScreensRig& rig) { support::tapAt(rig.rt, 300, 300); }},
        HandlerCase{"a tween's completion",
                    [](ScreensRig& rig, LoggingScene& scene, std::function<void()> change) {
                        TweenSpec spec;
                        spec.to.alpha = 0;
                        // Must end within the five frames the trigger runs.
                        spec.time = 50;
                        spec.onComplete = change;
                        rig.rt.tweens.to(scene.view->children().front(), spec);
                    },
                    [](ScreensRig& rig) { support::runFrames(rig.rt, 5); }},
        HandlerCase{"a bus listener",
                    [](ScreensRig& rig, LoggingScene&, std::function<void()> change) {
                        rig.rt.bus.add("go", makeListener([change](const Event&) { change(); }));
                        // Dispatches from a timer, so the change happens inside both a bus
                        // delivery and a frame.
                        rig.rt.tweens.after(10, [&rig] { rig.rt.bus.dispatch("go"); });
                    },
                    [](ScreensRig& rig) { support::runFrames(rig.rt, 2); }}));

// --- what a left screen leaves behind ----------------------------------------

TEST(Composer, LeavingAScreenLeavesNoneOfItsObjectsOrTweensBehind) {
    ScreensRig rig;
    // Weak handles, so the test itself keeps none of the objects alive.
    std::vector<std::weak_ptr<DisplayObject>> made;
    rig.createHooks["a"] = [&](LoggingScene& scene) {
        auto shelf = std::make_shared<Group>();
        scene.view->insert(shelf);
        for (int i = 0; i < 5; ++i) {
            auto item = addRect(*shelf, 100.0 * i, 200, 80, 80);
            // listeners that hold their own object would keep it alive for ever
            item->addListener("tap", [item](TouchEvent&) { return item->isVisible; });
            TweenSpec spec;
            spec.to.y = 600;
            // Far longer than the test stays on the screen, so the tweens are still running when
            // it is left.
            spec.time = 10000;
            rig.rt.tweens.to(item, spec);
            made.push_back(item);
        }
        // Tied to the shelf, so it has to be dropped along with it even though it moves no object.
        rig.rt.tweens.after(10000, [] { ADD_FAILURE() << "a timer of a left screen fired"; }, "", shelf);
        made.push_back(shelf);
        made.push_back(scene.view);
    };
    rig.rt.composer.gotoScene("a");
    std::set<const DisplayObject*> before = rig.onStage();
    rig.rt.frame(kFrameMs);
    // Five tweens and one timer, which counts as well.
    EXPECT_EQ(rig.rt.tweens.count(), 6u);

    rig.rt.composer.gotoScene("b");
    rig.rt.frame(kFrameMs);
    for (size_t i = 0; i < made.size(); ++i) EXPECT_TRUE(made[i].expired()) << "object " << i << " still alive";
    for (const DisplayObject* o : rig.onStage())
        EXPECT_FALSE(before.count(o) && o != rig.rt.stage.root().get()) << "an object of a is still on the stage";
    EXPECT_EQ(rig.rt.tweens.count(), 0u);
    // Runs on so that a timer left over would fire and fail the test; 700 frames cover its 10,000
    // ms if a frame lasts at least 14.3 ms.
    support::runFrames(rig.rt, 700);
}
