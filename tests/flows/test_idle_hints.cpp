// The idle hint on every screen where a child plays: the child stops, and
// after the idle time a hand points at the next thing to do; any touch
// hides it. Played through the shops as a child would, stopping at each step.
#include "flow_support.h"

#include "utility/handPlacement.h"

namespace {

using namespace flows;
using Wanted = std::function<bool(const platform::ObjectPtr&)>;

constexpr double kIdleMs = 6000;

// Pictures of each hand shown, when PLAYSHOP_FLOW_SHOTS asks for them.
Snapshots* pictures = nullptr;
struct PicturesOf {
    explicit PicturesOf(Snapshots& snap) { pictures = &snap; }
    ~PicturesOf() { pictures = nullptr; }
};

// A touch that lands on nothing that answers: the top-left corner, let go
// as a cancelled touch so that it is no tap either.
void touchNothing(TestGame& g) {
    g.rt.touch(platform::Phase::Began, 2, 2);
    g.rt.touch(platform::Phase::Cancelled, 2, 2);
}

game::IdleHint& idleHintOf(TestGame& g) {
    auto* screen = dynamic_cast<game::GameScreen*>(g.rt.composer.current());
    static game::IdleHint* none = nullptr;
    if (!screen || !screen->idleHint()) {
        ADD_FAILURE() << g.scene() << " has no idle hint";
        return *none;
    }
    return *screen->idleHint();
}

Wanted isNamed(const std::string& name) {
    return [name](const platform::ObjectPtr& o) { return o->name == name; };
}
Wanted startsWith(const std::string& prefix) {
    return [prefix](const platform::ObjectPtr& o) { return o->name.rfind(prefix, 0) == 0; };
}

// The child stops: just short of the idle time no hand shows; just after
// it the hand points at the wanted object, whole on the canvas, beside it
// and over no more than a fifth of it; a touch takes it away.
void expectHandAfterIdling(TestGame& g, const Wanted& wanted, const std::string& what) {
    SCOPED_TRACE(g.scene() + ": " + what);
    touchNothing(g);
    auto& hint = idleHintOf(g);
    g.wait(kIdleMs - 100);
    EXPECT_FALSE(hint.isShowing()) << "too soon";
    g.wait(300);
    ASSERT_TRUE(hint.isShowing());
    ASSERT_TRUE(hint.target());
    EXPECT_TRUE(wanted(hint.target())) << "points at " << hint.target()->name;
    ASSERT_EQ(named(g, "idle_hand").size(), 1u);
    if (pictures) (*pictures)(what.substr(0, what.find(',')));
    auto hand = hint.hand()->contentBounds();
    auto target = hint.target()->contentBounds();
    ASSERT_TRUE(hand && target);
    EXPECT_TRUE(hand->xMin >= 0 && hand->yMin >= 0 && hand->xMax <= kCanvasW && hand->yMax <= kCanvasH);
    EXPECT_LE(game::coveredShare(*target, *hand), game::kMostOfTargetCovered + 1e-6);
    // Beside it: the hand's box lies within a poke and a little of the target's.
    double gapX = std::max({0.0, target->xMin - hand->xMax, hand->xMin - target->xMax});
    double gapY = std::max({0.0, target->yMin - hand->yMax, hand->yMin - target->yMax});
    EXPECT_LE(std::hypot(gapX, gapY), game::kPokeDistance + 20);

    touchNothing(g);
    EXPECT_FALSE(hint.isShowing());
    EXPECT_TRUE(named(g, "idle_hand").empty());
    EXPECT_EQ(g.rt.tweens.countTag(game::IdleHint::kTag), 1u) << "only the count runs on";
}

// Where the screen shows a hint of its own, the idle hand stays away.
void expectNoHandAfterIdling(TestGame& g, const std::string& what) {
    SCOPED_TRACE(g.scene() + ": " + what);
    touchNothing(g);
    g.wait(kIdleMs + 500);
    EXPECT_FALSE(idleHintOf(g).isShowing());
    EXPECT_TRUE(named(g, "idle_hand").empty());
}

// The scale button that shows the bag's own product.
Wanted rightScaleButton() {
    return [](const platform::ObjectPtr& o) {
        auto* group = dynamic_cast<platform::Group*>(o.get());
        return group && o->name.rfind("scale_button_", 0) == 0 && !group->children().empty() &&
               group->children().front()->fields.flag("isCorrect");
    };
}

// A shelf product still on the list: its icon on the bar is not faded.
Wanted productOnTheList(TestGame& g) {
    return [&g](const platform::ObjectPtr& o) {
        if (o->type != "rect_spawner") return false;
        auto icons = named(g, "list_" + o->fields.text("product", o->name));
        return !icons.empty() && icons.front()->alpha > 0.5;
    };
}

void toModes(TestGame& g) {
    g.start();
    settle(g);
    tap(g, "button_play");
    settle(g);
    ASSERT_EQ(g.scene(), "scene_modes");
}

TEST(IdleHint, SupermarketEveryStepFromTheModesToTheCard) {
    TestGame g(realSizes());
    Snapshots snap(g);
    PicturesOf kept(snap);
    toModes(g);
    expectHandAfterIdling(g, isNamed("supermarket"), "the open shop");

    tap(g, "supermarket");
    settle(g);
    tap(g, "level1");
    ASSERT_EQ(g.scene(), "scene_restock");
    g.wait(500);
    expectHandAfterIdling(g, startsWith("damaged_"), "a damaged item");
    clearDamagedGoods(g);
    g.wait(1000);
    expectNoHandAfterIdling(g, "the guide hand shows the fresh products the way");
    restock(g, "fruits");
    ASSERT_TRUE(reaches(g, "scene_shopping"));

    g.wait(3000);
    expectHandAfterIdling(g, productOnTheList(g), "a product on the list");
    auto list = shoppingList(g);
    intoTheCart(g, list[0]);
    expectHandAfterIdling(g, productOnTheList(g), "a product still on the list");
    for (size_t i = 1; i < list.size(); ++i) {
        intoTheCart(g, list[i]);
        if (i == 3) g.wait(1700);  // the walk to the second shelf
    }

    ASSERT_TRUE(reaches(g, "scene_weight", 1000));
    g.wait(3100);
    expectNoHandAfterIdling(g, "the screen's own hand shows the bag the way");
    auto bag = bagOnBelt(g);
    drag(g, bag, shown(g, "scale"));
    g.wait(400);
    expectHandAfterIdling(g, rightScaleButton(), "the right scale button");
    platform::ObjectPtr right;
    for (auto& button : startingWith(g, "scale_button_"))
        if (rightScaleButton()(button)) right = std::static_pointer_cast<platform::Group>(button)->children().at(0);
    tapOn(g, right);
    g.wait(100);
    expectHandAfterIdling(g, isNamed("printed_label"), "the printed label");
    drag(g, shown(g, "printed_label"), middleOf(bag));
    g.wait(1500);
    weighEveryBag(g, 7);

    ASSERT_TRUE(reaches(g, "scene_register", 1000));
    g.wait(3100);
    expectNoHandAfterIdling(g, "the screen's own hand shows the item the way");
    drag(g, shown(g, "bagged_item"), shown(g, "scanner"));
    g.wait(900);
    expectHandAfterIdling(g, isNamed("1"), "a digit key");
    tap(g, "4");
    expectHandAfterIdling(g, isNamed("cart"), "the cart key");
    tap(g, "cart");
    g.wait(600);
    drag(g, shown(g, "bagged_item"), shown(g, "bag_front"));
    g.wait(900);
    ringUp(g, 7, false);
    expectHandAfterIdling(g, isNamed("total"), "the total key");
    tap(g, "total");

    ASSERT_TRUE(reaches(g, "scene_payment", 1000));
    g.wait(800);
    expectHandAfterIdling(g, isNamed("cc"), "the card");
}

TEST(IdleHint, QuickMartTheProductsTheCashierAndItsRegister) {
    TestGame g(realSizes());
    Snapshots snap(g);
    PicturesOf kept(snap);
    toModes(g);
    setSave(g, 1500);
    unlockWithCoins(g, "quick");
    tap(g, "quick");
    g.wait(500);
    clearDamagedGoods(g);
    restock(g, "quick");
    ASSERT_TRUE(reaches(g, "scene_freeshop"));
    g.wait(3000);
    auto products = productsWithinReach(g);
    ASSERT_GE(products.size(), 10u);
    expectHandAfterIdling(g, [](const platform::ObjectPtr& o) { return o->type == "rect_spawner"; }, "a product");
    for (size_t i = 0; i < 10; ++i) intoTheCart(g, products[i]);
    g.wait(1000);
    expectHandAfterIdling(g, isNamed("button_cashier"), "the cashier");

    tap(g, "button_cashier");
    ASSERT_TRUE(reaches(g, "scene_free_register", 1000));
    g.wait(3100);
    drag(g, shown(g, "bagged_item"), shown(g, "scanner"));
    g.wait(900);
    expectHandAfterIdling(g, isNamed("1"), "a digit key on the quick mart's register");
}

TEST(IdleHint, DrugstoreAnAisleThenTheRegister) {
    TestGame g(realSizes());
    Snapshots snap(g);
    PicturesOf kept(snap);
    toModes(g);
    setSave(g, 1500);
    unlockWithCoins(g, "drug");
    tap(g, "drug");
    settle(g);
    tap(g, "pharmacy");
    g.wait(3000);
    expectHandAfterIdling(g, [](const platform::ObjectPtr& o) { return o->type == "rect_spawner"; }, "a product");
}

TEST(IdleHint, GasStationEveryStepAtThePump) {
    TestGame g(realSizes());
    Snapshots snap(g);
    PicturesOf kept(snap);
    toModes(g);
    setSave(g, 1000);
    unlockWithCoins(g, "gas");
    tap(g, "gas");
    g.wait(500);
    expectHandAfterIdling(g, isNamed("card"), "the card");
    auto at = middleOf(shown(g, "card"));
    drag(g, at, Point{300, at.y});
    g.wait(900);
    for (const char* key : {"key_1", "key_2", "key_3", "key_4"}) {
        expectHandAfterIdling(g, isNamed(key), "the next PIN key");
        tap(g, key);
    }
    expectHandAfterIdling(g, isNamed("key_enter"), "enter");
    tap(g, "key_enter");
    g.wait(500);
    expectHandAfterIdling(g, isNamed("grade2"), "a fuel grade");
    tap(g, "grade1");
    expectHandAfterIdling(g, isNamed("nozzle"), "the nozzle to the car");
    drag(g, shown(g, "nozzle"), shown(g, "car"));
    g.wait(400);
    EXPECT_FALSE(idleHintOf(g).probe()) << "nothing to do while the car is fuelling";
    g.wait(1000);
    expectHandAfterIdling(g, isNamed("nozzle"), "the nozzle back, once the car is full");
}

TEST(IdleHint, TheIdleTimeIsASettingAndNoneSwitchesItOff) {
    struct Case {
        double idleMs;
        double waited;
        bool shows;
    };
    for (auto c : {Case{2000, 1900, false}, Case{2000, 2300, true}, Case{0, 60000, false}}) {
        SCOPED_TRACE(c.idleMs);
        TestGame g(realSizes());
        g.game.settings.IDLE_HINT_MS = c.idleMs;
        toModes(g);
        touchNothing(g);
        g.wait(c.waited);
        EXPECT_EQ(idleHintOf(g).isShowing(), c.shows);
    }
}

TEST(IdleHint, StaysAwayWhileAnAlertOrAPromptIsOpenAndGoesWithItsScreen) {
    TestGame g(realSizes());
    Snapshots snap(g);
    PicturesOf kept(snap);
    toModes(g);
    tap(g, "drug");  // locked: its prompt opens
    expectNoHandAfterIdling(g, "the lock prompt");
    tap(g, "unlock_drug");
    ASSERT_EQ(alertTitle(g), "Not enough coins");
    expectNoHandAfterIdling(g, "the alert");
    answerAlert(g, "Okay");

    tap(g, "prompt_dim");
    g.wait(kIdleMs + 300);
    ASSERT_TRUE(idleHintOf(g).isShowing());
    g.game.changeScene("scene_menu");
    g.wait(100);
    EXPECT_TRUE(named(g, "idle_hand").empty());
    EXPECT_EQ(g.rt.tweens.countTag(game::IdleHint::kTag), 0u);
}

}  // namespace
