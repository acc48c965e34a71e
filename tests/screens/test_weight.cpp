// The weighing screen, on the real layouts with real picture sizes, driven
// by touches and time as a child would.
#include "menu_screens.h"
#include "shoppingList.h"
#include "support/coverage.h"

#include <set>

namespace {

using namespace menu_screens;
using platform::Phase;

// How long a bag takes from its start at -0.5 W to its resting place at 0.3 W.
constexpr double kRideMs = 3000;
// Added to a wait so that the clock passes the end of a movement rather than landing exactly on
// it, and whatever follows the movement has run too.
constexpr double kFrame = platform::kFrameMs;

game::ShoppingList listOf(const std::vector<std::string>& names) {
    game::ShoppingList list;
    for (const auto& name : names) list.push_back({name, true});
    return list;
}

std::vector<std::string> namesOf(const game::ShoppingList& list) {
    std::vector<std::string> out;
    for (const auto& entry : list) out.push_back(entry.name);
    return out;
}

// The default list; its eight entries are also the length of each department's list in the
// list-order test.
const std::vector<std::string> kFruits = {"fruit3", "fruit11", "fruit1", "fruit7",
                                          "fruit14", "fruit24", "fruit18", "fruit13"};

// A game on the weighing screen, the register replaced by a recording one.
struct Weighing {
    explicit Weighing(const std::string& gameType = "fruits", const std::vector<std::string>& names = kFruits)
        : g(realSizes()) {
        // The order matters: the game is started and settled first, and the recorder is in place
        // before the weighing screen opens, so the hand-over after the last product lands in
        // registerVisits.
        g.start();
        settle(g);
        registerVisits = record(g, "scene_register");
        g.game.changeScene("scene_weight",
                           platform::Fields().set("gameType", gameType).set("products", listOf(names)));
    }

    // The group of the bag now on screen.
    platform::GroupPtr bag() {
        // The object named "bag" is one part of what rides the belt; its parent is the group that
        // moves and carries the product's name. Objects without a parent are passed over.
        for (auto& o : named(g, "bag"))
            if (o->parent()) return std::static_pointer_cast<platform::Group>(o->parent()->shared_from_this());
        ADD_FAILURE() << "no bag on screen";
        // An empty group instead of null lets a caller read x or name after the recorded failure
        // without crashing.
        return std::make_shared<platform::Group>();
    }
    void rideIn() { g.wait(kRideMs + kFrame); }

    // Puts the finger on (x, y) and slides it to each point in turn.
    void slide(double x, double y, const std::vector<std::pair<double, double>>& path) {
        g.rt.touch(Phase::Began, x, y);
        // No frame runs between these touches, so the clock stands still for the whole slide. An
        // empty path is just a finger put down.
        for (auto [px, py] : path) g.rt.touch(Phase::Moved, px, py);
    }
    void lift(double x, double y) { g.rt.touch(Phase::Ended, x, y); }

    // Needs a bag at rest, since a riding one ignores the finger. The move to 700 is already past
    // the drop line at 680, so the drop happens there and the lift comes too late to matter. The
    // wait covers the 300 ms glide to the scale, after which the buttons are there.
    void dragBagOntoScale() {
        auto b = bag();
        slide(b->x, b->y, {{600, 500}, {700, 480}});
        lift(700, 480);
        g.wait(300 + kFrame);
    }

    // Null while the scale shows no such button, which tests use to check that the buttons have
    // not come yet or have gone.
    platform::GroupPtr button(int position) {
        auto o = named(g, "scale_button_" + std::to_string(position));
        return o.empty() ? nullptr : std::static_pointer_cast<platform::Group>(o.front());
    }
    // The push button of a scale button group, and the product its icon shows.
    static platform::ObjectPtr pushOf(const platform::GroupPtr& group) { return group->children().at(0); }
    static std::string iconOf(const platform::GroupPtr& group) { return group->children().at(1)->name; }
    int correctPosition() {
        for (int p = 1; p <= 3; ++p)
            if (button(p) && pushOf(button(p))->fields.flag("isCorrect")) return p;
        // 0 means no button is marked right; passing it on to press() then fails with a message
        // instead of tapping something.
        return 0;
    }
    void press(int position) {
        auto group = button(position);
        if (!group) {
            ADD_FAILURE() << "no scale button at " << position;
            return;
        }
        tapOn(g, pushOf(group));
    }

    // Starts where the printed label lies, at (570, 510). Whether the label sticks depends on toX:
    // past 755 it is dropped on the bag, as with 800, and short of that it vanishes on the lift.
    void dragLabel(double toX, double toY) {
        slide(570, 510, {{650, 510}, {toX, toY}});
        lift(toX, toY);
    }
    // Weighs the bag now at rest, from the drag to the moment the next one
    // is brought.
    void weighOne() {
        dragBagOntoScale();
        press(correctPosition());
        dragLabel(800, 510);
        // The label's glide to the bag, the pause, then the way out. After the last product this
        // is when the register is opened instead.
        g.wait(300 + 300 + 800 + kFrame);
    }

    platform::ObjectPtr hand() {
        auto o = named(g, "pointing_hand");
        return o.empty() ? nullptr : o.front();
    }

    TestGame g;
    std::shared_ptr<Visits> registerVisits;
};

// The hand pokes leftwards from its point: its y stays, its x is at most 60 short.
void expectHandAt(Weighing& w, double x, double y) {
    auto hand = w.hand();
    // A fatal check in a helper ends only the helper: the calling test carries on with its next
    // line.
    ASSERT_TRUE(hand) << "no pointing hand";
    EXPECT_DOUBLE_EQ(hand->y, y);
    EXPECT_LE(hand->x, x + 1e-9);
    EXPECT_GE(hand->x, x - 60 - 1e-9);
}

// Three different products of the department on the scale buttons, the
// one marked right showing the bag's own.
void expectThreeProductsOnTheScale(Weighing& w, const std::string& gameType, const std::string& prefix,
                                   const std::string& bagProduct) {
    std::set<std::string> icons;
    for (int p = 1; p <= 3; ++p) {
        ASSERT_TRUE(w.button(p));
        std::string icon = Weighing::iconOf(w.button(p));
        // Finding the prefix at position 0 means the name starts with it, so a decoy from another
        // department fails here.
        EXPECT_EQ(icon.rfind(prefix, 0), 0u) << icon;
        EXPECT_EQ(w.button(p)->children().at(1)->filename, game::productImage(gameType, icon));
        icons.insert(icon);
    }
    // A set drops duplicates, so three names left means that no two buttons show the same product.
    EXPECT_EQ(icons.size(), 3u);
    int correct = w.correctPosition();
    ASSERT_NE(correct, 0);
    EXPECT_EQ(Weighing::iconOf(w.button(correct)), bagProduct);
}

TEST(Weighing, EveryProductIsWeighedInListOrderThenTheRegisterGetsTheSameList) {
    struct Department {
        std::string gameType, prefix;
        std::vector<std::string> names;
    };
    const std::vector<Department> departments = {
        {"fruits", "fruit", kFruits},
        {"candy", "candy", {"candy2", "candy5", "candy9", "candy12", "candy13", "candy16", "candy20", "candy23"}},
        {"meat", "meat", {"meat12", "meat1", "meat6", "meat4", "meat24", "meat15", "meat19", "meat22"}},
        {"bread", "bread", {"bread8", "bread3", "bread10", "bread2", "bread17", "bread14", "bread21", "bread20"}},
    };
    std::set<int> correctPositions;
    for (const auto& [gameType, prefix, names] : departments) {
        SCOPED_TRACE(gameType);
        Weighing w(gameType, names);
        // Declared after the game they listen to, so they are destroyed before it.
        EventCounter beeps(w.g.rt.bus, "beep_sound"), receipts(w.g.rt.bus, "receipt_sound");
        for (size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            w.rideIn();
            ASSERT_EQ(w.bag()->name, names[i]);
            w.dragBagOntoScale();

            expectThreeProductsOnTheScale(w, gameType, prefix, names[i]);
            int correct = w.correctPosition();
            correctPositions.insert(correct);

            w.press(correct);
            w.dragLabel(800, 510);
            // Holds for the last product too: dropping its label does not open the register, which
            // waits for the pause and the bag's way out.
            ASSERT_TRUE(w.registerVisits->params.empty());
            w.g.wait(300 + 300 + 800 + kFrame);
        }
        // One press for each of the eight products: the right button beeps as well as printing.
        EXPECT_EQ(beeps.count, 8);
        EXPECT_EQ(receipts.count, 8);
        ASSERT_EQ(w.registerVisits->params.size(), 1u);
        const auto& params = w.registerVisits->params[0];
        EXPECT_EQ(params.text("gameType"), gameType);
        auto* handedOn = params.get<game::ShoppingList>("products");
        ASSERT_TRUE(handedOn);
        EXPECT_EQ(namesOf(*handedOn), names);
    }
    // The right button's place is drawn anew for every product.
    EXPECT_EQ(correctPositions.size(), 3u);
}

TEST(Weighing, TheDecoysNeverRepeatTheProductOrEachOther) {
    // A long list, so that a repeated decoy would have many chances to show.
    std::vector<std::string> names;
    // Three rounds of all 24 products make 72 weighings, and each product comes up as the right
    // one three times.
    for (int round = 0; round < 3; ++round)
        for (int n = 1; n <= 24; ++n) names.push_back("meat" + std::to_string(n));
    Weighing w("meat", names);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        w.rideIn();
        w.dragBagOntoScale();
        expectThreeProductsOnTheScale(w, "meat", "meat", name);
        w.press(w.correctPosition());
        w.dragLabel(800, 510);
        w.g.wait(300 + 300 + 800 + kFrame);
    }
    EXPECT_EQ(w.registerVisits->params.size(), 1u);
}

TEST(Weighing, TheBagRidesTheBeltAndCannotBeDraggedMeanwhile) {
    Weighing w;
    auto bag = w.bag();
    EXPECT_DOUBLE_EQ(bag->x, -0.5 * game::W);
    EXPECT_DOUBLE_EQ(bag->y, 0.7 * game::H);
    EXPECT_FALSE(w.hand());

    // Two thirds of the ride: at an even speed the bag is at -0.5 W + 0.8 W * 2/3, about 0.03 W,
    // so it is on the canvas but still short of its stop.
    w.g.wait(2000);
    EXPECT_LT(bag->x, 0.3 * game::W);
    EXPECT_GT(bag->x, 0);
    // This path crosses the drop line at 680, so a bag that took the finger would end up on the
    // scale and bring the buttons.
    w.slide(bag->x, bag->y, {{600, 500}, {700, 480}, {750, 480}});
    w.lift(750, 480);
    // The rest of the ride plus the time a drop would need to glide, so a wrongly accepted drag
    // would show by now.
    w.g.wait(1000 + 300 + kFrame);
    EXPECT_DOUBLE_EQ(bag->x, 0.3 * game::W);
    EXPECT_DOUBLE_EQ(bag->y, 0.7 * game::H);
    EXPECT_FALSE(w.button(1));
    expectHandAt(w, 0.5 * game::W, 0.8 * game::H);
}

TEST(Weighing, TheBeltRunsWhileTheBagRidesAndStandsOnItsFirstFrameAfter) {
    Weighing w;
    auto belt = shown(w.g, "belt");
    ASSERT_TRUE(belt);
    auto* frames = static_cast<platform::Group*>(belt.get());
    // Numbers of the belt pictures now visible, counted from 1. More than one entry would mean
    // that frames overlap.
    auto showing = [&] {
        std::vector<int> out;
        for (size_t i = 0; i < frames->numChildren(); ++i)
            if (frames->children()[i]->isVisible) out.push_back(int(i) + 1);
        return out;
    };
    std::set<int> seenWhileRiding;
    // Stops 100 ms before the ride ends, so each sample is taken while the bag is still moving.
    for (int t = 0; t < 2900; t += 50) {
        w.g.wait(50);
        for (int f : showing()) seenWhileRiding.insert(f);
    }
    EXPECT_GT(seenWhileRiding.size(), 1u);
    w.rideIn();
    EXPECT_EQ(showing(), std::vector<int>{1});
    // Looking again a second later tells a belt that has stopped from one that was merely passing
    // its first frame.
    w.g.wait(1000);
    EXPECT_EQ(showing(), std::vector<int>{1});
}

TEST(Weighing, TheDropLinesAreStrictAndCountWhileTheFingerMoves) {
    struct Case {
        const char* what;
        double lineX;
    };
    for (Case c : {Case{"bag", 680}, Case{"label", 755}}) {
        SCOPED_TRACE(c.what);
        Weighing w;
        w.rideIn();
        bool label = std::string(c.what) == "label";
        if (label) {
            w.dragBagOntoScale();
            w.press(w.correctPosition());
        }
        auto bag = w.bag();
        double startX = label ? 570 : bag->x, startY = label ? 510 : bag->y;
        // Looked up at each call because a label under the finger is a weight_label that shows
        // only once the drag has begun, while the bag is the same group throughout.
        auto dragged = [&] { return label ? shown(w.g, "weight_label") : platform::ObjectPtr(bag); };

        // On the line: nothing yet, and going back is still possible.
        w.slide(startX, startY, {{c.lineX - 40, 500}, {c.lineX, 500}});
        ASSERT_TRUE(dragged());
        auto object = dragged();
        EXPECT_DOUBLE_EQ(object->x, c.lineX);
        EXPECT_EQ(w.g.rt.stage.focus(), object);
        // Longer than the 300 ms glide, so a drop wrongly made on the line itself would have moved
        // the object away.
        w.g.wait(400);
        EXPECT_DOUBLE_EQ(object->x, c.lineX);

        // One unit past it: dropped with the finger still down.
        w.g.rt.touch(Phase::Moved, c.lineX + 1, 500);
        // The drop must release the touch focus and the listener at once. Otherwise the finger,
        // still down, would go on pulling the object during its glide.
        EXPECT_EQ(w.g.rt.stage.focus(), nullptr);
        EXPECT_FALSE(object->hasListeners("touch"));
        w.g.wait(300 + kFrame);
        EXPECT_DOUBLE_EQ(object->x, label ? 829 : 832);
        EXPECT_DOUBLE_EQ(object->y, label ? 508 : 474);
        // The finger wandering on and lifting changes nothing.
        w.g.rt.touch(Phase::Moved, 300, 600);
        w.lift(300, 600);
        EXPECT_DOUBLE_EQ(object->x, label ? 829 : 832);
        if (!label) {
            EXPECT_TRUE(w.button(1) && w.button(2) && w.button(3));
        }
    }
}

TEST(Weighing, ABagLetGoShortGoesBackAndTheHandFollowsTheDrag) {
    Weighing w;
    w.rideIn();
    expectHandAt(w, 0.5 * game::W, 0.8 * game::H);
    auto bag = w.bag();
    // Touches the bag off its middle, with no move, to show what the first contact alone does.
    w.slide(bag->x + 30, bag->y - 40, {});
    // The bag jumps with its middle under the finger.
    EXPECT_DOUBLE_EQ(bag->x, 0.3 * game::W + 30);
    EXPECT_DOUBLE_EQ(bag->y, 0.7 * game::H - 40);
    expectHandAt(w, 0.9 * game::W, 0.7 * game::H);
    w.g.rt.touch(Phase::Moved, 600, 400);
    EXPECT_DOUBLE_EQ(bag->x, 600);
    EXPECT_DOUBLE_EQ(bag->y, 400);
    // 600 is short of the line at 680. The bag is back at once, with no wait before the checks.
    w.lift(600, 400);
    EXPECT_DOUBLE_EQ(bag->x, 0.3 * game::W);
    EXPECT_DOUBLE_EQ(bag->y, 0.7 * game::H);
    expectHandAt(w, 0.5 * game::W, 0.8 * game::H);
    // The hand has been placed three times by now; each new one must replace the last instead of
    // adding to it.
    EXPECT_EQ(named(w.g, "pointing_hand").size(), 1u);

    // It can be dragged again; on the scale the hand goes.
    w.dragBagOntoScale();
    EXPECT_FALSE(w.hand());
    EXPECT_DOUBLE_EQ(bag->x, 832);
    // The bag is drawn above the buttons.
    auto* view = bag->parent();
    // Both are children of the same view, where a later child is drawn over an earlier one.
    EXPECT_GT(view->indexOf(bag.get()), view->indexOf(w.button(3).get()));
}

TEST(Weighing, AWrongButtonOnlyBeepsAndTheRightOnePrintsTheLabel) {
    Weighing w;
    EventCounter beeps(w.g.rt.bus, "beep_sound"), receipts(w.g.rt.bus, "receipt_sound");
    w.rideIn();
    w.dragBagOntoScale();
    int correct = w.correctPosition();
    // The next place round, which is never the right one: 1 gives 2, 2 gives 3 and 3 gives 1.
    int wrong = correct % 3 + 1;
    for (int i = 1; i <= 3; ++i) w.press(wrong);
    EXPECT_EQ(beeps.count, 3);
    EXPECT_EQ(receipts.count, 0);
    EXPECT_TRUE(w.button(1) && w.button(2) && w.button(3));
    EXPECT_FALSE(isShown(w.g, "printed_label"));

    w.press(correct);
    EXPECT_EQ(beeps.count, 4);
    EXPECT_EQ(receipts.count, 1);
    EXPECT_FALSE(w.button(1) || w.button(2) || w.button(3));
    auto printed = shown(w.g, "printed_label");
    ASSERT_TRUE(printed);
    EXPECT_DOUBLE_EQ(printed->x, 570);
    EXPECT_DOUBLE_EQ(printed->y, 510);
    EXPECT_DOUBLE_EQ(printed->xScale, 0.9);
}

TEST(Weighing, ALabelLetGoShortVanishesAndThePrintedOneComesBack) {
    Weighing w;
    w.rideIn();
    w.dragBagOntoScale();
    w.press(w.correctPosition());
    // The second attempt shows that the printed label which came back can be dragged just like the
    // first time.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        w.slide(570, 510, {{700, 500}});
        EXPECT_FALSE(isShown(w.g, "printed_label"));
        auto label = shown(w.g, "weight_label");
        ASSERT_TRUE(label);
        EXPECT_DOUBLE_EQ(label->x, 700);
        // The printed label is only hidden during the drag, so it can still be found by name, and
        // the dragged one keeps hold of it.
        EXPECT_EQ(label->fields.object("printedLabel"), named(w.g, "printed_label").front());
        w.lift(700, 500);
        EXPECT_TRUE(named(w.g, "weight_label").empty());
        EXPECT_TRUE(isShown(w.g, "printed_label"));
    }
    // Far longer than the glide, pause and way out together, so a departure started by either
    // failed attempt would have moved the bag.
    w.g.wait(3000);
    EXPECT_DOUBLE_EQ(w.bag()->x, 832);
}

TEST(Weighing, TheLabelledBagLeavesAfterAPauseAndTheNextOneComes) {
    Weighing w("fruits", {"fruit5", "fruit6"});
    w.rideIn();
    w.dragBagOntoScale();
    w.press(w.correctPosition());
    auto bag = w.bag();
    w.dragLabel(800, 510);
    auto label = shown(w.g, "weight_label");
    // The glide and the pause are over, but the bag has not set off yet.
    w.g.wait(300 + 300);
    EXPECT_DOUBLE_EQ(label->x, 829);
    EXPECT_DOUBLE_EQ(bag->x, 832);
    w.g.wait(400);
    // Halfway out, side by side.
    EXPECT_NEAR(bag->x, 832 + 0.75 * game::W / 2, 0.75 * game::W / 16);
    // The label rests 3 units left of the bag's middle, and keeping that gap shows that the two
    // move together.
    EXPECT_NEAR(label->x - bag->x, 829 - 832, 1e-6);
    w.g.wait(400 + kFrame);
    // The pointer taken before the bag left keeps the object alive, so it can still be asked.
    EXPECT_TRUE(bag->isRemoved());
    auto next = w.bag();
    EXPECT_EQ(next->name, "fruit6");
    // Just set off from left of the canvas: at most two frames of its ride.
    EXPECT_NEAR(next->x, -0.5 * game::W, 0.8 * game::W * 2 * kFrame / kRideMs);
    EXPECT_TRUE(w.registerVisits->params.empty());
    w.rideIn();
    w.weighOne();
    EXPECT_EQ(w.registerVisits->params.size(), 1u);
}

TEST(Weighing, HomeLeavesNothingOfTheScreenBehind) {
    Weighing w;
    w.rideIn();
    // Makes sure that there is a hand to clean up; without it the checks below could pass for
    // nothing.
    ASSERT_TRUE(w.hand());
    tapOn(w.g, "button_home");
    EXPECT_EQ(w.g.scene(), "scene_menu");
    // Timers and movements belong to the game and not to the screen, so any left under these tags
    // would go on running in the menu.
    EXPECT_EQ(w.g.game.eventManager.countTag("weight"), 0u);
    EXPECT_EQ(w.g.rt.tweens.countTag("weight"), 0u);
    EXPECT_EQ(w.g.rt.tweens.countTag("point"), 0u);
    EXPECT_TRUE(named(w.g, "pointing_hand").empty());
    EXPECT_TRUE(named(w.g, "bag").empty());
}

}  // namespace

// The label stuck on the bag leaves most of the product to be seen: it is
// drawn over at most a third of the product's picture, for every product
// of every department.
TEST(Weighing, TheStuckLabelCoversAtMostAThirdOfTheProduct) {
    const std::vector<std::pair<std::string, std::string>> departments = {
        {"fruits", "fruit"}, {"candy", "candy"}, {"meat", "meat"}, {"bread", "bread"}};
    for (const auto& [gameType, prefix] : departments) {
        std::vector<std::string> names;
        for (int n = 1; n <= 24; ++n) names.push_back(prefix + std::to_string(n));
        Weighing w(gameType, names);
        for (const auto& name : names) {
            SCOPED_TRACE(name);
            w.rideIn();
            w.dragBagOntoScale();
            w.press(w.correctPosition());
            w.dragLabel(800, 510);
            // Long enough for the label to reach the bag, but within the pause before the two
            // leave, so the picture is measured at rest.
            w.g.wait(300 + kFrame);
            auto label = named(w.g, "weight_label");
            auto product = w.bag()->children().at(0);
            ASSERT_FALSE(label.empty());
            // Guards the choice of the first child: were the group's order to change, the share
            // would be measured on the wrong picture.
            ASSERT_EQ(product->name, name);
            // The scene records what is drawn at this moment and points at the live objects, so it
            // is made anew for each product and used before the clock moves on.
            coverage::Scene scene(w.g.rt.stage, PLAYSHOP_RESOURCES_DIR);
            EXPECT_LE(scene.shareUnder(*product, *label.front()), 1.0 / 3.0);
            if (getenv("PLAYSHOP_PRINT_SHARES")) printf("share %s %.3f\n", name.c_str(), scene.shareUnder(*product, *label.front()));
            // The rest of the pause and the way out, which brings the next bag for the following
            // round.
            w.g.wait(300 + 800);
        }
    }
}
