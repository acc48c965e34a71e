/*
 * Plays the shopping screen by touch and by clock, from the customer's walk-in to the moment the
 * bought list reaches the next screen. The order of steps matters: the list is empty and the
 * shelves are deaf until arrive() has run, the first four products lie on the first shelf, and the
 * other four come into reach only after the pan that the fourth purchase starts. Tests wait 1600
 * ms for that pan and 300 ms for the change of screen after the eighth product. The Shopping
 * fixture holds the game and the recorders of both possible next screens.
 */
#include "scenes/scene_shopping.h"
#include "shop_floor_helpers.h"
#include "support/coverage.h"
#include "utility/pulse.h"

#include <set>

namespace {

using namespace shop_floor;
using game::ShoppingList;
using game::ShoppingScreen;

// The shopping screen entered straight from the title, with the two screens
// it leads to recording what they are handed.
struct Shopping {
    TestGame g;
    std::shared_ptr<Visits> weight, reg;

    // The recorders are set up before the screen is entered, so they are in place whenever the
    // list moves on. The seed makes the draw of the list repeatable.
    explicit Shopping(const std::string& gameType = "fruits", uint32_t seed = 1) : g(withSeed(seed)) {
        g.start();
        weight = record(g, "scene_weight");
        reg = record(g, "scene_register");
        g.game.changeScene("scene_shopping", platform::Fields().set("gameType", gameType));
    }
    static TestGameOptions withSeed(uint32_t seed) {
        auto o = realSizes();
        o.seed = seed;
        return o;
    }
    // Use it only while the shopping screen is current. After a change of scene the cast yields
    // null, and list() must not be called either.
    ShoppingScreen& screen() { return *dynamic_cast<ShoppingScreen*>(g.rt.composer.current()); }
    const ShoppingList& list() { return screen().list(); }
    // The 20 ms on top keep the checks clear of the very frame in which the walk ends.
    void arrive() { g.wait(kArrivalMs + 20); }
    // Products of the shelf that are not on the list.
    std::string offList(const std::string& prefix) {
        // With a full list the search ends by number 5, since just four of the numbers 1 to 12 are
        // listed. With fruit1 and fruit2 on the list and fruit3 not, it returns fruit3.
        for (int n = 1; n <= 24; ++n) {
            std::string name = prefix + std::to_string(n);
            bool listed = false;
            for (auto& entry : list()) listed |= entry.name == name;
            if (!listed) return name;
        }
        return "";
    }
    // Starts at the head of the list each time, whatever is in the cart already. Counts above four
    // would reach for the second shelf before the pan is over, so tests buy the last four in a
    // loop of their own after waiting.
    void buyFirst(int count) {
        for (int i = 0; i < count; ++i) putInCart(g, list()[size_t(i)].name);
    }
};

// "candy13" with the prefix "candy" gives 13. The prefix is cut by length and not compared, so it
// has to be the department's own.
int productNumber(const std::string& name, const std::string& prefix) { return std::stoi(name.substr(prefix.size())); }

TEST(Shopping, TheCustomerPushesTheCartInAndTheListSlidesIn) {
    Shopping s;
    EventCounter cartSounds(s.g.rt.bus, "cart_sound"), stops(s.g.rt.bus, "stop_sound");
    // The sound of the walk-in was raised on entry, before the counter.
    auto customer = layer(s.g, "customer_layer");
    ASSERT_TRUE(customer);
    // The start lies half a canvas width left of the edge, out of sight.
    EXPECT_DOUBLE_EQ(customer->x, -0.5 * game::W);
    EXPECT_DOUBLE_EQ(customer->y, 0.65 * game::H);
    EXPECT_DOUBLE_EQ(customer->xScale, 0.25);
    EXPECT_TRUE(playing(s.g, "walking"));
    EXPECT_FALSE(playing(s.g, "idle")) << "one movement at a time";
    // The fallback is the opposite of what is expected, here and after the walk, so a flag that
    // was never set fails both checks.
    EXPECT_TRUE(s.g.game.state.DISABLE_BUTTONS.value_or(false));
    EXPECT_FALSE(isShown(s.g, "pan_left"));
    EXPECT_FALSE(isShown(s.g, "pan_right"));

    s.g.wait(game::ShopFloor::kArrivalPauseMs + 500);
    EXPECT_GT(customer->x, -0.5 * game::W) << "walking after the pause";
    EXPECT_TRUE(s.list().empty()) << "no list before the customer stops";
    EXPECT_EQ(stops.count, 0);

    // Together with the 500 ms above this makes 1520 ms of walking time, a little more than the
    // walk takes.
    s.g.wait(1020);
    EXPECT_DOUBLE_EQ(customer->x, 0.2 * game::W);
    EXPECT_FALSE(s.g.game.state.DISABLE_BUTTONS.value_or(true));
    EXPECT_EQ(stops.count, 1);
    EXPECT_FALSE(playing(s.g, "walking"));
    EXPECT_TRUE(playing(s.g, "idle"));
    ASSERT_EQ(s.list().size(), 8u);

    auto bar = layer(s.g, "inventory_bar");
    ASSERT_TRUE(bar);
    // The bar slides in only once the customer has stopped, so it needs a wait of its own before
    // its resting place can be checked.
    s.g.wait(420);
    EXPECT_DOUBLE_EQ(bar->x, game::W / 2);
    EXPECT_DOUBLE_EQ(bar->y, 0.88 * game::H);
    EXPECT_EQ(cartSounds.count, 0);
}

TEST(Shopping, TheListHoldsFourFirstShelfProductsThenFourSecondShelfOnesNeverTwice) {
    // Several seeds, because a single draw could fall into the right ranges by luck.
    for (uint32_t seed = 1; seed <= 15; ++seed) {
        Shopping s("candy", seed);
        s.arrive();
        ASSERT_EQ(s.list().size(), 8u);
        std::set<std::string> names;
        for (size_t i = 0; i < 8; ++i) {
            const auto& entry = s.list()[i];
            int n = productNumber(entry.name, "candy");
            if (i < 4)
                EXPECT_TRUE(n >= 1 && n <= 12) << "seed " << seed << ": " << entry.name;
            else
                EXPECT_TRUE(n >= 13 && n <= 24) << "seed " << seed << ": " << entry.name;
            EXPECT_FALSE(entry.found);
            names.insert(entry.name);
        }
        // A set drops duplicates, so eight names left means that no product was drawn twice.
        EXPECT_EQ(names.size(), 8u) << "seed " << seed;
    }
}

// Each department's list shows its own pictures, 70 units on the longer side,
// on the bar's eight places in list order.
TEST(Shopping, ListIconsAreTheDepartmentsPicturesOnTheBarPlaces) {
    struct Case {
        const char* gameType;
        const char* prefix;
        const char* folder;
        const char* suffix;
    };
    // Names do not follow one pattern: the stock department calls its products supply, and fruit
    // pictures carry an extra _1. So fruit7 is looked up as fruits/fruit7_1.png and supply7 as
    // stock/supply7.png.
    for (const Case& c : {Case{"fruits", "fruit", "fruits", "_1.png"}, Case{"candy", "candy", "candy", ".png"},
                          Case{"meat", "meat", "meat", ".png"}, Case{"bread", "bread", "bread", ".png"},
                          Case{"stock", "supply", "stock", ".png"}}) {
        SCOPED_TRACE(c.gameType);
        Shopping s(c.gameType);
        s.arrive();
        for (size_t k = 0; k < 8; ++k) {
            const auto& name = s.list()[k].name;
            // Searching backwards from position 0 can match only at the start, which makes this a
            // test for the prefix.
            EXPECT_EQ(name.rfind(c.prefix, 0), 0u) << name;
            auto icon = shown(s.g, "list_" + name);
            ASSERT_TRUE(icon);
            auto* image = dynamic_cast<platform::Image*>(icon.get());
            ASSERT_TRUE(image);
            EXPECT_FALSE(image->missing) << icon->filename;
            EXPECT_EQ(icon->filename, std::string("assets/images/") + c.folder + "/" + name + c.suffix);
            EXPECT_EQ(icon->filename, game::productImage(c.gameType, name));
            // Scaling goes by the longer side: a picture of 140 by 100 would need a scale of 0.5
            // and show as 70 by 50.
            EXPECT_NEAR(std::max(icon->width(), icon->height()) * icon->xScale, 70, 1e-9);
            // Counted from the bar's own origin, as the icon is its child. The first place is at
            // -288 and the eighth at -288 + 577.5 = 289.5.
            EXPECT_DOUBLE_EQ(icon->x, -288 + 82.5 * double(k));
            EXPECT_DOUBLE_EQ(icon->y, 3);
            EXPECT_EQ(icon->parent(), layer(s.g, "inventory_bar").get());
        }
    }
}

TEST(Shopping, NothingCanBeTakenOffTheShelvesWhileTheCustomerArrives) {
    Shopping s;
    EventCounter spawns(s.g.rt.bus, "began_clone_move");
    s.g.wait(1000);
    // The list is still empty at this point, so a fixed product is used instead of a listed one.
    auto at = onShelf(s.g, "fruit1");
    s.g.tap(at.x, at.y);
    EXPECT_EQ(spawns.count, 0);
    // 2520 ms since entry in all, by which time the customer has stopped.
    s.g.wait(1520);
    s.g.tap(at.x, at.y);
    EXPECT_EQ(spawns.count, 1) << "the shelves answer once the customer stands";
}

// The drop zone is open: 173 < x < 445 and y > 512, all the way down.
TEST(Shopping, TheDropZoneLeavesOutItsEdges) {
    struct Case {
        double x, y;
        bool accepted;
    };
    // Pairs one unit apart straddle the left, right and upper edges: x = 173 is refused and 174
    // accepted. The value on the edge itself is outside.
    for (const Case& c : {Case{173, 600, false}, Case{174, 600, true}, Case{445, 600, false}, Case{444, 600, true},
                          Case{300, 512, false}, Case{300, 513, true}, Case{300, 767, true}, Case{460, 600, false},
                          Case{300, 480, false}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        // An accepted product is marked as found and would be refused the next time, so each case
        // gets a new screen.
        Shopping s;
        s.arrive();
        std::string product = s.list()[0].name;
        grabAndMove(s.g, product, c.x, c.y);
        EXPECT_EQ(s.list()[0].found, c.accepted) << "decided while the finger moves, before it lifts";
        EXPECT_EQ(inCart(s.g).size(), c.accepted ? 1u : 0u);
        // Created after the move, so it counts only what the lift brings about.
        EventCounter stops(s.g.rt.bus, "stop_drag");
        lift(s.g, c.x, c.y);
        EXPECT_EQ(stops.count, c.accepted ? 0 : 1) << "a copy taken over hears no more of the drag";
        // Time for a refused copy to disappear and for an accepted one to settle.
        s.g.wait(400);
        EXPECT_EQ(inCart(s.g).size(), c.accepted ? 1u : 0u) << "a copy let go outside the zone is gone";
    }
}

TEST(Shopping, AnAcceptedProductFadesOnTheListAndLandsInTheCartAtTheDepartmentsScale) {
    // Meat lies in the cart at half size, fruit at full size; both scales are checked after
    // landing.
    for (auto [gameType, scale] : {std::pair{"fruits", 1.0}, std::pair{"meat", 0.5}}) {
        SCOPED_TRACE(gameType);
        Shopping s(gameType);
        s.arrive();
        std::string product = s.list()[2].name;
        auto icon = shown(s.g, "list_" + product);
        grabAndMove(s.g, product, kCartX, kCartY);
        EXPECT_TRUE(s.list()[2].found);
        EXPECT_DOUBLE_EQ(icon->alpha, 0.2);
        // The neighbour on the list must keep its full strength: only the bought entry fades.
        EXPECT_DOUBLE_EQ(shown(s.g, "list_" + s.list()[1].name)->alpha, 1);
        auto copies = inCart(s.g);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0]->name, product);
        EXPECT_TRUE(s.g.game.state.DISABLE_BUTTONS.value_or(false)) << "spawning waits while it moves";
        lift(s.g, kCartX, kCartY);
        // Just past the 300 ms of the move into the cart, when spawning opens again and the
        // resting place is final.
        s.g.wait(320);
        EXPECT_FALSE(s.g.game.state.DISABLE_BUTTONS.value_or(true));
        EXPECT_DOUBLE_EQ(copies[0]->xScale, scale);
        EXPECT_DOUBLE_EQ(copies[0]->yScale, scale);
        // The landing place varies within this box, which lies well inside the drop zone, so only
        // its bounds can be checked.
        EXPECT_TRUE(copies[0]->x >= 246 && copies[0]->x <= 392) << copies[0]->x;
        EXPECT_TRUE(copies[0]->y >= 582 && copies[0]->y <= 606) << copies[0]->y;
        EXPECT_EQ(copies[0]->x, std::floor(copies[0]->x)) << "a whole number";
        EXPECT_EQ(s.screen().inCart(), 1);
    }
}

TEST(Shopping, ProductsOffTheListOrInTheCartAlreadyAreNotAccepted) {
    Shopping s;
    s.arrive();
    std::string listed = s.list()[0].name;
    putInCart(s.g, listed);
    ASSERT_EQ(inCart(s.g).size(), 1u);

    // Two reasons to refuse, one outcome: the first product is listed but already found, the
    // second is not listed at all.
    for (const std::string& product : {listed, s.offList("fruit")}) {
        SCOPED_TRACE(product);
        grabAndMove(s.g, product, kCartX, kCartY);
        // Refusal must not end the drag over the cart. The copy stays with the finger and goes
        // only after the lift.
        EXPECT_TRUE(draggedCopy(s.g)) << "the drag goes on";
        lift(s.g, kCartX, kCartY);
        s.g.wait(400);
        EXPECT_EQ(inCart(s.g).size(), 1u);
        EXPECT_FALSE(draggedCopy(s.g));
    }
    EXPECT_EQ(s.screen().inCart(), 1);
}

TEST(Shopping, NoCopyCanBeSpawnedForThreeHundredMillisecondsAfterADrop) {
    Shopping s;
    s.arrive();
    EventCounter spawns(s.g.rt.bus, "began_clone_move");
    dragTo(s.g, s.list()[0].name, kCartX, kCartY);
    EXPECT_EQ(spawns.count, 1);
    // Looked up before the wait, so that both taps fall on the same spot and only the time
    // differs.
    auto at = onShelf(s.g, s.list()[1].name);
    s.g.wait(250);
    s.g.tap(at.x, at.y);
    EXPECT_EQ(spawns.count, 1) << "still moving into the cart";
    // 250 + 70 = 320 ms since the drop, past the 300 ms of the lock.
    s.g.wait(70);
    s.g.tap(at.x, at.y);
    EXPECT_EQ(spawns.count, 2);
}

TEST(Shopping, ThePointingHandShowsWhileAProductIsDragged) {
    Shopping s;
    s.arrive();
    EXPECT_TRUE(named(s.g, "pointing_hand").empty());
    // A product off the list, held right of the drop zone (600 > 445), cannot be accepted, so the
    // drag and the hand last until the lift.
    grabAndMove(s.g, s.offList("fruit"), 600, 650);
    auto hand = shown(s.g, "pointing_hand");
    ASSERT_TRUE(hand);
    // The hand sits in a group of its own directly under the screen's view; it is that group which
    // has to be the view's last child.
    EXPECT_EQ(hand->parent()->parent(), s.g.rt.composer.current()->view.get());
    EXPECT_EQ(s.g.rt.composer.current()->view->children().back(), hand->parent()->shared_from_this())
        << "above the inventory bar";
    // The hand pokes from side to side, so at any moment it may be up to 60 units off the middle;
    // the last thousandth allows for rounding.
    EXPECT_NEAR(hand->x, 0.5 * game::W, 60.001);
    EXPECT_DOUBLE_EQ(hand->y, 515);
    lift(s.g, 600, 650);
    EXPECT_TRUE(named(s.g, "pointing_hand").empty()) << "cleared when the drag stops";
    // Removing the picture is not enough: a tween left running would go on moving an object that
    // is no longer shown.
    EXPECT_EQ(s.g.rt.tweens.countTag("point"), 0u);

    grabAndMove(s.g, s.list()[0].name, kCartX, kCartY);
    EXPECT_TRUE(named(s.g, "pointing_hand").empty()) << "cleared on acceptance";
    EXPECT_EQ(s.g.rt.tweens.countTag("point"), 0u);
}

TEST(Shopping, TheFourthProductTakesTheCustomerAlongToTheSecondShelf) {
    Shopping s;
    s.arrive();
    EventCounter cartSounds(s.g.rt.bus, "cart_sound"), stops(s.g.rt.bus, "stop_sound");
    auto shelves = layer(s.g, "shelves_layer");
    // Three purchases must leave the shelves alone; the fourth below is what sets them moving.
    s.buyFirst(3);
    EXPECT_EQ(cartSounds.count, 0);
    EXPECT_DOUBLE_EQ(shelves->x, 0);
    // The second shelf is out of reach until the pan.
    EXPECT_GT(onShelf(s.g, s.list()[4].name).x, game::W);

    putInCart(s.g, s.list()[3].name);
    EXPECT_EQ(cartSounds.count, 1);
    EXPECT_TRUE(playing(s.g, "walking"));
    EXPECT_FALSE(playing(s.g, "idle")) << "one movement at a time";
    // Only the direction is checked, as the pan has barely begun.
    EXPECT_LT(shelves->x, 0);

    // The shelves answer during the pan.
    EventCounter spawns(s.g.rt.bus, "began_clone_move");
    s.g.wait(500);
    auto at = onShelf(s.g, "fruit1");
    // A tap beyond the canvas would prove nothing about the shelves, so a product already out of
    // sight counts as a failure and not as a pass.
    if (at.x > 0 && at.x < game::W) {
        s.g.tap(at.x, at.y);
        EXPECT_EQ(spawns.count, 1);
    } else {
        ADD_FAILURE() << "fruit1 left the canvas too soon";
    }

    // 500 + 1100 = 1600 ms, enough for the whole pan.
    s.g.wait(1100);
    EXPECT_DOUBLE_EQ(shelves->x, -0.88 * game::W);
    EXPECT_EQ(stops.count, 1);
    EXPECT_TRUE(playing(s.g, "idle"));
    // These were right of the canvas before; now each has to be within reach of a finger.
    for (size_t i = 4; i < 8; ++i) {
        auto p = onShelf(s.g, s.list()[i].name);
        EXPECT_TRUE(p.x > 0 && p.x < game::W) << s.list()[i].name << " at " << p.x;
    }
}

// The bought list goes on 300 ms after the eighth product lands: to weighing,
// or from the supply room straight to the register.
TEST(Shopping, TheEighthProductHandsTheListOn) {
    for (auto [gameType, next] : {std::pair{"bread", "weight"}, std::pair{"stock", "register"}}) {
        SCOPED_TRACE(gameType);
        Shopping s(gameType);
        s.arrive();
        // A copy, since the screen and its list are gone when the next screen is entered. It is
        // taken before anything is bought, so its found flags are still false and only the names
        // are compared later.
        ShoppingList expected = s.list();
        s.buyFirst(4);
        // Lets the pan finish, or the products of the second shelf could not be grabbed.
        s.g.wait(1600);
        for (size_t i = 4; i < 8; ++i) putInCart(s.g, s.list()[i].name);
        // The change of screen is delayed, so right after the eighth purchase neither recorder may
        // have been visited.
        EXPECT_EQ(s.g.scene(), "scene_shopping");
        EXPECT_TRUE(s.weight->params.empty() && s.reg->params.empty());
        s.g.wait(300);
        auto& visits = std::string(next) == "weight" ? s.weight : s.reg;
        auto& other = std::string(next) == "weight" ? s.reg : s.weight;
        ASSERT_EQ(visits->params.size(), 1u);
        EXPECT_TRUE(other->params.empty());
        const auto& params = visits->params[0];
        EXPECT_EQ(params.text("gameType"), gameType);
        auto* products = params.get<ShoppingList>("products");
        ASSERT_TRUE(products);
        ASSERT_EQ(products->size(), 8u);
        for (size_t i = 0; i < 8; ++i) {
            // The list keeps the order in which it was drawn.
            EXPECT_EQ((*products)[i].name, expected[i].name) << "list order";
            EXPECT_TRUE((*products)[i].found);
        }
    }
}

// The list moves on from a timer's completion, in the middle of a frame; the
// customer's idle animation may have started its next frame timer earlier in
// that same frame. Nothing of the screen may outlive the frame, whatever the
// phase of the idle animation when the last product lands.
TEST(Shopping, NothingOfTheScreenOutlivesTheFrameInWhichTheListMovesOn) {
    const int framesPerIdleFrame = 18;  // 2400 ms over 8 frames
    // One picture of the idle animation lasts 2400 / 8 = 300 ms, or 18 frames of the clock. Pauses
    // of 0 to 17 frames shift the last purchase through each phase of it.
    for (int pause = 0; pause < framesPerIdleFrame; ++pause) {
        SCOPED_TRACE("paused " + std::to_string(pause) + " frames");
        Shopping s;
        s.arrive();
        // Weak pointers watch the view and the customer without keeping them alive, so they expire
        // as soon as the game lets go.
        std::weak_ptr<platform::Group> view = s.g.rt.composer.current()->view;
        auto idle = named(s.g, "idle");
        ASSERT_EQ(idle.size(), 1u);
        std::weak_ptr<platform::DisplayObject> customer = idle.front();
        // The vector holds a strong reference; if kept, the customer could never expire and the
        // test would always fail.
        idle.clear();
        s.buyFirst(4);
        s.g.wait(1600 + pause * platform::kFrameMs);
        for (size_t i = 4; i < 8; ++i) putInCart(s.g, s.list()[i].name);
        // Steps one frame at a time and stops at the frame in which the next screen is entered. A
        // longer wait would give a late timer time to let go and hide what is tested. The limit of
        // 60 keeps a missing change of screen from looping for ever.
        for (int frame = 0; frame < 60 && s.weight->params.empty(); ++frame) s.g.wait(platform::kFrameMs);
        ASSERT_EQ(s.weight->params.size(), 1u);
        EXPECT_TRUE(view.expired());
        EXPECT_TRUE(customer.expired()) << "a frame timer still holds the customer";
    }
}

TEST(Shopping, TheCustomersLookIsDrawnOnEveryVisit) {
    std::set<std::string> looks;
    TestGame g(realSizes());
    g.start();
    // Twenty draws make it very likely that each of the three looks turns up; the set then counts
    // the different ones.
    for (int visit = 0; visit < 20; ++visit) {
        g.game.changeScene("scene_shopping", platform::Fields().set("gameType", "fruits"));
        auto walking = named(g, "walking");
        ASSERT_FALSE(walking.empty());
        auto frames = std::dynamic_pointer_cast<platform::Group>(walking.front());
        // The first picture of the walking animation is enough to tell the looks apart.
        looks.insert(frames->children().front()->filename);
        // Leaves the screen, so that the next round is a new visit with a new draw.
        g.game.changeScene("scene_menu");
    }
    EXPECT_EQ(looks.size(), 3u);
    EXPECT_FALSE(g.game.state.CUSTOMER) << "the trip's customer is the drugstore's";
}

TEST(Shopping, LeavingHomeTakesEverythingOfTheScreenAlong) {
    Shopping s;
    s.arrive();
    // dragTo does not wait for the landing, so the screen is left with a tween still running and
    // the buttons still disabled.
    dragTo(s.g, s.list()[0].name, kCartX, kCartY);  // still moving into the cart
    EventCounter clicks(s.g.rt.bus, "button_sound");
    tapOn(s.g, "button_home");
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(s.g.scene(), "scene_menu");
    // Unset or false are both fine here. What must not survive is true, which would leave the next
    // screens with dead buttons.
    EXPECT_FALSE(s.g.game.state.DISABLE_BUTTONS.value_or(false));
    EXPECT_EQ(s.g.rt.tweens.countTag("sherpin"), 0u);
    EXPECT_TRUE(named(s.g, "cart_layer").empty());
    EXPECT_EQ(s.g.game.eventManager.countTag("sherpin"), 0u);
}

// A product picked up in the pause before the list moves on lies above the
// whole stage; it goes with the screen and tells the next one nothing.
TEST(Shopping, AProductStillInHandWhenTheListMovesOnGoesWithTheScreen) {
    Shopping s;
    s.arrive();
    s.buyFirst(4);
    s.g.wait(1600);
    for (size_t i = 4; i < 8; ++i) putInCart(s.g, s.list()[i].name);
    // A listed product would be refused as well by now, but one off the list has no copy in the
    // cart, so any object of its name found later must be the one in hand.
    const std::string extra = s.offList("fruit");
    grabAndMove(s.g, extra, 600, 650);
    ASSERT_TRUE(draggedCopy(s.g));
    // The list moves on while the finger is still down.
    s.g.wait(300);
    ASSERT_EQ(s.weight->params.size(), 1u);
    EXPECT_FALSE(draggedCopy(s.g));
    EXPECT_TRUE(named(s.g, extra).empty()) << "the copy stayed on the stage";
    EXPECT_EQ(s.g.rt.stage.root()->numChildren(), 1u) << "only the next screen's view";

    EventCounter moves(s.g.rt.bus, "check_collision"), drops(s.g.rt.bus, "stop_drag");
    // The finger goes on moving over the cart and lifts on the next screen. With the copy gone,
    // neither touch may raise a drag event.
    s.g.rt.touch(platform::Phase::Moved, kCartX, kCartY);
    lift(s.g, kCartX, kCartY);
    EXPECT_EQ(moves.count + drops.count, 0);
}

TEST(Shopping, AHandStillPokingGoesWithTheScreen) {
    Shopping s;
    s.arrive();
    grabAndMove(s.g, s.offList("fruit"), 600, 650);
    ASSERT_TRUE(isShown(s.g, "pointing_hand"));
    // The finger is never lifted, so neither of the usual ways to clear the hand, a stopped drag
    // or an accepted product, comes into play.
    s.g.game.changeScene("scene_menu");
    // Gives a hand or tween that was left behind the time to show itself.
    s.g.wait(100);
    EXPECT_TRUE(named(s.g, "pointing_hand").empty());
    EXPECT_EQ(s.g.rt.tweens.countTag("point"), 0u);
}

}  // namespace

// What is bought shows in the cart: each product there is at least half in
// sight, neither hidden behind the cart's wire basket nor under the list
// bar, wherever in the cart it lands. (Products in the cart may lie over
// one another; that is not counted.)
TEST(Shopping, EveryProductInTheCartIsAtLeastHalfInSight) {
    // Starts at fully visible and keeps the smallest share met, for the printout at the end.
    double least = 1;
    std::string leastWhat;
    for (const char* gameType : {"fruits", "candy", "meat", "bread", "stock"}) {
        Shopping s(gameType);
        s.arrive();
        // Four purchases put four products of the first shelf into each department's cart; these
        // are the ones measured.
        s.buyFirst(4);
        auto cart = layer(s.g, "cart_layer");
        for (const auto& product : inCart(s.g)) {
            double landedX = product->x, landedY = product->y;
            // Where a product lands varies, so besides its actual place it is tried at the four
            // corners of the landing box and at its middle: (246 + 392) / 2 = 319 and (582 + 606)
            // / 2 = 594.
            for (auto [x, y] : {std::pair{landedX, landedY}, std::pair{246.0, 582.0}, std::pair{392.0, 582.0},
                                std::pair{246.0, 606.0}, std::pair{392.0, 606.0}, std::pair{319.0, 594.0}}) {
                SCOPED_TRACE(product->name + " at " + std::to_string(x) + "," + std::to_string(y));
                product->x = x;
                product->y = y;
                // Built anew for each place, after the product has been moved, so that the share
                // is measured with the product where it now lies.
                coverage::Scene scene(s.g.rt.stage, PLAYSHOP_RESOURCES_DIR);
                double share = scene.visibleShare(*product, cart.get());
                if (share < least) {
                    least = share;
                    leastWhat = product->name;
                }
                EXPECT_GE(share, 0.5);
            }
            // Put back, so that the next product is measured in the cart as it really was filled.
            product->x = landedX;
            product->y = landedY;
        }
    }
    // Printed only when the environment variable is set; the test's result does not depend on it.
    if (getenv("PLAYSHOP_PRINT_SHARES")) printf("least of a product seen in the cart %.3f (%s)\n", least, leastWhat.c_str());
}
