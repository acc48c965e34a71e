/*
 * Plays the aisle screen through touches and waited time, then checks what the player would see,
 * what lands in the shared game state and where the screen leads. An Aisle fixture fills the
 * basket and the customer, puts recorders in place of the aisle select and the register, and opens
 * scene_freeshop. The usual path of a test is arrive(), then a drag into the cart or a pan, then a
 * look at items(), the alert or the recorded visits. The basket in the game state is what ties the
 * steps together: the fixture seeds it, the screen adds to it, and it can still be read after the
 * screen has gone. The last two tests look at the drawn pixels instead, measuring what covers the
 * fridge back and the products in the cart.
 */
#include "gatheredItem.h"
#include "scenes/scene_freeshop.h"
#include "scenes/scenes.h"
#include "shop_floor_helpers.h"
#include "support/coverage.h"
#include "utility/pulse.h"

#include <set>

namespace {

using namespace shop_floor;
using game::GatheredItem;

// A trip under way: the basket with the five aisles (and the quick mart's
// list), a customer, and the screens the aisle leads to recording their visits.
struct Aisle {
    // Declared first, so it is built before the recorders and destroyed after them.
    TestGame g{realSizes()};
    std::shared_ptr<Visits> aisles, reg;
    std::string gameType;

    // Leaves the test at the moment the screen opens, with the customer still walking in. Tests
    // that need a settled shop call arrive() first.
    explicit Aisle(std::string type, std::vector<std::string> alreadyIn = {}, int customer = 2)
        : gameType(std::move(type)) {
        // The order matters: the recorders must stand in for the two destinations before a test
        // can leave the aisle, and the state must be filled before changeScene opens the screen on
        // it.
        g.start();
        aisles = record(g, "scene_drug_modes");
        reg = record(g, "scene_free_register");
        game::Basket basket;
        for (const char* key : {"pharmacy", "cosmetic", "toys", "grocery", "personal", "quick"}) basket[key] = {};
        // Seeded products exist only in the basket list. No copy of them is placed in the cart,
        // which is why later checks of inCart() count just the products dragged during the test.
        for (const auto& name : alreadyIn)
            basket[gameType].push_back(game::makeGatheredItem(name, "assets/images/" + name + ".png"));
        g.game.state.GATHERED_ITEMS = basket;
        g.game.state.CUSTOMER = customer;
        // With five as the limit, four names in alreadyIn leave room for one more. The quick mart
        // tests go past this number and expect ten.
        g.game.state.MAX_ITEMS_PER_AISLE = 5;
        g.game.changeScene("scene_freeshop", platform::Fields().set("gameType", gameType));
    }
    // The extra 20 ms carries the clock past the end of the walk, so whatever happens on arrival
    // has run.
    void arrive() { g.wait(kArrivalMs + 20); }
    // Hands out the live list by reference, so each call sees what the screen has added since. The
    // basket must be set, which the constructor does.
    std::vector<GatheredItem>& items() { return (*g.game.state.GATHERED_ITEMS)[gameType]; }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (auto& item : items()) out.push_back(game::itemName(item));
        return out;
    }
    double shelvesX() { return layer(g, "shelves_layer")->x; }
    // Returns after the whole walk has ended, so the shelves are at rest. Tests that look at the
    // middle of a pan use tapOn and wait themselves.
    void pan(const std::string& button) {
        tapOn(g, button);
        g.wait(game::ShopFloor::kWalkMs + 20);
    }
};

// For example, product("quick", 10) gives "quick10".
std::string product(const std::string& prefix, int n) { return prefix + std::to_string(n); }

TEST(AisleShopping, EachAisleStartsAtItsOwnPlaceWithItsPromptAndOnlyTheLeftArrow) {
    struct Case {
        const char* gameType;
        double startX;
        const char* prompt;
    };
    // Toys and grocery open a little way along the shelves, by 0.1 and 0.05 of the width, while
    // the others open at 0. The quick mart alone asks for ten items in its prompt.
    for (const Case& c : {Case{"pharmacy", 0, "text_shop5.png"}, Case{"toys", -0.1 * game::W, "text_shop5.png"},
                          Case{"grocery", -0.05 * game::W, "text_shop5.png"},
                          Case{"personal", 0, "text_shop5.png"}, Case{"quick", 0, "text_shop10.png"}}) {
        SCOPED_TRACE(c.gameType);
        Aisle a(c.gameType);
        // Read without arrive(), so the shelves must be in place from the start and not be moved
        // there during the walk.
        EXPECT_DOUBLE_EQ(a.shelvesX(), c.startX);
        auto prompt = shown(a.g, "prompt");
        ASSERT_TRUE(prompt);
        EXPECT_EQ(prompt->filename, std::string("assets/images/prompt/") + c.prompt);
        EXPECT_DOUBLE_EQ(prompt->x, 0.5 * game::W);
        EXPECT_DOUBLE_EQ(prompt->y, 620);
        EXPECT_TRUE(isShown(a.g, "pan_left"));
        EXPECT_FALSE(isShown(a.g, "pan_right"));
        // One of the two arrows is hidden at this point, so named() is used to reach both. The
        // hidden one must pulse already.
        for (const char* pan : {"pan_left", "pan_right"})
            EXPECT_TRUE(game::isPulsing(a.g.rt.tweens, *named(a.g, pan).front())) << pan;
    }
}

TEST(AisleShopping, TheTripsCustomerPushesTheCartIn) {
    // Neither number is the fixture's default of 2, so a fixed or leftover customer would fail.
    for (int customer : {1, 3}) {
        Aisle a("cosmetic", {}, customer);
        auto walking = std::dynamic_pointer_cast<platform::Group>(named(a.g, "walking").front());
        EXPECT_NE(walking->children().front()->filename.find("customer" + std::to_string(customer)),
                  std::string::npos);
        // The fallback is chosen against the expected answer, here and after arrival, so a flag
        // that was left unset fails both checks.
        EXPECT_TRUE(a.g.game.state.DISABLE_BUTTONS.value_or(false));
        a.arrive();
        EXPECT_DOUBLE_EQ(layer(a.g, "customer_layer")->x, 0.2 * game::W);
        EXPECT_FALSE(a.g.game.state.DISABLE_BUTTONS.value_or(true));
        EXPECT_TRUE(playing(a.g, "idle"));
        EXPECT_EQ(a.g.game.state.CUSTOMER, customer) << "kept for the trip";
    }
}

TEST(AisleShopping, AnArrowPressedWhileTheCustomerWalksInOnlyClicks) {
    Aisle a("pharmacy");
    // Still within the walk in, when the buttons are disabled.
    a.g.wait(1500);
    EventCounter clicks(a.g.rt.bus, "button_sound"), carts(a.g.rt.bus, "cart_sound");
    tapOn(a.g, "pan_left");
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(carts.count, 0);
    EXPECT_TRUE(isShown(a.g, "pan_left"));
    // Time enough for a pan started or stored up by the early press to show as moved shelves.
    a.g.wait(1500);
    EXPECT_DOUBLE_EQ(a.shelvesX(), 0);
}

TEST(AisleShopping, TheArrowsPanTheAisleBackAndForth) {
    Aisle a("toys");
    a.arrive();
    EventCounter clicks(a.g.rt.bus, "button_sound"), carts(a.g.rt.bus, "cart_sound"), stops(a.g.rt.bus, "stop_sound");
    // The second round shows that a pan leaves no drift and that the arrows work again after a
    // return.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        tapOn(a.g, "pan_left");
        EXPECT_FALSE(isShown(a.g, "pan_left"));
        EXPECT_FALSE(isShown(a.g, "pan_right"));
        EXPECT_TRUE(playing(a.g, "walking"));
        EXPECT_FALSE(playing(a.g, "idle")) << "one movement at a time";
        // One look in the middle and one after the end: 700 + 820 gives 1520 ms for the pan.
        a.g.wait(700);
        EXPECT_FALSE(isShown(a.g, "pan_right")) << "both hidden for the whole pan";
        a.g.wait(820);
        EXPECT_DOUBLE_EQ(a.shelvesX(), -0.9 * game::W);
        EXPECT_FALSE(isShown(a.g, "pan_left"));
        EXPECT_TRUE(isShown(a.g, "pan_right"));
        EXPECT_TRUE(playing(a.g, "idle"));
        a.pan("pan_right");
        EXPECT_DOUBLE_EQ(a.shelvesX(), -0.1 * game::W) << "back to the aisle's start";
        EXPECT_TRUE(isShown(a.g, "pan_left"));
        EXPECT_FALSE(isShown(a.g, "pan_right"));
    }
    // Two rounds of two pans each make four clicks, four cart sounds and four stops.
    EXPECT_EQ(clicks.count, 4);
    EXPECT_EQ(carts.count, 4);
    EXPECT_EQ(stops.count, 4);
}

TEST(AisleShopping, TheShelvesAnswerDuringAPan) {
    Aisle a("pharmacy");
    a.arrive();
    tapOn(a.g, "pan_left");
    a.g.wait(300);
    EventCounter spawns(a.g.rt.bus, "began_clone_move");
    // The place is asked for after the wait because the shelves are moving. A position taken
    // before the pan would miss the product.
    auto at = onShelf(a.g, "pharmacy2");
    // A product already carried off the screen could not be tapped, and the count below would then
    // say nothing about the shelves.
    ASSERT_TRUE(at.x > 0 && at.x < game::W);
    a.g.tap(at.x, at.y);
    EXPECT_EQ(spawns.count, 1);
}

TEST(AisleShopping, ItemsGoIntoTheBasketInTheOrderTheyLandWithTheirNameAndPicture) {
    Aisle a("grocery");
    a.arrive();
    // Out of number order on purpose, so a list sorted by name would not match.
    for (int n : {3, 1, 2}) putInCart(a.g, product("grocery", n));
    EXPECT_EQ(a.names(), (std::vector<std::string>{"grocery3", "grocery1", "grocery2"}));
    for (auto& item : a.items()) {
        EXPECT_EQ(game::itemFilename(item), spawner(a.g, game::itemName(item))->filename);
        EXPECT_FALSE(item->has("image")) << "plain values only";
    }
    auto copies = inCart(a.g);
    ASSERT_EQ(copies.size(), 3u);
    for (auto& copy : copies) {
        EXPECT_DOUBLE_EQ(copy->xScale, 0.5);
        // The box a copy may land in, 146 wide and 24 high. The last test of the file uses its
        // corners as the extreme places.
        EXPECT_TRUE(copy->x >= 246 && copy->x <= 392 && copy->y >= 582 && copy->y <= 606);
    }
}

TEST(AisleShopping, TheDropZoneLeavesOutItsEdgesAndIsTestedWhileTheFingerMoves) {
    struct Case {
        double x, y;
        bool accepted;
    };
    // The cases come in pairs one unit apart: x 173 is refused and 174 taken, y 512 is refused and
    // 513 taken. On the right, x 445 is refused.
    for (const Case& c : {Case{173, 600, false}, Case{174, 600, true}, Case{445, 700, false},
                          Case{300, 512, false}, Case{300, 513, true}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        Aisle a("personal");
        a.arrive();
        grabAndMove(a.g, "personal1", c.x, c.y);
        // Looked at before the finger lifts, so acceptance must come from the move itself. The
        // basket entry is checked only after the lift and 400 ms, once the copy has had time to
        // land.
        EXPECT_EQ(inCart(a.g).size(), c.accepted ? 1u : 0u);
        lift(a.g, c.x, c.y);
        a.g.wait(400);
        EXPECT_EQ(a.items().size(), c.accepted ? 1u : 0u);
    }
}

TEST(AisleShopping, AProductGoesOncePerAisleButAgainInAnotherAisle) {
    // The product counts as gathered from the seeded list alone, although the cart holds no copy
    // of it.
    Aisle a("toys", {"toy4"});
    a.arrive();
    grabAndMove(a.g, "toy4", kCartX, kCartY);
    EXPECT_TRUE(inCart(a.g).empty()) << "already in this aisle's list";
    lift(a.g, kCartX, kCartY);
    a.g.wait(400);
    EXPECT_EQ(a.items().size(), 1u);

    // The same name gathered in another aisle does not count here.
    Aisle b("pharmacy");
    (*b.g.game.state.GATHERED_ITEMS)["toys"].push_back(game::makeGatheredItem("pharmacy1", "x.png"));
    b.arrive();
    putInCart(b.g, "pharmacy1");
    EXPECT_EQ(b.names(), (std::vector<std::string>{"pharmacy1"}));
}

TEST(AisleShopping, TheFifthItemOfADrugstoreAisleSendsTheChildBackToTheAisles) {
    // Four are in already, so a single drag reaches the limit of five.
    Aisle a("cosmetic", {"cosmetic1", "cosmetic2", "cosmetic3", "cosmetic4"});
    a.arrive();
    putInCart(a.g, "cosmetic5");
    EXPECT_EQ(a.items().size(), 5u);
    auto* alert = a.g.rt.alerts.current();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Complete");
    EXPECT_EQ(alert->message,
              "You shopped for all the items you can here, go to another aisle or check out at the cashier!");
    EXPECT_EQ(alert->buttons, (std::vector<std::string>{"Okay"}));
    // The alert alone does not leave the aisle. The change of scene waits for the button.
    EXPECT_EQ(a.g.scene(), "scene_freeshop");
    ASSERT_TRUE(a.g.rt.alerts.press("Okay"));
    a.g.wait(20);
    EXPECT_EQ(a.g.scene(), "scene_drug_modes");
    ASSERT_EQ(a.aisles->params.size(), 1u);
    EXPECT_TRUE(a.aisles->params[0].all().empty()) << "no parameters";
    // items() reads the game state and not the screen, so it can still be asked after the scene
    // has changed.
    EXPECT_EQ(a.items().size(), 5u) << "the basket outlives the screen";
}

TEST(AisleShopping, AFullAisleCanNoLongerBeEnteredFromTheAisleSelect) {
    Aisle a("toys", {"toy1", "toy2", "toy3", "toy4"});
    a.arrive();
    putInCart(a.g, "toy9");
    // The fixture had replaced the aisle select with a recorder. The real scene must be back
    // before Okay is pressed, or there would be no buttons to try.
    a.g.rt.composer.registerScene("scene_drug_modes", game::sceneFactories(a.g.game).at("scene_drug_modes"));
    a.g.rt.alerts.press("Okay");
    a.g.wait(1200);
    closeAds(a.g);
    ASSERT_EQ(a.g.scene(), "scene_drug_modes");
    // Set up only now, after the real aisle has been played, so an entry into it would show up as
    // a recorded visit.
    auto enter = record(a.g, "scene_freeshop");
    // Several objects can carry this name, so just those in sight are tapped.
    for (auto& button : named(a.g, "toys"))
        if (button->isShown()) tapOn(a.g, button);
    EXPECT_TRUE(enter->params.empty());
    ASSERT_TRUE(a.g.rt.alerts.current());
    EXPECT_EQ(a.g.rt.alerts.current()->title, "Complete");
}

TEST(AisleShopping, TheQuickMartsTenthItemBringsTheCashierOnce) {
    // Nine is above the five set in MAX_ITEMS_PER_AISLE, so the quick mart must go by its own
    // limit of ten.
    std::vector<std::string> nine;
    for (int n = 1; n <= 9; ++n) nine.push_back(product("quick", n));
    Aisle a("quick", nine);
    a.arrive();
    EXPECT_TRUE(named(a.g, "button_cashier").empty());
    putInCart(a.g, "quick10");
    EXPECT_FALSE(a.g.rt.alerts.current()) << "no alert in the quick mart";
    auto cashiers = named(a.g, "button_cashier");
    ASSERT_EQ(cashiers.size(), 1u);
    auto cashier = cashiers.front();
    EXPECT_DOUBLE_EQ(cashier->x, 0.9 * game::W);
    EXPECT_DOUBLE_EQ(cashier->y, 0.5 * game::H);
    EXPECT_DOUBLE_EQ(cashier->width(), 264);
    EXPECT_DOUBLE_EQ(cashier->height(), 280);
    EXPECT_TRUE(game::isPulsing(a.g.rt.tweens, *cashier));

    // An eleventh product is not taken any more.
    grabAndMove(a.g, "quick11", kCartX, kCartY);
    // The one copy is quick10. The nine seeded products have none, so a second copy would mean
    // quick11 had been taken.
    EXPECT_EQ(inCart(a.g).size(), 1u);
    lift(a.g, kCartX, kCartY);
    a.g.wait(400);
    EXPECT_EQ(a.items().size(), 10u);
    EXPECT_EQ(named(a.g, "button_cashier").size(), 1u);

    EventCounter clicks(a.g.rt.bus, "button_sound");
    tapOn(a.g, cashier);
    EXPECT_EQ(clicks.count, 1);
    // The visit is recorded straight after the tap, with no time waited.
    ASSERT_EQ(a.reg->params.size(), 1u);
    EXPECT_EQ(a.reg->params[0].text("gameType"), "quick");
    auto* products = a.reg->params[0].get<std::vector<GatheredItem>>("products");
    ASSERT_TRUE(products);
    ASSERT_EQ(products->size(), 10u);
    EXPECT_EQ(*products, a.items()) << "the basket's own entries, in the order they landed";
    EXPECT_EQ(game::itemName(products->back()), "quick10");
}

TEST(AisleShopping, TheCashierButtonSwallowsTouchesBeneathIt) {
    std::vector<std::string> nine;
    for (int n = 1; n <= 9; ++n) nine.push_back(product("quick", n));
    Aisle a("quick", nine);
    a.arrive();
    putInCart(a.g, "quick10");
    auto cashier = shown(a.g, "button_cashier");
    auto box = *cashier->contentBounds();
    // Whatever lies beneath the button's middle hears nothing of a touch there.
    bool heard = false;
    // Each sibling of the button gets a listener that notes the touch and returns false, so it
    // does not stop the touch itself. If the button let the touch through, one of them could
    // report it.
    for (auto& child : a.g.rt.composer.current()->view->children()) {
        if (child == cashier) continue;
        child->addListener("touch", [&heard](platform::TouchEvent&) {
            heard = true;
            return false;
        });
    }
    // The two halves of the tap are sent apart to show that pressing alone does not leave and that
    // lifting does.
    a.g.rt.touch(platform::Phase::Began, box.centerX(), box.centerY());
    EXPECT_FALSE(heard);
    EXPECT_TRUE(a.reg->params.empty());
    a.g.rt.touch(platform::Phase::Ended, box.centerX(), box.centerY());
    EXPECT_FALSE(heard);
    EXPECT_EQ(a.reg->params.size(), 1u) << "the tap leaves for the register";
}

TEST(AisleShopping, LeavingHomeTakesEverythingOfTheScreenAlong) {
    Aisle a("pharmacy", {"pharmacy3"});
    a.arrive();
    // Leaves a pan under way and a product on its way to the cart, so there are running tweens and
    // pending events for the exit to cancel.
    tapOn(a.g, "pan_left");
    a.g.wait(200);
    dragTo(a.g, "pharmacy1", kCartX, kCartY);  // still moving into the cart
    EventCounter clicks(a.g.rt.bus, "button_sound");
    tapOn(a.g, "button_home");
    a.g.wait(20);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(a.g.scene(), "scene_menu");
    // Anything left under this tag would go on acting on a screen that is gone.
    EXPECT_EQ(a.g.rt.tweens.countTag("freesherpin"), 0u);
    EXPECT_EQ(a.g.game.eventManager.countTag("freesherpin"), 0u);
    EXPECT_FALSE(a.g.game.state.DISABLE_BUTTONS.value_or(false));
    EXPECT_TRUE(named(a.g, "cart_layer").empty());
}

TEST(AisleShopping, AHandStillPokingGoesWithTheScreen) {
    Aisle a("toys");
    a.arrive();
    // The product is held outside the cart and the finger is not lifted, so the hand is still
    // moving when the scene changes.
    grabAndMove(a.g, "toy1", 700, 700);
    ASSERT_TRUE(isShown(a.g, "pointing_hand"));
    a.g.game.changeScene("scene_drug_modes");
    a.g.wait(100);
    EXPECT_TRUE(named(a.g, "pointing_hand").empty());
    EXPECT_EQ(a.g.rt.tweens.countTag("point"), 0u);
}

}  // namespace

// Every product of the quick mart's top row, on both halves of the shop,
// has a strip of the fridge's plain back above it: nothing is drawn over
// the back there (no awning, no frame), and it has the colour of the back
// just above the board the product stands on.
TEST(AisleShopping, TheQuickMartsTopRowLeavesPlainFridgeBackAboveEveryDrink) {
    constexpr double kStrip = 6;
    Aisle a("quick");
    a.arrive();
    // The near half is measured first and the far half after a single pan. The drawn scene is
    // built again for each, after the shelves have stopped.
    for (bool far : {false, true}) {
        if (far) a.pan("pan_left");
        coverage::Scene scene(a.g.rt.stage, PLAYSHOP_RESOURCES_DIR);
        auto background = named(a.g, "shelves").at(0);
        std::vector<platform::ObjectPtr> onView;
        double topRowY = 1e9;
        platform::forEachObject(a.g.rt.stage.root(), [&](const platform::ObjectPtr& o) {
            // Takes shelf products by the start of their name and skips objects that have no
            // bounds.
            if (o->name.rfind("shelf_quick", 0) != 0 || !o->contentBounds()) return;
            auto b = *o->contentBounds();
            // Products cut off by a screen edge are left out, since part of their strip could not
            // be sampled.
            if (b.xMin < 0 || b.xMax > game::W) return;
            onView.push_back(o);
            topRowY = std::min(topRowY, b.centerY());
        });
        ASSERT_FALSE(onView.empty());
        int topRow = 0;
        for (auto& o : onView) {
            // The smallest centre found above marks the top row, and products within one unit of
            // it belong to it.
            if (std::abs(o->contentBounds()->centerY() - topRowY) > 1) continue;
            ++topRow;
            SCOPED_TRACE(o->name);
            auto drawn = scene.drawnExtent(*o);
            // Only the middle 60 percent of the width is sampled: a drink drawn from 100 to 200 is
            // checked from 120 to 180.
            double x0 = drawn.xMin + 0.2 * drawn.width(), x1 = drawn.xMax - 0.2 * drawn.width();
            int bad = 0, seen = 0;
            // The half steps aim at pixel centres. With a drawn top at 200, the rows sampled are
            // 194.5 to 199.5, six of them.
            for (double x = std::floor(x0) + 0.5; x < x1; ++x) {
                // The reference is read from the background picture itself in the same column, 4
                // units above the product's lower edge, so shading across the fridge does not
                // count as a difference.
                auto back = scene.colourAt(*background, x, o->contentBounds()->yMax - 4);
                for (double y = drawn.yMin - kStrip + 0.5; y < drawn.yMin; ++y) {
                    ++seen;
                    auto c = scene.colourAt(*background, x, y);
                    // A pixel passes when the background is the topmost thing drawn there and each
                    // colour channel is within 16 of the reference.
                    bool plain = scene.topmostAt(x, y) == background.get() && std::abs(c.r - back.r) <= 16 &&
                                 std::abs(c.g - back.g) <= 16 && std::abs(c.b - back.b) <= 16;
                    if (!plain) ++bad;
                }
            }
            // Without this, a strip with no samples would pass with zero bad pixels.
            EXPECT_GT(seen, 0);
            EXPECT_EQ(bad, 0) << "of " << seen << " pixels above the drink";
            if (getenv("PLAYSHOP_PRINT_SHARES"))
                printf("%s drawn top %.1f, %d of %d strip pixels not plain back\n", o->name.c_str(), drawn.yMin,
                       bad, seen);
        }
        EXPECT_GE(topRow, 4);
    }
}

// In the drugstore's and the quick mart's cart too, each product is at
// least half in sight wherever it lands (other products not counted).
TEST(AisleShopping, EveryProductInTheCartIsAtLeastHalfInSight) {
    double least = 1;
    // The second name is the start of the product names, which differs from the aisle's for toys:
    // "toy1", not "toys1".
    for (auto [gameType, prefix] : {std::pair{"pharmacy", "pharmacy"}, std::pair{"toys", "toy"},
                                    std::pair{"grocery", "grocery"}, std::pair{"quick", "quick"}}) {
        Aisle a(gameType);
        a.arrive();
        // Four products stay below the limit of five, so no alert opens over the cart.
        for (int n : {1, 2, 3, 4}) putInCart(a.g, product(prefix, n));
        auto cart = layer(a.g, "cart_layer");
        for (const auto& item : inCart(a.g)) {
            // Each product is measured where it landed and then at the four corners of the landing
            // box. The list is built before the loop moves the product, so the first pair keeps
            // the real landing place.
            for (auto [x, y] : {std::pair{item->x, item->y}, std::pair{246.0, 582.0}, std::pair{392.0, 582.0},
                                std::pair{246.0, 606.0}, std::pair{392.0, 606.0}}) {
                SCOPED_TRACE(item->name + " at " + std::to_string(x) + "," + std::to_string(y));
                item->x = x;
                item->y = y;
                coverage::Scene scene(a.g.rt.stage, PLAYSHOP_RESOURCES_DIR);
                double share = scene.visibleShare(*item, cart.get());
                least = std::min(least, share);
                EXPECT_GE(share, 0.5);
            }
        }
    }
    if (getenv("PLAYSHOP_PRINT_SHARES")) printf("least of an item seen in the cart %.3f\n", least);
}
