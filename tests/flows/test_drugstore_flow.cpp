// A drugstore customer from the title screen to the coins: the drugstore is
// opened with saved coins, two aisles are shopped until each is full, the
// basket is rung up at the cashier and paid by card.
#include "flow_support.h"

namespace {

using namespace flows;

// Five products within reach into the cart: the aisle is full.
void shopTheAisle(TestGame& g) {
    g.wait(3000);  // the customer pushes the cart in
    auto products = productsWithinReach(g);
    ASSERT_GE(products.size(), 5u);
    for (size_t i = 0; i < 5; ++i) intoTheCart(g, products[i]);
}

TEST(DrugstoreCustomer, UnlockShopTwoAislesCheckOutAndPay) {
    TestGame g(realSizes());
    Snapshots snap(g);
    IdleHandSweep sweep(g);
    SpokenAlerts spoken(g);
    g.start();
    settle(g);
    setSave(g, 1600);

    tap(g, "button_play");
    settle(g);
    unlockWithCoins(g, "drug");
    EXPECT_EQ(credits(g), 100);
    tap(g, "drug");
    ASSERT_EQ(g.scene(), "scene_drug_modes");
    settle(g);
    snap("aisles");

    tap(g, "cashier");
    EXPECT_EQ(alertTitle(g), "Go Shopping!") << "nothing in the basket yet";
    answerAlert(g, "Okay");
    EXPECT_EQ(g.scene(), "scene_drug_modes");

    for (const std::string aisle : {"pharmacy", "toys"}) {
        SCOPED_TRACE(aisle);
        tap(g, aisle);
        ASSERT_EQ(g.scene(), "scene_freeshop");
        snap(aisle);
        shopTheAisle(g);
        EXPECT_EQ(alertTitle(g), "Complete") << "five is all this aisle takes";
        snap(aisle + "_complete");
        answerAlert(g, "Okay");
        ASSERT_TRUE(reaches(g, "scene_drug_modes", 1000));
        settle(g);
    }

    tap(g, "toys");
    EXPECT_EQ(alertTitle(g), "Complete") << "a full aisle stays closed";
    answerAlert(g, "Okay");
    EXPECT_EQ(g.scene(), "scene_drug_modes");

    tap(g, "cashier");
    ASSERT_EQ(g.scene(), "scene_free_register");
    g.wait(3100);
    snap("register_item_on_belt");
    ringUp(g, 10);

    ASSERT_TRUE(reaches(g, "scene_payment", 1000));
    snap("payment");
    swipeTheCard(g);
    EXPECT_EQ(alertTitle(g), "Congratulations");
    snap("award");
    EXPECT_EQ(credits(g), 200);
    answerAlert(g, "Okay");
    ASSERT_TRUE(reaches(g, "scene_menu", 1000));
    settle(g);
    snap("back_at_title");
    EXPECT_EQ(credits(g), 200) << "paid once";
    EXPECT_FALSE(save(g)["drug"].get<bool>()) << "the drugstore stays open";
    expectPointedOn(sweep, {"scene_modes", "scene_freeshop", "scene_free_register", "scene_payment"});
}

}  // namespace
