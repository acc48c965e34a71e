// A quick-mart customer from the title screen to the coins: the quick mart
// is opened with saved coins, its one store restocked, ten items shopped,
// rung up at the cashier and paid by card.
#include "flow_support.h"

namespace {

using namespace flows;

TEST(QuickMartCustomer, UnlockRestockShopTenCheckOutAndPay) {
    TestGame g(realSizes());
    Snapshots snap(g);
    IdleHandSweep sweep(g);
    SpokenAlerts spoken(g);
    g.start();
    settle(g);
    setSave(g, 1500);

    tap(g, "button_play");
    settle(g);
    unlockWithCoins(g, "quick");
    EXPECT_EQ(credits(g), 0);
    tap(g, "quick");
    ASSERT_EQ(g.scene(), "scene_restock");
    g.wait(500);
    snap("restock");
    clearDamagedGoods(g);
    EXPECT_TRUE(startingWith(g, "damaged_").empty()) << "every damaged item is in the trash can";
    snap("restock_bar");
    restock(g, "quick");
    ASSERT_TRUE(reaches(g, "scene_freeshop"));

    g.wait(3000);  // the customer pushes the cart in
    snap("shopping");
    auto products = productsWithinReach(g);
    ASSERT_GE(products.size(), 10u);
    for (size_t i = 0; i < 9; ++i) intoTheCart(g, products[i]);
    EXPECT_FALSE(isShown(g, "button_cashier")) << "nine is not ten";
    intoTheCart(g, products[9]);
    EXPECT_FALSE(g.rt.alerts.current()) << "the quick mart asks nothing";
    g.wait(1000);
    snap("cashier");
    tap(g, "button_cashier");

    ASSERT_TRUE(reaches(g, "scene_free_register", 1000));
    g.wait(3100);
    snap("register_item_on_belt");
    ringUp(g, 10);

    ASSERT_TRUE(reaches(g, "scene_payment", 1000));
    swipeTheCard(g);
    EXPECT_EQ(alertTitle(g), "Congratulations");
    snap("award");
    EXPECT_EQ(credits(g), 100);
    answerAlert(g, "Okay");
    ASSERT_TRUE(reaches(g, "scene_menu", 1000));
    g.wait(3000);
    EXPECT_EQ(credits(g), 100) << "paid once";
    expectPointedOn(sweep, {"scene_modes", "scene_restock", "scene_freeshop", "scene_free_register", "scene_payment"});
    EXPECT_TRUE(sweep.pointedAt().at("scene_freeshop").count("button_cashier"));
}

}  // namespace
