// A supermarket customer played from the title screen to the coins, the way
// a child plays it: clear the damaged goods, restock, shop the list, weigh
// the produce, ring it up, take the card, and back to the title.
#include "flow_support.h"

namespace {

using namespace flows;

// One row of the run: button is what gets tapped on the departments screen, and gameType goes to
// the restocking helper and names the test. The two flags switch on the steps that only some
// departments have.
struct Department {
    std::string button, gameType;
    bool weighs, damagedGoods;
};

class SupermarketCustomer : public ::testing::TestWithParam<Department> {};

TEST_P(SupermarketCustomer, FromTheTitleToTheCoins) {
    const auto& department = GetParam();
    TestGame g(realSizes());
    // The three watchers are attached before the game starts, so they can follow it from the
    // launch on.
    Snapshots snap(g);
    IdleHandSweep sweep(g);
    SpokenAlerts spoken(g);
    g.start();
    settle(g);
    snap("title");
    long long before = credits(g);

    tap(g, "button_play");
    ASSERT_EQ(g.scene(), "scene_modes");
    settle(g);
    snap("modes");
    tap(g, "supermarket");
    ASSERT_EQ(g.scene(), "scene_supermarket_modes");
    settle(g);
    snap("departments");
    tap(g, department.button);
    ASSERT_EQ(g.scene(), "scene_restock");
    g.wait(500);
    snap("restock");

    // The damaged goods are cleared before restocking, and the check that none is left comes while
    // the restock screen is still up.
    if (department.damagedGoods) {
        clearDamagedGoods(g);
        EXPECT_TRUE(startingWith(g, "damaged_").empty()) << "every damaged item is in the trash can";
        snap("restock_bar");
    }
    restock(g, department.gameType);
    ASSERT_TRUE(reaches(g, "scene_shopping"));

    g.wait(3000);  // the customer pushes the cart in
    auto list = shoppingList(g);
    ASSERT_EQ(list.size(), 8u);
    snap("shopping");
    shop(g, list);

    if (department.weighs) {
        ASSERT_TRUE(reaches(g, "scene_weight", 1000));
        g.wait(3100);
        snap("weight_bag_on_belt");
        weighEveryBag(g, 8);
    }
    ASSERT_TRUE(reaches(g, "scene_register", 1000));
    g.wait(3100);
    snap("register_item_on_belt");
    ringUp(g, 8);

    ASSERT_TRUE(reaches(g, "scene_payment", 1000));
    snap("payment");
    swipeTheCard(g);
    EXPECT_EQ(alertTitle(g), "Congratulations");
    snap("award");
    EXPECT_EQ(credits(g), before + 100);

    answerAlert(g, "Okay");
    ASSERT_TRUE(reaches(g, "scene_menu", 1000));
    settle(g);
    snap("back_at_title");
    // Three idle seconds on the title would reveal a reward that is paid a second time.
    g.wait(3000);
    EXPECT_EQ(credits(g), before + 100) << "paid once";
    std::vector<std::string> played = {"scene_modes", "scene_shopping", "scene_register", "scene_payment"};
    // The hand is expected on the restock screen only where there were damaged goods, and on the
    // scales only where the department weighs.
    if (department.damagedGoods) played.push_back("scene_restock");
    if (department.weighs) played.push_back("scene_weight");
    expectPointedOn(sweep, played);
}

// Fruits and meat take the longest way, through trash can and scales; stock skips both and goes
// from shopping straight to the register.
INSTANTIATE_TEST_SUITE_P(Departments, SupermarketCustomer,
                         ::testing::Values(Department{"level1", "fruits", true, true},
                                           Department{"level3", "meat", true, true},
                                           Department{"level5", "stock", false, false}),
                         [](const auto& info) { return info.param.gameType; });

}  // namespace
