// Back requests (the Escape key) on every kind of screen: what is open on top
// closes first, the way its own way out closes it; with nothing open the
// screen's home button is pressed. Sent as the window sends them, through
// the runtime.
#include "gatheredItem.h"
#include "menu_screens.h"
#include "shoppingList.h"

namespace {

using namespace menu_screens;

game::ShoppingList fruitList() {
    game::ShoppingList list;
    for (const char* name : {"fruit1", "fruit2", "fruit3", "fruit4", "fruit5", "fruit6", "fruit7", "fruit8"})
        list.push_back({name, true});
    return list;
}

std::vector<game::GatheredItem> basketItems() {
    return {game::makeGatheredItem("pharmacy1", "assets/images/pharmacy/pharmacy1.png"),
            game::makeGatheredItem("pharmacy2", "assets/images/pharmacy/pharmacy2.png")};
}

// Despite its name this puts no items in: the five aisles exist but are empty, which is why the
// cashier later answers "Go Shopping!". Setting the trip's state by hand lets a screen be entered
// directly, without passing the aisle select first.
void fillBasket(TestGame& g) {
    game::Basket basket;
    for (const char* key : {"pharmacy", "cosmetic", "toys", "grocery", "personal"}) basket[key] = {};
    g.game.state.GATHERED_ITEMS = basket;
    g.game.state.CUSTOMER = 1;
    g.game.state.MAX_ITEMS_PER_AISLE = 5;
}

// The parameters come from a function, so they are built when a case is run and not when the table
// is.
struct ScreenCase {
    const char* scene;
    std::function<platform::Fields()> params;
};

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// restock screen is listed twice because it is entered with two game types, "fruits" and "quick".
const std::vector<ScreenCase>& screensWithAHomeButton() {
    static const std::vector<ScreenCase> cases = {
        {"scene_modes", [] { return platform::Fields(); }},
        {"scene_supermarket_modes", [] { return platform::Fields(); }},
        {"scene_drug_modes", [] { return platform::Fields(); }},
        {"scene_restock", [] { return platform::Fields().set("gameType", "fruits"); }},
        {"scene_restock", [] { return platform::Fields().set("gameType", "quick"); }},
        {"scene_shopping", [] { return platform::Fields().set("gameType", "meat"); }},
        {"scene_freeshop", [] { return platform::Fields().set("gameType", "pharmacy"); }},
        {"scene_weight", [] { return platform::Fields().set("gameType", "fruits").set("products", fruitList()); }},
        {"scene_register", [] { return platform::Fields().set("gameType", "fruits").set("products", fruitList()); }},
        {"scene_free_register",
         [] { return platform::Fields().set("gameType", "pharmacy").set("products", basketItems()); }},
        {"scene_payment", [] { return platform::Fields(); }},
        {"scene_gas", [] { return platform::Fields(); }},
    };
    return cases;
}

// Without simulated ads no card can lie over the screen and take the back request meant for what
// is beneath it. The two tests about ad cards use other options.
TestGameOptions noAds() {
    auto o = realSizes();
    o.simulatedAds = false;
    return o;
}

TEST(BackRequest, OnEveryScreenWithAHomeButtonGoesToTheTitleScreenAsTheButtonDoes) {
    for (const auto& c : screensWithAHomeButton()) {
        SCOPED_TRACE(c.scene);
        TestGame g(noAds());
        g.start();
        fillBasket(g);
        g.game.changeScene(c.scene, c.params());
        g.wait(3000);
        ASSERT_EQ(g.scene(), c.scene);
        // Counting starts just before the request, so sounds made while entering the screen do not
        // matter. Exactly one click shows that the request went through the button and did not
        // merely change the scene.
        EventCounter clicks(g.rt.bus, "button_sound");
        g.rt.back();
        EXPECT_EQ(g.scene(), "scene_menu");
        EXPECT_EQ(clicks.count, 1) << "the home button's click";
        // One more second gives anything the left screen might still have pending the time to show
        // itself by changing the scene again.
        g.wait(1000);
        EXPECT_EQ(g.scene(), "scene_menu");
    }
}

TEST(BackRequest, OnTheTitleScreenDoesNothing) {
    TestGame g(noAds());
    g.start();
    EventCounter clicks(g.rt.bus, "button_sound");
    g.rt.back();
    g.wait(500);
    EXPECT_EQ(g.scene(), "scene_menu");
    EXPECT_EQ(clicks.count, 0);
}

TEST(BackRequest, AHomeButtonUnderSomethingThatTakesTouchesIsNotPressed) {
    TestGame g(noAds());
    g.start();
    g.game.changeScene("scene_modes");
    auto home = shown(g, "button_home");
    ASSERT_TRUE(home);
    auto cover = g.rt.newRect(game::W, game::H);
    cover->x = game::W / 2;
    cover->y = game::H / 2;
    // The cover spans the whole stage and reports each touch as handled. It goes in after the
    // screen was built, so it lies above the home button. Taking it away and repeating the same
    // request shows that the cover alone held the button back.
    cover->addListener("touch", [](platform::TouchEvent&) { return true; });
    g.rt.stage.root()->insert(cover);
    g.rt.back();
    EXPECT_EQ(g.scene(), "scene_modes");
    cover->removeSelf();
    g.rt.back();
    EXPECT_EQ(g.scene(), "scene_menu");
}

TEST(BackRequest, ClosesTheCoinShopAndThenLeavesTheScreen) {
    // Two requests per screen: the first may only close the shop, the second may only leave. A
    // request that did both would fail the scene check between them.
    for (const char* scene : {"scene_modes", "scene_supermarket_modes", "scene_drug_modes"}) {
        SCOPED_TRACE(scene);
        TestGame g(noAds());
        g.start();
        fillBasket(g);
        g.game.changeScene(scene);
        tapOn(g, "coins");
        ASSERT_TRUE(isShown(g, "shop_menu"));
        g.rt.back();
        EXPECT_FALSE(isShown(g, "shop_menu"));
        EXPECT_EQ(g.scene(), scene);
        g.rt.back();
        EXPECT_EQ(g.scene(), "scene_menu");
    }
}

TEST(BackRequest, AnAlertOfOneButtonHasItPressed) {
    TestGame g(noAds());
    g.start();
    g.game.changeScene("scene_modes");
    // Ten coins and a locked gas station make the unlock attempt fail, which stacks three things:
    // the alert, the unlock prompt and the screen. Three requests take them off one by one, and
    // the credits must still be 10 once the prompt has closed.
    setSave(g, 10, {{"gas", true}});
    tapOn(g, "gas");
    tapOn(g, "unlock_gas");
    ASSERT_TRUE(g.rt.alerts.current());
    EXPECT_EQ(g.rt.alerts.current()->title, "Not enough coins");
    g.rt.back();
    EXPECT_FALSE(g.rt.alerts.current());
    EXPECT_EQ(g.scene(), "scene_modes");
    EXPECT_TRUE(isShown(g, "prompt_gas")) << "one back request closes one thing";
    g.rt.back();
    EXPECT_FALSE(isShown(g, "prompt_gas")) << "the unlock prompt closes as a tap beside it does";
    EXPECT_EQ(save(g)["credits"], 10);
    g.rt.back();
    EXPECT_EQ(g.scene(), "scene_menu");
}

TEST(BackRequest, AnAlertAnswersThroughItsOwnCallback) {
    TestGame g(noAds());
    g.start();
    fillBasket(g);
    g.game.changeScene("scene_drug_modes");
    tapOn(g, "cashier");
    ASSERT_TRUE(g.rt.alerts.current());
    EXPECT_EQ(g.rt.alerts.current()->title, "Go Shopping!");
    int pressed = 0;
    // The last string names the button that a back request presses. Buttons are numbered from 1,
    // so "Not now", second in the list, arrives as 2, while 0 would mean that the callback never
    // ran. This alert lies over the one from the cashier, which becomes current again when it
    // closes.
    g.rt.alerts.show({"Two", "two buttons", {"Buy", "Not now"}, "Not now"}, [&](int b) { pressed = b; });
    g.rt.back();
    EXPECT_EQ(pressed, 2) << "the button that changes nothing";
    EXPECT_EQ(g.rt.alerts.current()->title, "Go Shopping!");
    g.rt.back();
    EXPECT_FALSE(g.rt.alerts.current());
    EXPECT_EQ(g.scene(), "scene_drug_modes");
}

TEST(BackRequest, AnAlertWithoutABackButtonStaysAndKeepsTheScreenBeneath) {
    TestGame g(noAds());
    g.start();
    g.game.changeScene("scene_modes");
    bool answered = false;
    // No back button is named here, so the requests have nothing to press. They must also not pass
    // through to the home button, hence three of them before the scene is checked. Only after
    // "One" is pressed does a request reach the screen.
    g.rt.alerts.show({"Choose", "which?", {"One", "Two"}}, [&](int) { answered = true; });
    for (int i = 0; i < 3; ++i) g.rt.back();
    EXPECT_FALSE(answered);
    ASSERT_TRUE(g.rt.alerts.current());
    EXPECT_EQ(g.scene(), "scene_modes");
    g.rt.alerts.press("One");
    g.rt.back();
    EXPECT_EQ(g.scene(), "scene_menu");
}

TEST(BackRequest, ClosesTheInterstitialCard) {
    auto o = realSizes();
    // Unpaced ads let the card come up on this first entry to a select screen. It is not closed
    // with settle(), since closing it is what the back request has to do.
    o.adPacing = platform::SimulatedAds::unpaced();
    TestGame g(o);
    g.start();
    g.game.changeScene("scene_modes");
    g.wait(1000);
    ASSERT_TRUE(isShown(g, "ad_card"));
    g.rt.back();
    EXPECT_FALSE(isShown(g, "ad_card"));
    EXPECT_EQ(g.scene(), "scene_modes");
}

TEST(BackRequest, ClosesTheRewardedVideoWithoutItsReward) {
    TestGame g(realSizes());
    g.start();
    g.game.changeScene("scene_modes");
    // The interstitial has to be closed first, or its card would lie over the coin counter that is
    // tapped next.
    settle(g);
    tapOn(g, "coins");
    tapOn(g, "shop_video");
    g.wait(1000);
    ASSERT_TRUE(isShown(g, "ad_countdown"));
    g.rt.back();
    EXPECT_FALSE(isShown(g, "ad_card"));
    EXPECT_TRUE(isShown(g, "shop_menu")) << "the card closes, the coin shop beneath stays";
    // Long enough for a reward that was only delayed to arrive: the aisle select test sees a
    // video's coins after 5100 ms, and here 7000 ms have passed since the tap.
    g.wait(6000);
    EXPECT_EQ(save(g)["credits"], 0);
    g.rt.back();
    EXPECT_FALSE(isShown(g, "shop_menu"));
    EXPECT_EQ(g.scene(), "scene_modes");
}

TEST(BackRequest, IsNotDeliveredWhileSuspended) {
    TestGame g(noAds());
    g.start();
    g.game.changeScene("scene_modes");
    g.rt.lifecycle("applicationSuspend");
    g.rt.back();
    EXPECT_EQ(g.scene(), "scene_modes");
    g.rt.lifecycle("applicationResume");
    // The same request works again after resuming, so it was the suspension that stopped the first
    // one.
    g.rt.back();
    EXPECT_EQ(g.scene(), "scene_menu");
}

}  // namespace
