// A supermarket customer played from the title screen to the coins, the way
// a child plays it: clear the damaged goods, restock, shop the list, weigh
// the produce, ring it up, take the card, and back to the title.
#include "flow_support.h"

namespace {

using namespace flows;

// The products on the customer's list, read off the bar's icons.
std::vector<std::string> shoppingList(TestGame& g) {
    std::vector<std::string> products;
    for (auto& icon : startingWith(g, "list_")) products.push_back(icon->name.substr(5));
    return products;
}

// Drags each listed product from its shelf into the cart; the customer takes
// the cart to the second shelf after the fourth.
void shop(TestGame& g, const std::vector<std::string>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i]);
        intoTheCart(g, list[i]);
        if (i == 3) g.wait(1700);  // the walk to the second shelf
    }
}

// The bag at rest on the belt: the group that holds the bag picture.
platform::ObjectPtr bagOnBelt(TestGame& g) {
    auto wrapper = shown(g, "bag");
    return wrapper ? wrapper->parent()->shared_from_this() : nullptr;
}

void weighEveryBag(TestGame& g, int bags) {
    for (int i = 0; i < bags; ++i) {
        SCOPED_TRACE(i);
        g.wait(3100);  // the bag rides in
        auto bag = bagOnBelt(g);
        ASSERT_TRUE(bag);
        std::string product = bag->name;
        drag(g, bag, shown(g, "scale"));
        g.wait(400);
        // The scale button with the bag's own product on it.
        platform::ObjectPtr right;
        for (auto& button : startingWith(g, "scale_button_")) {
            auto group = std::static_pointer_cast<platform::Group>(button);
            if (group->children().at(1)->name == product) right = group->children().at(0);
        }
        ASSERT_TRUE(right) << "no scale button shows " << product;
        tapOn(g, right);
        g.wait(100);
        drag(g, shown(g, "printed_label"), middleOf(bag));
        g.wait(1500);
    }
}

struct Department {
    std::string button, gameType;
    bool weighs, damagedGoods;
};

class SupermarketCustomer : public ::testing::TestWithParam<Department> {};

TEST_P(SupermarketCustomer, FromTheTitleToTheCoins) {
    const auto& department = GetParam();
    TestGame g(realSizes());
    Snapshots snap(g);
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
    g.wait(3000);
    EXPECT_EQ(credits(g), before + 100) << "paid once";
}

INSTANTIATE_TEST_SUITE_P(Departments, SupermarketCustomer,
                         ::testing::Values(Department{"level1", "fruits", true, true},
                                           Department{"level3", "meat", true, true},
                                           Department{"level5", "stock", false, false}),
                         [](const auto& info) { return info.param.gameType; });

}  // namespace
