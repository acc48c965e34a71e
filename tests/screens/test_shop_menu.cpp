/*
 * Opens the coin shop over a running screen, taps its parts and compares the texts shown, the
 * saved credits, the current scene and the events raised. Most tests start from ShopOver, which
 * saves a balance, enters a scene and taps its coins. The count of updateCoins listeners runs
 * through these tests as the measure of a clean close: the shop adds one listener while open and
 * has to take it along when it goes.
 */
#include "menu_screens.h"

#include "shopMenu.h"

namespace {

using namespace menu_screens;

struct ShopOver {
    TestGame g{realSizes()};
    // Taken once the screen has settled but before the shop opens, so listeners the screen holds
    // itself are not charged to the shop.
    size_t listenersBefore = 0;

    explicit ShopOver(const std::string& scene = "scene_modes", long long credits = 700) {
        g.start();
        setSave(g, credits);
        g.game.changeScene(scene);
        settle(g);
        listenersBefore = g.rt.bus.count("updateCoins");
        tapOn(g, "coins");
    }
    bool open() { return isShown(g, "shop_menu"); }
    // The counts are unsigned: once the screen beneath has gone too, the total may drop below
    // listenersBefore and the difference would wrap. Tests that leave the screen therefore check
    // the bus count itself.
    size_t extraListeners() { return g.rt.bus.count("updateCoins") - listenersBefore; }
};

TEST(CoinShop, OpensOverTheScreenWithTheSavedBalance) {
    for (const char* scene : {"scene_modes", "scene_supermarket_modes", "scene_drug_modes"}) {
        SCOPED_TRACE(scene);
        ShopOver s(scene, 1234);
        ASSERT_TRUE(s.open());
        EXPECT_EQ(textOf(s.g, "shop_balance"), "1234");
        EXPECT_EQ(s.extraListeners(), 1u);
        // Hanging in the scene's own view ties the shop's life to that of the screen.
        EXPECT_EQ(shown(s.g, "shop_menu")->parent(), s.g.rt.composer.current()->view.get());
    }
}

TEST(CoinShop, ItsPartsStandInOrder) {
    ShopOver s;
    auto menu = std::dynamic_pointer_cast<platform::Group>(shown(s.g, "shop_menu"));
    std::vector<std::string> names;
    for (auto& child : menu->children()) names.push_back(child->name);
    const std::vector<std::string> expected = {
        "shop_backdrop", "shop_section", "shop_section", "shop_section", "shop_section", "shop_section",
        "shop_dim",      "shop_title",   "shop_plate",   "shop_balance", "shop_video",   "shop_moregames",
        "shop_home"};
    EXPECT_EQ(names, expected);
    // The last child is drawn over its siblings, so nothing of the screen may follow the shop.
    EXPECT_EQ(menu->parent()->children().back(), menu) << "on top of the screen";
}

TEST(CoinShop, EveryTapButTheVideoClosesIt) {
    for (const char* part : {"shop_backdrop", "shop_section", "shop_dim", "shop_title", "shop_plate",
                             "shop_balance"}) {
        SCOPED_TRACE(part);
        // Each tap closes the shop, so each part needs one newly opened.
        ShopOver s;
        EventCounter videos(s.g.rt.bus, "showRewardedVideo");
        // The five sections share a name; a lower one could lie under another part and pass the
        // tap to it.
        auto target = named(s.g, part).back();  // the topmost of its name
        tapOn(s.g, target);
        EXPECT_FALSE(s.open());
        EXPECT_TRUE(named(s.g, "shop_menu").empty()) << "removed with all its parts";
        EXPECT_EQ(s.extraListeners(), 0u) << "its updateCoins listener goes with it";
        EXPECT_EQ(videos.count, 0);
        EXPECT_EQ(s.g.scene(), "scene_modes");
    }
}

TEST(CoinShop, ItTakesEveryTouchMeantForTheScreenBeneath) {
    ShopOver s;
    EventCounter videos(s.g.rt.bus, "showRewardedVideo");
    // A bare position is tapped, not an object, so whatever lies topmost there gets the touch.
    s.g.tap(548, 68);  // the screen's own video button, under the shop
    EXPECT_FALSE(s.open());
    EXPECT_EQ(videos.count, 0);
    // The first tap closed the shop, so it is opened again for the second button.
    tapOn(s.g, "coins");
    s.g.tap(433, 440);  // the drugstore's button
    EXPECT_FALSE(s.open());
    EXPECT_FALSE(isShown(s.g, "prompt_drug")) << "the locked drugstore beneath heard nothing";
}

TEST(CoinShop, MoreGamesOpensTheStorePageAndCloses) {
    ShopOver s;
    EventCounter clicks(s.g.rt.bus, "button_sound");
    // Empties the record of opened links, so the comparison below sees just what this tap leads
    // to.
    s.g.rt.urls().takeOpened();
    tapOn(s.g, "shop_moregames");
    EXPECT_EQ(clicks.count, 1);
    EXPECT_TRUE(s.open()) << "open beneath the grown-ups' gate";
    solveGate(s.g);
    EXPECT_EQ(s.g.rt.urls().takeOpened(), std::vector<std::string>{s.g.game.settings.MORE_GAMES_LINK});
    EXPECT_FALSE(s.open());
    EXPECT_EQ(s.extraListeners(), 0u);
}

TEST(CoinShop, HomeGoesToTheTitleScreenAndLeavesNoListener) {
    ShopOver s;
    tapOn(s.g, "shop_home");
    EXPECT_EQ(s.g.scene(), "scene_menu");
    EXPECT_FALSE(game::shopMenu::isOpen(s.g.game));
    // Zero in total: the listeners of the screen left behind must be gone as well as the shop's.
    EXPECT_EQ(s.g.rt.bus.count("updateCoins"), 0u);
}

TEST(CoinShop, LeavingTheScreenAnyWayClosesIt) {
    ShopOver s;
    s.g.game.changeScene("scene_menu");
    EXPECT_FALSE(game::shopMenu::isOpen(s.g.game));
    EXPECT_EQ(s.g.rt.bus.count("updateCoins"), 0u);
}

TEST(CoinShop, ItsVideoGrantsCoinsKeepsItOpenAndTellsTheScreen) {
    ShopOver s("scene_drug_modes", 50);
    EventCounter updates(s.g.rt.bus, "updateCoins");
    tapOn(s.g, "shop_video");
    EXPECT_TRUE(s.open()) << "the tap on the video button does not close it";
    // Outlasts the video. The grant of 200 then turns the 50 saved at the start into 250.
    s.g.wait(5100);
    EXPECT_TRUE(s.open());
    EXPECT_EQ(updates.count, 1);
    EXPECT_EQ(textOf(s.g, "shop_balance"), "250");
    // A new text laid over the old one would still read 250, so the number of texts is checked
    // too.
    EXPECT_EQ(named(s.g, "shop_balance").size(), 1u) << "one balance text at a time";
    EXPECT_EQ(textOf(s.g, "coin_counter"), "250");
    EXPECT_EQ(save(s.g)["credits"], 250);
}

TEST(CoinShop, ReopeningReadsTheBalanceAfresh) {
    ShopOver s;
    tapOn(s.g, "shop_dim");
    // Saved while the shop is closed: a balance kept from the first opening would still read 700.
    setSave(s.g, 42);
    tapOn(s.g, "coins");
    EXPECT_EQ(textOf(s.g, "shop_balance"), "42");
    EXPECT_EQ(named(s.g, "shop_menu").size(), 1u);
}

TEST(CoinShop, InTheSimulatorTheGrantComesAtOnce) {
    // ShopOver has no way to ask for the simulator, so the steps are spelled out. No credits are
    // saved first, and the 200 shown is the grant alone.
    TestGame g(realSizes(true));
    g.start();
    g.game.changeScene("scene_modes");
    settle(g);
    tapOn(g, "coins");
    tapOn(g, "shop_video");
    // Read with no wait after the tap, unlike the 5100 ms that the video needs elsewhere.
    EXPECT_EQ(textOf(g, "shop_balance"), "200");
    ASSERT_TRUE(g.rt.alerts.current());
    EXPECT_EQ(g.rt.alerts.current()->title, "Simulator");
    g.rt.alerts.press("OK");
    EXPECT_TRUE(isShown(g, "shop_menu"));
}

}  // namespace
