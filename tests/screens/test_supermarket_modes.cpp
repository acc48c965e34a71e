/*
 * Enters the department screen, taps its buttons and checks where they lead, what the next screen
 * is handed and how coins and interstitials are counted. Scenes are reached directly or by way of
 * the title, and settle() comes before the taps on a newly entered screen. Recorders and event
 * counters are set up before the step they observe.
 */
#include "menu_screens.h"

namespace {

using namespace menu_screens;

TEST(DepartmentSelect, EachDepartmentStartsRestockingWithItsOwnGameType) {
    const std::vector<std::pair<std::string, std::string>> departments = {
        {"level1", "fruits"}, {"level2", "candy"}, {"level3", "meat"}, {"level4", "bread"}, {"level5", "stock"}};
    for (const auto& [button, gameType] : departments) {
        SCOPED_TRACE(button);
        // The tap leaves the department screen, so each button starts from a new game.
        TestGame g(realSizes());
        g.start();
        auto restock = record(g, "scene_restock");
        g.game.changeScene("scene_supermarket_modes");
        settle(g);
        tapOn(g, button);
        ASSERT_EQ(restock->params.size(), 1u);
        EXPECT_EQ(restock->params[0].text("gameType"), gameType);
    }
}

TEST(DepartmentSelect, HomeLeadsToTheTitleScreen) {
    TestGame g(realSizes());
    g.start();
    // Takes the player's own way through the title and the mode screen instead of jumping to the
    // scene.
    tapOn(g, "button_play");
    settle(g);
    tapOn(g, "supermarket");
    settle(g);
    tapOn(g, "button_home");
    EXPECT_EQ(g.scene(), "scene_menu");
    // The screen's tagged listeners must not outlive it.
    EXPECT_EQ(g.game.eventManager.countTag("smodes"), 0u);
}

TEST(DepartmentSelect, AnInterstitialOnEveryEntry) {
    TestGame g(realSizes());
    g.start();
    EventCounter interstitials(g.rt.bus, "showInterstitial");
    for (int visit = 1; visit <= 3; ++visit) {
        g.game.changeScene("scene_supermarket_modes");
        // Brackets the delay: nothing new 90 ms after entry, one more at 110 ms. On the second
        // visit the count is thus still 1 at first and then 2.
        g.wait(90);
        EXPECT_EQ(interstitials.count, visit - 1);
        g.wait(20);
        EXPECT_EQ(interstitials.count, visit);
        g.game.changeScene("scene_menu");
    }
}

TEST(DepartmentSelect, RewardedVideosFromTheScreenAndFromTheCoinShop) {
    TestGame g(realSizes());
    g.start();
    g.game.changeScene("scene_supermarket_modes");
    settle(g);
    tapOn(g, "button_video");
    // Lets the video run to its end; its reward is added to a balance of 0, as no credits were
    // saved.
    g.wait(5100);
    EXPECT_EQ(textOf(g, "coin_counter"), "200");
    tapOn(g, "coins");
    tapOn(g, "shop_video");
    g.wait(5100);
    EXPECT_EQ(textOf(g, "shop_balance"), "400");
    tapOn(g, "shop_dim");
    EXPECT_FALSE(isShown(g, "shop_menu"));
    // The counter beneath has to follow the grant made in the shop: 200 + 200 = 400, the same sum
    // as in the save.
    EXPECT_EQ(textOf(g, "coin_counter"), "400");
    EXPECT_EQ(save(g)["credits"], 400);
}

}  // namespace
