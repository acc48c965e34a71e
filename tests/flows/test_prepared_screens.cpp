// In a window the screens a screen may lead to are made ready while it is
// up: a supermarket trip in which every large picture a screen shows when it
// is entered was already held in the frame before, and what was made ready
// for a screen that did not come is let go of. (Small pictures drawn from the
// trip's own products, a tenth of a millisecond each, may still come with
// their screen.)
#include "flow_support.h"
#include "platform/backends/sdl_graphics.h"

#include <set>

namespace {

using namespace flows;

// Large enough to be felt when decoded in the frame that first shows it.
constexpr double kLargePixels = 256 * 256;

std::set<std::string> shownPictures(TestGame& g) {
    std::set<std::string> out;
    auto look = [&](const ObjectPtr& o) {
        if (o->kind() != platform::Kind::Image || o->isRemoved()) return;
        const auto& image = static_cast<const platform::Image&>(*o);
        if (!image.missing) out.insert(image.filename);
    };
    platform::forEachObject(g.rt.stage.root(), look);
    platform::forEachObject(g.rt.stage.overlay(), look);
    return out;
}

TEST(PreparedScreens, EveryScreenOfATripFindsItsPicturesReadyAndWhatDidNotComeIsLetGo) {
    TestGame g(realSizes());
    g.rt.prepareScreensAhead();
    // Everything the plan has, to see that it has everything (what is left
    // out for memory is a unit test's).
    g.rt.preparer.setBudget(1e12);
    auto& graphics = dynamic_cast<platform::SdlGraphics&>(g.rt.graphics());
    const platform::ScreenPlan& plan = g.rt.preparer.plan();
    ASSERT_FALSE(plan.all().empty()) << "the build writes the plan into the resource folder";
    std::set<std::string> known;
    for (const auto& [key, pictures] : plan.all()) known.insert(pictures.begin(), pictures.end());

    std::string lastKey;
    std::set<std::string> heldBefore, unknownScreens;
    std::vector<std::string> entered, notReady;
    g.afterEachFrame = [&] {
        for (const auto& next : g.rt.preparer.expected())
            if (plan.pictures(next.key).empty()) unknownScreens.insert(next.key);
        std::set<std::string> shown = shownPictures(g);
        const std::string& key = g.rt.composer.currentKey();
        if (key != lastKey && !lastKey.empty()) {
            entered.push_back(key);
            for (const auto& picture : shown) {
                auto size = graphics.imageSize(picture);
                bool large = size && size->width * size->height >= kLargePixels;
                if (large && !heldBefore.count(picture)) notReady.push_back(key + ": " + picture);
            }
        }
        lastKey = key;
        heldBefore.clear();
        for (const auto& picture : known)
            if (graphics.isHeld(picture)) heldBefore.insert(picture);
        for (const auto& picture : shown) heldBefore.insert(picture);
    };

    g.start();
    settle(g);
    EXPECT_FALSE(graphics.isHeld("assets/images/background/store_fruit.png"));
    tap(g, "button_play");
    settle(g);
    EXPECT_TRUE(graphics.isHeld("assets/images/background/store_fruit.png"))
        << "a screen that can open the coin shop has its pictures ready";
    tap(g, "supermarket");
    settle(g);
    EXPECT_TRUE(graphics.isHeld("assets/images/shelves/candy.png")) << "every department is made ready";
    tap(g, "level1");
    ASSERT_EQ(g.scene(), "scene_restock");
    g.wait(500);
    EXPECT_FALSE(graphics.isHeld("assets/images/shelves/candy.png")) << "the departments not chosen are let go of";
    clearDamagedGoods(g);
    restock(g, "fruits");
    ASSERT_TRUE(reaches(g, "scene_shopping"));
    g.wait(3000);
    shop(g, shoppingList(g));
    ASSERT_TRUE(reaches(g, "scene_weight", 1000));
    weighEveryBag(g, 8);
    ASSERT_TRUE(reaches(g, "scene_register", 1000));
    g.wait(3100);
    ringUp(g, 8);
    ASSERT_TRUE(reaches(g, "scene_payment", 1000));
    swipeTheCard(g);
    answerAlert(g, "Okay");
    ASSERT_TRUE(reaches(g, "scene_menu", 1000));
    g.wait(1000);

    EXPECT_EQ(entered, (std::vector<std::string>{"scene_modes", "scene_supermarket_modes",
                                                 "scene_restock gameType=fruits", "scene_shopping gameType=fruits",
                                                 "scene_weight gameType=fruits", "scene_register gameType=fruits",
                                                 "scene_payment", "scene_menu"}));
    EXPECT_TRUE(notReady.empty()) << "large, shown on entry but not made ready: " << ::testing::PrintToString(notReady);
    EXPECT_TRUE(unknownScreens.empty()) << "led to but not in the plan: " << ::testing::PrintToString(unknownScreens);
}

}  // namespace
