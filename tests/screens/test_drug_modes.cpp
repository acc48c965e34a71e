/*
 * Plays shopping trips through the aisle select screen and checks what it keeps, refuses and hands
 * on. A trip lives in the game's state as a basket and a customer: the first entry creates them,
 * later entries reuse them, and the title screen drops them. Most tests start from a Trip, which
 * swaps the aisle and register screens for recording ones, so their entry parameters can be read.
 * Items are then added straight to the basket, and the screen is entered again where it has to
 * notice them on entry.
 */
#include "menu_screens.h"

#include "gatheredItem.h"

#include <set>

namespace {

using namespace menu_screens;

game::GatheredItem item(const std::string& name) {
    return game::makeGatheredItem(name, "assets/images/toys/" + name + ".png");
}

// What an aisle screen does: append items to its list of the basket.
void gather(TestGame& g, const std::string& aisle, int count) {
    // The basket must exist, so the aisle select has to be entered before this is called. The
    // reference makes the items land in the game's own list. Numbering follows the list's length:
    // two toys and then one more give toys1, toys2 and toys3.
    auto& list = (*g.game.state.GATHERED_ITEMS)[aisle];
    for (int i = 0; i < count; ++i) list.push_back(item(aisle + std::to_string(list.size() + 1)));
}

struct Trip {
    TestGame g{realSizes()};
    std::shared_ptr<Visits> aisle, reg;
    // The order matters: the recording screens replace the real ones after start, the ads of the
    // mode select are closed while that screen is up, and the save is written before the aisle
    // select opens. The trip then begins with no coins and an empty basket.
    Trip() {
        g.start();
        aisle = record(g, "scene_freeshop");
        reg = record(g, "scene_free_register");
        g.game.changeScene("scene_modes");
        settle(g);
        setSave(g, 0, {{"drug", false}});
        g.game.changeScene("scene_drug_modes");
    }
    // Back from an aisle to the aisle select.
    void comeBack() { g.game.changeScene("scene_drug_modes"); }
};

TEST(AisleSelect, TheFirstEntryOfATripStartsAnEmptyBasketAndDrawsACustomer) {
    TestGame g(realSizes());
    g.start();
    EXPECT_FALSE(g.game.state.MAX_ITEMS_PER_AISLE) << "unset until the aisle select is first used";
    g.game.changeScene("scene_drug_modes");
    EXPECT_EQ(g.game.state.MAX_ITEMS_PER_AISLE, 5);
    ASSERT_TRUE(g.game.state.GATHERED_ITEMS);
    std::set<std::string> keys;
    for (auto& [key, items] : *g.game.state.GATHERED_ITEMS) {
        keys.insert(key);
        EXPECT_TRUE(items.empty()) << key;
    }
    // Comparing whole sets catches an extra aisle as well as a missing one.
    EXPECT_EQ(keys, (std::set<std::string>{"pharmacy", "toys", "grocery", "cosmetic", "personal"}));
    ASSERT_TRUE(g.game.state.CUSTOMER);
    EXPECT_GE(*g.game.state.CUSTOMER, 1);
    EXPECT_LE(*g.game.state.CUSTOMER, 3);
    EXPECT_TRUE(named(g, "prompt_shopmorecheckout").empty()) << "no prompt with an empty basket";
}

TEST(AisleSelect, TheCustomersDrawCoversAllThree) {
    std::set<int> customers;
    // Each seed gets a fresh game, since a customer once drawn stays for the trip. The seeds are
    // fixed, so the outcome is the same on every run.
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        auto o = realSizes();
        o.seed = seed;
        TestGame g(o);
        g.start();
        g.game.changeScene("scene_drug_modes");
        customers.insert(*g.game.state.CUSTOMER);
    }
    EXPECT_EQ(customers, (std::set<int>{1, 2, 3}));
}

TEST(AisleSelect, TheBasketAndCustomerLastAcrossVisits) {
    Trip t;
    int customer = *t.g.game.state.CUSTOMER;
    tapOn(t.g, "toys");
    ASSERT_EQ(t.aisle->params.size(), 1u);
    EXPECT_EQ(t.aisle->params[0].text("gameType"), "toys");
    gather(t.g, "toys", 2);
    auto first = (*t.g.game.state.GATHERED_ITEMS)["toys"][0];
    // Three returns, because a single one could hide a new draw: with even odds among three
    // customers, a redraw would match three times in a row once in 27 runs.
    for (int visit = 0; visit < 3; ++visit) {
        t.comeBack();
        t.g.wait(100);
        EXPECT_EQ(*t.g.game.state.CUSTOMER, customer);
        ASSERT_EQ((*t.g.game.state.GATHERED_ITEMS)["toys"].size(), 2u);
        EXPECT_EQ((*t.g.game.state.GATHERED_ITEMS)["toys"][0], first);
    }
}

TEST(AisleSelect, ThePromptShowsTwoSecondsThenFades) {
    Trip t;
    gather(t.g, "grocery", 1);
    t.comeBack();
    auto prompt = shown(t.g, "prompt_shopmorecheckout");
    ASSERT_TRUE(prompt);
    EXPECT_NEAR(prompt->x, game::W / 2, 0.01);
    EXPECT_NEAR(prompt->y, game::H / 2, 0.01);
    t.g.wait(1990);
    EXPECT_DOUBLE_EQ(prompt->alpha, 1);
    // The fade starts at 2000 ms and takes about 400 ms. At 1990 + 210 = 2200 ms it is half done,
    // so alpha is near 0.5, and the tolerance of 0.05 allows 20 ms either way. At 2420 ms it is
    // over.
    t.g.wait(210);
    EXPECT_NEAR(prompt->alpha, 0.5, 0.05);
    t.g.wait(220);
    EXPECT_DOUBLE_EQ(prompt->alpha, 0);
    EXPECT_FALSE(prompt->isRemoved()) << "it stays, transparent, until the screen goes";
    EXPECT_FALSE(prompt->hasListeners("tap"));
}

TEST(AisleSelect, AFullAisleIsRefusedAndTheOthersStayOpen) {
    Trip t;
    gather(t.g, "cosmetic", 5);
    t.comeBack();
    t.g.wait(2500);
    tapOn(t.g, "cosmetic");
    ASSERT_TRUE(t.g.rt.alerts.current());
    EXPECT_EQ(t.g.rt.alerts.current()->title, "Complete");
    EXPECT_EQ(t.g.rt.alerts.current()->message,
              "You shopped for all the items you can here, go to another aisle or check out at the cashier!");
    EXPECT_EQ(t.g.rt.alerts.current()->buttons, std::vector<std::string>{"Okay"});
    t.g.rt.alerts.press("Okay");
    EXPECT_TRUE(t.aisle->params.empty());
    EXPECT_EQ(t.g.scene(), "scene_drug_modes");
    // Added without entering the screen again, so the count has to be read at the moment of the
    // tap. Four is below the limit of five and the aisle opens.
    gather(t.g, "pharmacy", 4);  // one short of full
    tapOn(t.g, "pharmacy");
    ASSERT_EQ(t.aisle->params.size(), 1u);
    EXPECT_EQ(t.aisle->params[0].text("gameType"), "pharmacy");
}

TEST(AisleSelect, TheCashierWithAnEmptyBasketSendsTheChildShopping) {
    Trip t;
    tapOn(t.g, "cashier");
    ASSERT_TRUE(t.g.rt.alerts.current());
    EXPECT_EQ(t.g.rt.alerts.current()->title, "Go Shopping!");
    EXPECT_EQ(t.g.rt.alerts.current()->message, "Get some items before you check out at the register!");
    EXPECT_EQ(t.g.rt.alerts.current()->buttons, std::vector<std::string>{"Okay"});
    EXPECT_TRUE(t.reg->params.empty());
    EXPECT_EQ(t.g.scene(), "scene_drug_modes");
}

TEST(AisleSelect, TheCashierHandsOverTheWholeBasket) {
    Trip t;
    gather(t.g, "toys", 5);
    gather(t.g, "grocery", 2);
    gather(t.g, "personal", 1);
    t.comeBack();
    tapOn(t.g, "cashier");
    ASSERT_EQ(t.reg->params.size(), 1u);
    auto* products = t.reg->params[0].get<std::vector<game::GatheredItem>>("products");
    ASSERT_TRUE(products);
    EXPECT_EQ(products->size(), 8u);
    std::vector<game::GatheredItem> expected;
    // Built by walking the basket in its own order, so the comparison checks the order of the 5 +
    // 2 + 1 = 8 items too.
    for (auto& [aisle, items] : *t.g.game.state.GATHERED_ITEMS) expected.insert(expected.end(), items.begin(), items.end());
    EXPECT_EQ(*products, expected) << "every item once, list after list, the basket's own entries";
    EXPECT_EQ((*t.g.game.state.GATHERED_ITEMS)["toys"].size(), 5u) << "the basket is not emptied";
}

TEST(AisleSelect, TheRegistersLookIsDrawnFromAllFiveAisles) {
    Trip t;
    gather(t.g, "toys", 1);
    std::set<std::string> looks;
    // Each cashier tap leaves for the register, so the screen is entered again before the next
    // one. The basket holds only toys, yet all five looks must turn up, which shows that the look
    // does not depend on what was gathered.
    for (int i = 0; i < 40; ++i) {
        t.comeBack();
        tapOn(t.g, "cashier");
        looks.insert(t.reg->params.back().text("gameType"));
    }
    EXPECT_EQ(looks, (std::set<std::string>{"pharmacy", "toys", "grocery", "cosmetic", "personal"}));
}

TEST(AisleSelect, TheTitleScreenEndsTheTrip) {
    Trip t;
    gather(t.g, "toys", 3);
    t.comeBack();
    tapOn(t.g, "button_home");
    EXPECT_EQ(t.g.scene(), "scene_menu");
    EXPECT_FALSE(t.g.game.state.GATHERED_ITEMS);
    EXPECT_FALSE(t.g.game.state.CUSTOMER);
    t.g.game.changeScene("scene_drug_modes");
    // A new entry must build a new basket; the three toys of the ended trip may not come back.
    ASSERT_TRUE(t.g.game.state.GATHERED_ITEMS);
    EXPECT_TRUE((*t.g.game.state.GATHERED_ITEMS)["toys"].empty());
    EXPECT_TRUE(t.g.game.state.CUSTOMER) << "a customer drawn anew";
    EXPECT_TRUE(named(t.g, "prompt_shopmorecheckout").empty());
}

TEST(AisleSelect, NoInterstitialHereButTheVideoGrantsCoins) {
    Trip t;
    t.g.wait(1000);
    closeAds(t.g);
    // Created after the mode select's own interstitials are over, so only a request made by the
    // aisle select would be counted.
    EventCounter interstitials(t.g.rt.bus, "showInterstitial");
    t.comeBack();
    t.g.wait(500);
    EXPECT_EQ(interstitials.count, 0);
    tapOn(t.g, "button_video");
    // Time for the video to run to its end. The trip began with 0 coins, so the counter shows the
    // reward alone.
    t.g.wait(5100);
    EXPECT_EQ(textOf(t.g, "coin_counter"), "200");
}

TEST(AisleSelect, LeavingWhileThePromptFadesLeavesNothingBehind) {
    Trip t;
    gather(t.g, "toys", 1);
    t.comeBack();
    t.g.wait(500);
    // At 500 ms the prompt is still waiting to fade, so a tween with this tag must exist. Without
    // this check the zero after leaving would prove nothing. Both counts are read right after the
    // tap, with no time passing, so the clean-up has to happen during the scene change itself.
    EXPECT_GT(t.g.rt.tweens.countTag("drugmodes"), 0u);
    tapOn(t.g, "toys");
    EXPECT_EQ(t.g.rt.tweens.countTag("drugmodes"), 0u);
    EXPECT_EQ(t.g.game.eventManager.countTag("drugmodes"), 0u);
}

}  // namespace
