// The restocking screen on the real layouts, driven by touches and time:
// which slots empty, the drop line of the trash can, the inventory bar and
// its silhouettes, the snap into the slot, and the way on to the customer.
#include "menu_screens.h"
#include "support/coverage.h"
#include "utility/handPlacement.h"

#include "globals.h"
#include "scenes/scene_restock.h"
#include "utility/pulse.h"

#include <algorithm>
#include <set>

namespace {

using namespace menu_screens;
using game::H;
using game::RestockScreen;
using game::W;
using platform::Phase;

// Where a thrown item comes to rest, as the drop line test checks. The finger need not go that
// far: throwAway lets go 100 units higher, and the screen carries the item the rest of the way.
constexpr double kCanX = 0.5 * W, kCanY = 0.9 * H;

// A game showing the restocking screen of that department.
struct Restock {
    // The two recorders are set up before the restocking scene opens, so that a later move to
    // either scene is noted in their params. The zero-length frame lets the new scene settle
    // without using up any time, so the waits in the tests count from its opening.
    explicit Restock(const std::string& gameType, uint32_t seed = 1) : g(options(seed)), gameType(gameType) {
        g.start();
        shopping = record(g, "scene_shopping");
        freeshop = record(g, "scene_freeshop");
        g.game.changeScene("scene_restock", platform::Fields().set("gameType", gameType));
        g.rt.frame(0);
    }
    // Static because it runs in the initializer of g, when no other member has been constructed
    // yet.
    static TestGameOptions options(uint32_t seed) {
        auto o = realSizes();
        o.seed = seed;
        return o;
    }

    platform::ObjectPtr slot(int n) { return only(gameType + std::to_string(n)); }
    platform::ObjectPtr damaged(int n) { return only("damaged_" + gameType + std::to_string(n)); }
    platform::ObjectPtr fresh(int n) { return only("fresh_" + gameType + std::to_string(n)); }
    // Gives the last match if several objects bear the name, and null if none does. Callers that
    // dereference the result straight away, such as shelvesX and putBack, rely on the object being
    // there.
    platform::ObjectPtr only(const std::string& name) {
        auto all = named(g, name);
        return all.empty() ? nullptr : all.back();
    }
    double shelvesX() { return only("shelves_layer")->x; }

    // The emptied slots' numbers, the first shelf's before the second's.
    std::vector<int> emptied(bool firstShelf) {
        std::vector<int> out;
        // The quick layout has 36 slots, the other departments 24.
        int last = gameType == "quick" ? 36 : 24;
        for (int n = 1; n <= last; ++n) {
            auto s = slot(n);
            // An emptied slot is still on the stage, only hidden, so the result shrinks as
            // products are put back. A test that needs the numbers after refilling must take them
            // beforehand.
            if (s && !s->isVisible && s->fields.flag("firstShelf") == firstShelf) out.push_back(n);
        }
        return out;
    }

    // A finger put down at one point, moved in steps to another and lifted.
    void drag(double x0, double y0, double x1, double y1, int steps = 8, bool lift = true) {
        g.rt.touch(Phase::Began, x0, y0);
        // The last step lands on the target itself, so a drag with lift set to false leaves the
        // finger exactly there. The default eight steps take 8 * 20 = 160 ms, during which the
        // screen's tweens and timers run on.
        for (int i = 1; i <= steps; ++i) {
            g.rt.touch(Phase::Moved, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
            g.wait(20);
        }
        if (lift) g.rt.touch(Phase::Ended, x1, y1);
    }
    // Grabbing the centre keeps the item from jumping when it is picked up. The ASSERT leaves only
    // this helper if the object has no bounds; the calling test carries on.
    void dragFromCentre(const platform::ObjectPtr& o, double x1, double y1, bool lift = true) {
        auto box = o->contentBounds();
        ASSERT_TRUE(box);
        drag(box->centerX(), box->centerY(), x1, y1, 8, lift);
    }
    void throwAway(int n) {
        auto item = damaged(n);
        ASSERT_TRUE(item) << n;
        dragFromCentre(item, kCanX, kCanY - 100);
        // Long enough for the item to land and be removed. The drop line test finds it gone 710 ms
        // after the crossing; here the crossing comes at the latest with the last move, which is
        // followed by 20 + 700 = 720 ms.
        g.wait(700);
    }
    // The first shelf has to go first, because the second shelf's damaged items are off the canvas
    // until the pan. The slots stay hidden after their damaged items are gone, so emptied still
    // gives all four per shelf. For four items a shelf takes 4 * (160 + 700) + 500 = 3940 ms, and
    // the whole call 2 * 3940 + 400 = 8280 ms.
    void throwAwayAll() {
        for (bool first : {true, false}) {
            for (int n : emptied(first)) throwAway(n);
            g.wait(500);  // the pan
        }
        g.wait(400);  // the bar rising
    }
    // One quick stroke from the bar item onto its slot.
    void putBack(int n) {
        // Both boxes are read before the touch, since the item moves with the finger and is
        // removed once it snaps in. A hidden slot still has bounds. No time passes in the stroke,
        // so several can follow one another before a pan that the last one starts has moved the
        // shelves.
        auto from = fresh(n)->contentBounds(), to = slot(n)->contentBounds();
        g.rt.touch(Phase::Began, from->centerX(), from->centerY());
        g.rt.touch(Phase::Moved, to->centerX(), to->centerY());
        g.rt.touch(Phase::Ended, to->centerX(), to->centerY());
    }

    TestGame g;
    std::string gameType;
    std::shared_ptr<Visits> shopping, freeshop;
};

TEST(Restock, EightDistinctSlotsEmptyFourFromEachShelf) {
    struct Case {
        // The first shelf holds slots 1 to firstHi, the second firstHi + 1 to secondHi. With quick
        // that is 1 to 16 and 17 to 36, with the others 1 to 12 and 13 to 24.
        std::string gameType;
        int firstHi, secondHi;
        double startX;
        bool damagedGoods;
    };
    const std::vector<Case> cases = {
        {"fruits", 12, 24, 0, true}, {"candy", 12, 24, 0, true},         {"meat", 12, 24, 0, true},
        {"bread", 12, 24, 0, true},  {"stock", 12, 24, 0, false},        {"quick", 16, 36, -0.1 * W, true},
    };
    for (const auto& c : cases) {
        for (uint32_t seed : {1u, 7u, 99u}) {
            SCOPED_TRACE(c.gameType + " seed " + std::to_string(seed));
            Restock r(c.gameType, seed);
            auto first = r.emptied(true), second = r.emptied(false);
            // The helper visits each number once, so a size of four also proves four distinct
            // slots.
            ASSERT_EQ(first.size(), 4u);
            ASSERT_EQ(second.size(), 4u);
            EXPECT_TRUE(std::all_of(first.begin(), first.end(), [&](int n) { return n <= c.firstHi; }));
            EXPECT_TRUE(std::all_of(second.begin(), second.end(),
                                    [&](int n) { return n > c.firstHi && n <= c.secondHi; }));
            EXPECT_DOUBLE_EQ(r.shelvesX(), c.startX);
            // The screen opens with either the trash can or the inventory bar, never both: with no
            // damaged goods to clear, the bar is there at once.
            EXPECT_EQ(isShown(r.g, "trashcan"), c.damagedGoods);
            EXPECT_EQ(isShown(r.g, "inventory_bar"), !c.damagedGoods);
            EXPECT_FALSE(isShown(r.g, "pan_left"));
            EXPECT_FALSE(isShown(r.g, "pan_right"));
            for (bool firstShelf : {true, false}) {
                for (int n : r.emptied(firstShelf)) {
                    auto item = r.damaged(n);
                    // The ASSERT works both ways: a damaged item must exist where the department
                    // has them and must be missing in the supply room, where the rest of the loop
                    // is then skipped.
                    ASSERT_EQ(item != nullptr, c.damagedGoods) << n;
                    if (!item) continue;
                    auto s = r.slot(n);
                    // Position and parent are both compared because x and y count from the parent.
                    // Sharing the slot's parent also makes the item travel with the shelf when it
                    // pans.
                    EXPECT_DOUBLE_EQ(item->x, s->x);
                    EXPECT_DOUBLE_EQ(item->y, s->y);
                    EXPECT_EQ(item->parent(), s->parent());
                    EXPECT_NE(item->filename.find("_2.png"), std::string::npos) << item->filename;
                    EXPECT_TRUE(game::isPulsing(r.g.rt.tweens, *item));
                }
            }
        }
    }
}

TEST(Restock, TheDropLineIsCrossedWhileTheFingerMoves) {
    struct Case {
        double fingerY;
        bool thrown;
    };
    // The line itself does not count as crossed; one unit below it does.
    for (const auto& c : std::vector<Case>{{RestockScreen::kDropLineY, false}, {RestockScreen::kDropLineY + 1, true}}) {
        SCOPED_TRACE(c.fingerY);
        Restock r("fruits");
        EventCounter drops(r.g.rt.bus, "item_drop_sound");
        int n = r.emptied(true).front();
        auto item = r.damaged(n);
        double homeX = item->x, homeY = item->y;
        // A copy taken before the grab, since the item's own bounds change as soon as it is
        // touched.
        auto box = *item->contentBounds();

        // Grabbed off its centre, it jumps to put its centre under the finger.
        r.g.rt.touch(Phase::Began, box.xMin + 5, box.yMin + 5);
        EXPECT_NEAR(item->contentBounds()->centerX(), box.xMin + 5, 1e-6);
        auto hand = shown(r.g, "pointing_hand");
        ASSERT_TRUE(hand);
        EXPECT_DOUBLE_EQ(hand->x, 0.7 * W) << "right of the trash can";
        EXPECT_DOUBLE_EQ(hand->y, 0.7 * H);
        r.g.rt.touch(Phase::Moved, 700, 300);
        r.g.rt.touch(Phase::Moved, 700, c.fingerY);
        // Back above the line, so the two cases end at the same point and differ only in whether
        // the line was crossed on the way. A screen that looked only at where the finger was
        // lifted would keep the item in both.
        r.g.rt.touch(Phase::Moved, 900, 200);  // the finger goes on
        r.g.wait(150);
        EXPECT_EQ(item->x == 900, !c.thrown) << "an item thrown away no longer follows the finger";
        r.g.rt.touch(Phase::Ended, 900, 200);
        EXPECT_FALSE(isShown(r.g, "pointing_hand"));
        r.g.wait(200);
        if (c.thrown) {
            EXPECT_DOUBLE_EQ(item->x, kCanX);
            EXPECT_DOUBLE_EQ(item->y, kCanY);
            EXPECT_EQ(drops.count, 1);
            // The waits add up from the crossing: 150 + 200 = 350 ms and it lies in the can, 680
            // ms and it is still there, 710 ms and it is gone. The landing therefore falls between
            // 280 and 310 ms, and changing either duration in the screen means changing these
            // waits.
            r.g.wait(330);
            EXPECT_FALSE(item->isRemoved()) << "removed 400 ms after landing";
            r.g.wait(30);
            EXPECT_TRUE(item->isRemoved());
        } else {
            EXPECT_DOUBLE_EQ(item->x, homeX);
            EXPECT_DOUBLE_EQ(item->y, homeY);
            EXPECT_EQ(drops.count, 0);
            EXPECT_FALSE(item->isRemoved());
        }
    }
}

TEST(Restock, ATouchThatBeganElsewhereDoesNotPickAnItemUp) {
    // A damaged item on its way to the trash can, a fresh one to its slot.
    for (const std::string gameType : {"candy", "stock"}) {
        SCOPED_TRACE(gameType);
        Restock r(gameType);
        // The supply room's bar needs this time to rise; before that the fresh item's bounds would
        // be those of a bar still moving.
        r.g.wait(400);
        int n = r.emptied(true).front();
        bool fresh = gameType == "stock";
        auto item = fresh ? r.fresh(n) : r.damaged(n);
        double homeX = item->x, homeY = item->y;
        auto from = *item->contentBounds();
        auto slotBox = *r.slot(n)->contentBounds();
        // Each path ends where a held item would have been used up: the damaged one straight down
        // past the drop line, the fresh one at the centre of its own slot.
        platform::Point to = fresh ? platform::Point{slotBox.centerX(), slotBox.centerY()}
                                   : platform::Point{from.centerX(), 700};
        EventCounter drops(r.g.rt.bus, "item_drop_sound");
        // Beside the item, 200 units left of its centre. The moves below then begin right on that
        // centre.
        r.g.rt.touch(Phase::Began, from.centerX() - 200, from.centerY());
        // Across the item in small steps, so that it would stay under the
        // finger all the way if it ever followed.
        const int steps = 40;
        for (int i = 0; i <= steps; ++i)
            r.g.rt.touch(Phase::Moved, from.centerX() + (to.x - from.centerX()) * i / steps,
                         from.centerY() + (to.y - from.centerY()) * i / steps);
        r.g.rt.touch(Phase::Ended, to.x, to.y);
        // More than the 710 ms after which a thrown item is gone, so one that had been picked up
        // by mistake would show here.
        r.g.wait(1000);
        EXPECT_FALSE(item->isRemoved());
        EXPECT_DOUBLE_EQ(item->x, homeX);
        EXPECT_DOUBLE_EQ(item->y, homeY);
        EXPECT_FALSE(r.slot(n)->isVisible);
        EXPECT_EQ(drops.count, 0);
        EXPECT_FALSE(isShown(r.g, "pointing_hand"));
    }
}

TEST(Restock, ClearingPansToTheSecondShelfAndBackThenTheBarRises) {
    Restock r("meat");
    auto first = r.emptied(true), second = r.emptied(false);
    for (int n : second) {
        auto box = r.damaged(n)->contentBounds();
        EXPECT_GT(box->xMin, W) << "out of reach before the pan";
    }
    for (int n : first) r.throwAway(n);
    r.g.wait(500);
    EXPECT_DOUBLE_EQ(r.shelvesX(), -0.88 * W);
    for (int n : second) r.throwAway(n);
    // The last damaged item is gone by now, but the bar waits until the shelves have panned back.
    EXPECT_FALSE(isShown(r.g, "inventory_bar"));
    r.g.wait(500);
    EXPECT_DOUBLE_EQ(r.shelvesX(), 0);
    ASSERT_TRUE(isShown(r.g, "inventory_bar"));
    // The bar is shown first and the guide hand follows only when it has risen, 400 ms later.
    EXPECT_FALSE(isShown(r.g, "guide_hand"));
    r.g.wait(400);
    auto bar = shown(r.g, "inventory_bar");
    EXPECT_DOUBLE_EQ(bar->x, W / 2);
    EXPECT_DOUBLE_EQ(bar->y, 0.88 * H);
    EXPECT_TRUE(isShown(r.g, "guide_hand"));

    // Eight distinct places 82.5 units apart, from -288 to -288 + 7 * 82.5 = 289.5, counted from
    // the bar's centre. Being a set, it would come out short if two products shared a place; which
    // product stands where is not checked.
    std::set<double> places;
    for (bool firstShelf : {true, false}) {
        for (int n : firstShelf ? first : second) {
            auto item = r.fresh(n);
            ASSERT_TRUE(item) << n;
            EXPECT_EQ(item->parent(), bar.get());
            EXPECT_DOUBLE_EQ(item->y, 3);
            places.insert(item->x);
            auto box = item->contentBounds();
            // The longer side is scaled to 60 units, so tall and wide products both fit their
            // places on the bar.
            EXPECT_NEAR(std::max(box->width(), box->height()), 60, 1e-6);
            EXPECT_EQ(item->filename, r.slot(n)->filename);
            bool black = item->fill.r == 0 && item->fill.g == 0 && item->fill.b == 0;
            // Only the products for the shelf in view have their colours; the second shelf's are
            // black silhouettes until the shelves have panned to it.
            EXPECT_EQ(black, !firstShelf) << n;
        }
    }
    EXPECT_EQ(places, (std::set<double>{-288, -205.5, -123, -40.5, 42, 124.5, 207, 289.5}));
}

TEST(Restock, ProductsSnapInTheSecondShelfColoursAfterThePanThenTheCustomer) {
    Restock r("bread");
    r.throwAwayAll();
    EventCounter adds(r.g.rt.bus, "item_add_sound");
    // Taken while all eight slots are still empty, because emptied no longer reports a slot once
    // its product is back.
    auto first = r.emptied(true), second = r.emptied(false);
    for (int n : first) r.putBack(n);
    EXPECT_EQ(adds.count, 4);
    for (int n : first) EXPECT_TRUE(r.slot(n)->isVisible);
    auto silhouette = r.fresh(second.front());
    EXPECT_EQ(silhouette->fill.r, 0);
    // No time has passed since the fourth product snapped in, so the colours return between 850
    // and 950 ms after it.
    r.g.wait(850);
    EXPECT_EQ(silhouette->fill.r, 0) << "still dark while the shelves pan";
    r.g.wait(100);
    EXPECT_DOUBLE_EQ(r.shelvesX(), -0.88 * W);
    for (int n : second) EXPECT_EQ(r.fresh(n)->fill.r, 1);

    for (int n : second) r.putBack(n);
    EXPECT_EQ(adds.count, 8);
    // The customer's scene follows about 400 ms after the eighth product: not yet at 380 ms, but
    // at 420 ms.
    r.g.wait(380);
    EXPECT_TRUE(r.shopping->params.empty());
    r.g.wait(40);
    ASSERT_EQ(r.shopping->params.size(), 1u);
    EXPECT_EQ(r.shopping->params[0].text("gameType"), "bread");
    EXPECT_TRUE(r.freeshop->params.empty());
}

TEST(Restock, AProductOnlyFitsItsOwnSlotAndSnapsWithoutLettingGo) {
    Restock r("fruits");
    r.throwAwayAll();
    auto first = r.emptied(true);
    int mine = first[0], other = first[1];
    auto item = r.fresh(mine);
    auto otherBox = *r.slot(other)->contentBounds();
    r.dragFromCentre(item, otherBox.centerX(), otherBox.centerY(), false);
    EXPECT_FALSE(item->isRemoved());
    EXPECT_FALSE(r.slot(other)->isVisible);
    // While held, the item's x is the finger's place on the canvas; on the bar it is an offset
    // from the bar.
    EXPECT_DOUBLE_EQ(item->x, otherBox.centerX()) << "still in the finger";
    EXPECT_TRUE(isShown(r.g, "pointing_hand"));
    auto hand = shown(r.g, "pointing_hand");
    auto mineBox = *r.slot(mine)->contentBounds();
    // The hand swings 30 units either way around a point 100 units right of the slot, so any
    // moment of its poke passes: xMax + 70 to xMax + 130, with half a unit to spare.
    EXPECT_NEAR(hand->x, mineBox.xMax + 100, 30.5) << "pokes between 130 and 70 units right of the slot";
    EXPECT_DOUBLE_EQ(hand->y, mineBox.centerY());

    // Moving on to its own slot puts it in while the finger is still down.
    r.g.rt.touch(Phase::Moved, mineBox.xMax + 29, mineBox.centerY());
    EXPECT_TRUE(item->isRemoved());
    EXPECT_TRUE(r.slot(mine)->isVisible);
    EXPECT_FALSE(isShown(r.g, "pointing_hand"));
    r.g.rt.touch(Phase::Ended, mineBox.xMax + 29, mineBox.centerY());
}

TEST(Restock, AProductLetGoShortOfItsSlotGoesBackToItsPlace) {
    Restock r("stock");
    r.g.wait(400);
    int n = r.emptied(true).front();
    auto item = r.fresh(n);
    double homeX = item->x;
    auto* bar = item->parent();
    // A point away from the slot. No wait follows, so the return to the bar has to be complete as
    // soon as the finger lifts.
    r.dragFromCentre(item, 600, 500);
    EXPECT_EQ(item->parent(), bar);
    EXPECT_DOUBLE_EQ(item->x, homeX);
    EXPECT_DOUBLE_EQ(item->y, 3);
    EXPECT_FALSE(r.slot(n)->isVisible);
    EXPECT_FALSE(isShown(r.g, "pointing_hand"));
}

TEST(Restock, TheSupplyRoomStartsWithTheBarAndCountsOnlyPlacing) {
    Restock r("stock");
    EXPECT_TRUE(named(r.g, "damaged_stock1").empty());
    r.g.wait(400);
    EXPECT_TRUE(isShown(r.g, "guide_hand"));
    for (int n : r.emptied(true)) r.putBack(n);
    // The second shelf's slots can be reached only when the pan is over, and putBack reads their
    // bounds at the moment it is called.
    r.g.wait(900);
    EXPECT_DOUBLE_EQ(r.shelvesX(), -0.88 * W);
    for (int n : r.emptied(false)) r.putBack(n);
    r.g.wait(420);
    ASSERT_EQ(r.shopping->params.size(), 1u);
    EXPECT_EQ(r.shopping->params[0].text("gameType"), "stock");
}

TEST(Restock, TheQuickMartStartsAFreshBasketAndCustomer) {
    std::set<int> customers;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        Restock r("quick", seed);
        // Leftovers from an earlier round that the screen must replace. The basket has a key other
        // than quick, and 7 lies outside the range of 1 to 3, so either would be noticed if it
        // survived.
        game::Basket earlier;
        earlier["toys"].push_back(std::make_shared<platform::Fields>());
        r.g.game.state.GATHERED_ITEMS = earlier;
        r.g.game.state.CUSTOMER = 7;
        r.throwAwayAll();
        EXPECT_DOUBLE_EQ(r.shelvesX(), -0.1 * W);
        for (int n : r.emptied(true)) r.putBack(n);
        r.g.wait(900);
        // The quick layout begins and ends elsewhere than the others: from -0.1 W to -0.97 W
        // instead of from 0 to -0.88 W.
        EXPECT_DOUBLE_EQ(r.shelvesX(), -0.97 * W);
        for (int n : r.emptied(false)) r.putBack(n);
        r.g.wait(420);
        ASSERT_EQ(r.freeshop->params.size(), 1u);
        EXPECT_EQ(r.freeshop->params[0].text("gameType"), "quick");
        ASSERT_TRUE(r.g.game.state.GATHERED_ITEMS);
        const auto& basket = *r.g.game.state.GATHERED_ITEMS;
        ASSERT_EQ(basket.size(), 1u);
        ASSERT_EQ(basket.count("quick"), 1u);
        EXPECT_TRUE(basket.at("quick").empty());
        ASSERT_TRUE(r.g.game.state.CUSTOMER);
        int customer = *r.g.game.state.CUSTOMER;
        EXPECT_GE(customer, 1);
        EXPECT_LE(customer, 3);
        customers.insert(customer);
        EXPECT_TRUE(r.shopping->params.empty());
    }
    // Only asks that the six seeds do not all give the same customer; the three need not all turn
    // up.
    EXPECT_GT(customers.size(), 1u) << "the customer is drawn, not fixed";
}

TEST(Restock, HomeLeavesNothingOfTheScreenBehind) {
    Restock r("fruits");
    auto first = r.emptied(true);
    for (int i = 0; i < 3; ++i) r.throwAway(first[i]);
    // Not throwAway, whose 700 ms wait would come on top: the pan has to be caught halfway, which
    // the two ASSERTs below confirm before home is pressed.
    r.dragFromCentre(r.damaged(first[3]), kCanX, kCanY - 100);
    r.g.wait(600);
    ASSERT_LT(r.shelvesX(), 0) << "home is pressed while the shelves pan";
    ASSERT_GT(r.shelvesX(), -0.88 * W);
    EventCounter clicks(r.g.rt.bus, "button_sound");
    tapOn(r.g, "button_home");
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(r.g.scene(), "scene_menu");
    // Timers and tweens are counted by tag right after the tap. One left running would go on
    // acting on objects of a screen that has been closed.
    EXPECT_EQ(r.g.game.eventManager.countTag("resterk"), 0u);
    EXPECT_EQ(r.g.rt.tweens.countTag("resterk"), 0u);
    EXPECT_EQ(r.g.rt.tweens.countTag("point"), 0u);
    // The objects are looked up only after one more frame, which takes no time.
    r.g.rt.frame(0);
    EXPECT_TRUE(named(r.g, "shelves_layer").empty());
    EXPECT_TRUE(named(r.g, "pointing_hand").empty());
}

}  // namespace

// The hint beside a slot, for every slot of every store with every other
// slot stocked: whole on the canvas and over little of its slot. Where its
// own place, right of the slot, is off the canvas or on the next product,
// it stands where the shared placement puts it. (What it hides of the
// products beside it is measured on their pictures, below.)
TEST(Restock, TheHintBesideEverySlotIsWholeOnTheCanvasAndOffTheNextProducts) {
    const std::vector<std::pair<std::string, int>> stores = {
        {"fruits", 24}, {"candy", 24}, {"meat", 24}, {"bread", 24}, {"stock", 24}, {"quick", 36}};
    for (const auto& [gameType, count] : stores) {
        Restock r(gameType);
        auto layer = r.only("shelves_layer");
        double startX = layer->x;
        // The two places where the shelves come to rest, at the start and after the pan. The layer
        // is set there directly, so no products have to be moved.
        for (double layerX : {startX, gameType == "quick" ? -0.97 * W : -0.88 * W}) {
            layer->x = layerX;
            std::vector<platform::Bounds> onView;
            std::vector<int> numbers;
            for (int n = 1; n <= count; ++n) {
                // The emptied slots count too, since their bounds do not depend on being visible.
                // This gives the fully stocked shelf, where the hint has the least room.
                auto b = *r.slot(n)->contentBounds();
                if (b.xMin >= 0 && b.xMax <= W) {
                    onView.push_back(b);
                    numbers.push_back(n);
                }
            }
            // Keeps the loop below from passing merely because hardly any slot was in view.
            ASSERT_GE(onView.size(), 12u);
            for (size_t i = 0; i < onView.size(); ++i) {
                SCOPED_TRACE(gameType + std::to_string(numbers[i]));
                std::vector<platform::Bounds> others = onView;
                // The target itself must not count as a neighbour to be avoided, so it is taken
                // out of a fresh copy each time.
                others.erase(others.begin() + long(i));
                auto p = game::placeBeside(onView[i], others, W, H);
                EXPECT_TRUE(p.whole);
                EXPECT_LE(p.targetCovered, game::kMostOfTargetCovered + 1e-9);
            }
        }
    }
}

// The same, as a child sees it: while a bar item is held, the hand's
// picture lies whole on the canvas, at rest and at the far end of its poke,
// and hides at most a third of any product on the shelves.
TEST(Restock, WhileAProductIsHeldItsHintHandLeavesTheShelvesInSight) {
    double worst = 0;
    for (const char* gameType : {"fruits", "candy", "meat", "bread", "stock", "quick"}) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            Restock r(gameType, seed);
            if (std::string(gameType) == "stock") r.g.wait(400);  // no damaged goods, the bar at once
            else r.throwAwayAll();
            for (int n : r.emptied(true)) {
                SCOPED_TRACE(std::string(gameType) + std::to_string(n) + " seed " + std::to_string(seed));
                auto from = *r.fresh(n)->contentBounds();
                r.g.rt.touch(Phase::Began, from.centerX(), from.centerY());
                auto hand = shown(r.g, "pointing_hand");
                ASSERT_TRUE(hand);
                // The waits add up: the hand is measured at once and again 300 ms later, at the
                // far end of its poke. The coverage scene is built anew each time because the hand
                // has moved.
                for (double at : {0.0, 300.0}) {
                    r.g.wait(at);
                    coverage::Scene scene(r.g.rt.stage, PLAYSHOP_RESOURCES_DIR);
                    auto drawn = scene.drawnExtent(*hand);
                    EXPECT_GE(drawn.xMin, 0);
                    EXPECT_LE(drawn.xMax, W);
                    EXPECT_GE(drawn.yMin, 0);
                    EXPECT_LE(drawn.yMax, H);
                    int count = std::string(gameType) == "quick" ? 36 : 24;
                    for (int m = 1; m <= count; ++m) {
                        auto s = r.slot(m);
                        // An emptied slot shows no product, so there is nothing for the hand to
                        // hide.
                        if (!s->isVisible) continue;
                        double share = scene.shareUnder(*s, *hand);
                        worst = std::max(worst, share);
                        EXPECT_LE(share, 1.0 / 3.0) << gameType << m;
                    }
                }
                // Let go where it was picked up, the product returns to the bar and no slot is
                // filled, so the next one is tried against the same shelves.
                r.g.rt.touch(Phase::Ended, from.centerX(), from.centerY());
            }
        }
    }
    if (getenv("PLAYSHOP_PRINT_SHARES")) printf("most of a product under the hint hand %.3f\n", worst);
}

// A damaged item carried over the shopkeeper stays in sight: wherever the
// finger holds it over her, short of the drop line, at least four fifths of
// it show.
TEST(Restock, ADamagedItemCarriedOverTheShopkeeperStaysInSight) {
    double least = 1;
    for (const char* gameType : {"fruits", "quick"}) {
        Restock r(gameType);
        auto girl = r.only("girl");
        ASSERT_TRUE(girl);
        auto herBox = *girl->contentBounds();
        int n = r.emptied(true).front();
        auto item = r.damaged(n);
        auto from = *item->contentBounds();
        r.g.rt.touch(Phase::Began, from.centerX(), from.centerY());
        // Rows 24 units apart from 250 to 250 + 7 * 24 = 418, all short of the drop line, so that
        // one damaged item serves for the whole grid.
        for (double y = 250; y <= 418; y += 24) {
            for (double x = std::max(50.0, herBox.xMin); x <= herBox.xMax; x += 30) {
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
                r.g.rt.touch(Phase::Moved, x, y);
                ASSERT_FALSE(item->isRemoved());
                coverage::Scene scene(r.g.rt.stage, PLAYSHOP_RESOURCES_DIR);
                double share = scene.visibleShare(*item);
                least = std::min(least, share);
                EXPECT_GE(share, 0.8);
            }
        }
        r.g.rt.touch(Phase::Ended, 100, 300);
    }
    if (getenv("PLAYSHOP_PRINT_SHARES")) printf("least of a damaged item seen over the shopkeeper %.3f\n", least);
}
