// The register, in both of its configurations: the supermarket's, ringing up
// the shopping list, and the drugstore's and quick mart's, ringing up the
// basket. Driven by real touches and time on the generated layouts.
#include "gatheredItem.h"
#include "menu_screens.h"
#include "shoppingList.h"
#include "support/coverage.h"
#include "utility/pulse.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace menu_screens;
using platform::Phase;

constexpr double W = game::W, H = game::H;
// One frame. Waits that must outlast an animation add a frame or two, since a step may end in the
// frame after its nominal time.
constexpr double kStep = platform::kFrameMs;

// Keeps the order given, which is the order in which the register is expected to bring the items.
game::ShoppingList listOf(const std::vector<std::string>& names) {
    game::ShoppingList list;
    for (const auto& name : names) list.push_back({name, true});
    return list;
}

std::vector<game::GatheredItem> itemsOf(const std::string& folder, const std::vector<std::string>& names) {
    std::vector<game::GatheredItem> items;
    // The picture's path is put together from the folder and the name: "toys" and "toy2" give
    // assets/images/toys/toy2.png.
    for (const auto& name : names) items.push_back(game::makeGatheredItem(name, "assets/images/" + folder + "/" + name + ".png"));
    return items;
}

// Counts from 1: "quick" and 3 give quick1, quick2, quick3. A count of 0 gives an empty list.
std::vector<std::string> numbered(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int n = 1; n <= count; ++n) names.push_back(prefix + std::to_string(n));
    return names;
}

TestGameOptions quietGame() {
    auto o = realSizes();
    o.simulatedAds = false;  // no advertisement card over the screen
    return o;
}

// A register entered straight, with the payment screen recorded.
struct Register {
    TestGame g{quietGame()};
    std::shared_ptr<Visits> payment;

    // The payment recorder goes in before the register opens, so an early departure would be
    // caught too. The department's name is added to the products and both are handed over as the
    // scene's parameters.
    Register(const std::string& scene, const std::string& gameType, platform::Fields products) {
        g.start();
        payment = record(g, "scene_payment");
        products.set("gameType", gameType);
        g.game.changeScene(scene, products);
    }
    // Static, like basket() below, because the products are needed before a Register exists. Both
    // use the key "products", but one stores a shopping list and the other gathered items, as the
    // two scenes expect.
    static platform::Fields supermarket(const std::vector<std::string>& names) {
        return platform::Fields().set("products", listOf(names));
    }
    static platform::Fields basket(const std::string& folder, const std::vector<std::string>& names) {
        return platform::Fields().set("products", itemsOf(folder, names));
    }

    platform::GroupPtr view() { return g.rt.composer.current()->view; }
    // Gives the item now in play. Once the next one has come in, this is a different object, so a
    // test that follows a bagged item keeps its own pointer.
    platform::ObjectPtr item() { return shown(g, "bagged_item"); }
    // The item is a group whose first child is the product's picture.
    std::string itemPicture() { return std::static_pointer_cast<platform::Group>(item())->children()[0]->filename; }
    platform::Point itemAt() { return {item()->x, item()->y}; }
    // Where the hint's hand stands when it is not poking, or nothing.
    std::optional<platform::Point> hint() {
        auto hands = named(g, "pointing_hand");
        if (hands.empty()) return std::nullopt;
        return platform::Point{hands.back()->x, hands.back()->y};
    }

    // The ride takes 3000 ms; the two extra frames let the item settle and become draggable.
    void arrive() { g.wait(3000 + 2 * kStep); }

    // A drag of the item from where it is drawn to (x, y), the finger lifted
    // at the end unless told.
    void dragItemTo(double x, double y, bool lift = true, int steps = 12) {
        auto box = item()->contentBounds();
        ASSERT_TRUE(box);
        // The path is fixed from this one measurement and does not follow the item if it moves by
        // itself.
        double x0 = box->centerX(), y0 = box->centerY();
        g.rt.touch(Phase::Began, x0, y0);
        for (int i = 1; i <= steps; ++i) {
            g.wait(kStep);
            // Equal steps, one per frame: with 12 steps the sixth is halfway, and the last lands
            // on (x, y). If the finger is not lifted, the caller has to send the Ended itself.
            g.rt.touch(Phase::Moved, x0 + (x - x0) * i / steps, y0 + (y - y0) * i / steps);
        }
        if (lift) g.rt.touch(Phase::Ended, x, y);
    }
    // Drags well past the scan line at 590, then waits 300 ms for the item to reach its scan spot
    // and 500 ms for the zoom to the keypad.
    void scan() {
        dragItemTo(700, 0.7 * H);
        g.wait(800 + 2 * kStep);
    }
    void key(int digit) { tapOn(g, std::to_string(digit)); }
    // Counts only after a digit was taken. The wait covers the 500 ms zoom back out.
    void confirm() {
        tapOn(g, "cart");
        g.wait(500 + 2 * kStep);
    }
    // Ends well left of the bag line at 480. The wait covers 400 ms to the bag's mouth and 400 ms
    // of dropping.
    void bag() {
        dragItemTo(400, 400);
        g.wait(800 + 2 * kStep);
    }
    // Takes one item from its ride to the bag. Each step needs the one before it, and afterwards
    // the next item, if there is one, is starting its ride.
    void ringUp(int digit = 3) {
        arrive();
        scan();
        key(digit);
        confirm();
        bag();
    }
    // The smallest and largest scale of the object over one pulse and a bit.
    std::pair<double, double> scaleRange(const std::string& name) {
        // Sampled once a frame from the current scale on, so the extremes are accurate only to
        // within a frame of the pulse.
        auto o = shown(g, name);
        double lo = o->xScale, hi = o->xScale;
        for (int i = 0; i < 90; ++i) {
            g.wait(kStep);
            lo = std::min(lo, o->xScale);
            hi = std::max(hi, o->xScale);
        }
        return {lo, hi};
    }
};

// The hand pokes up to 60 units left of where it stands.
void expectHintAt(Register& r, double x, double y) {
    auto at = r.hint();
    // Guards the accesses below; without a hand the optional would be empty.
    ASSERT_TRUE(at) << "no hint";
    // The height must match exactly, but x may lie anywhere from x - 60 to x, since the moment
    // within the poke is not known.
    EXPECT_LE(at->x, x + 1e-9);
    EXPECT_GE(at->x, x - 60 - 1e-9);
    EXPECT_DOUBLE_EQ(at->y, y);
}

struct Configuration {
    std::string scene, gameType, folder;
    std::vector<std::string> names;
    std::vector<std::string> pictures;  // what rides the belt, in order
};

platform::Fields productsOf(const Configuration& c) {
    // The scene decides the form of the products. Only scene_register takes a shopping list.
    if (c.scene == "scene_register") return Register::supermarket(c.names);
    return Register::basket(c.folder, c.names);
}

std::vector<Configuration> configurations() {
    std::vector<Configuration> out;
    // The names are deliberately out of number order here and below, so a register that sorted its
    // items would fail.
    auto fruits = std::vector<std::string>{"fruit7", "fruit2", "fruit11", "fruit5", "fruit13", "fruit20", "fruit24", "fruit16"};
    Configuration f{"scene_register", "fruits", "fruits", fruits, {}};
    // Only fruit pictures carry the "_1" suffix on the belt; the other departments use the bare
    // name.
    for (auto& n : fruits) f.pictures.push_back("assets/images/fruits/" + n + "_1.png");
    out.push_back(f);
    auto supplies = std::vector<std::string>{"supply12", "supply1", "supply4", "supply9", "supply22", "supply14", "supply17", "supply13"};
    Configuration s{"scene_register", "stock", "stock", supplies, {}};
    for (auto& n : supplies) s.pictures.push_back("assets/images/stock/" + n + ".png");
    out.push_back(s);
    // A basket from one aisle, rung up on another aisle's register.
    auto toys = std::vector<std::string>{"toy3", "toy1", "toy14"};
    // The register is the pharmacy's while the pictures come from the toys folder, so an item's
    // picture must come from the item and not from the register.
    Configuration d{"scene_free_register", "pharmacy", "toys", toys, {}};
    for (auto& n : toys) d.pictures.push_back("assets/images/toys/" + n + ".png");
    out.push_back(d);
    Configuration q{"scene_free_register", "quick", "quick", numbered("quick", 10), {}};
    // Reversed before the pictures are listed, so names and pictures stay in step. Ten items also
    // take the digits through 0 to 9.
    std::reverse(q.names.begin(), q.names.end());
    for (auto& n : q.names) q.pictures.push_back("assets/images/quick/" + n + ".png");
    out.push_back(q);
    return out;
}

class EveryRegister : public ::testing::TestWithParam<Configuration> {};

TEST_P(EveryRegister, RingsUpEveryItemInOrderThenTheTotalKeyLeavesForPayment) {
    const auto& c = GetParam();
    Register r(c.scene, c.gameType, productsOf(c));
    // An item is scanned and bagged once each and rings twice, for its digit and for the cart key.
    // Eight fruits therefore give 8 scans, 8 bags and 16 dings.
    EventCounter scans(r.g.rt.bus, "scan_sound"), dings(r.g.rt.bus, "register_ding_sound"),
        bags(r.g.rt.bus, "bag_sound"), totals(r.g.rt.bus, "total_sound");
    std::vector<std::string> rode;
    for (size_t i = 0; i < c.names.size(); ++i) {
        r.arrive();
        rode.push_back(r.itemPicture());
        auto product = std::static_pointer_cast<platform::Group>(r.item())->children()[0];
        // Whatever the size of the picture, its longer side is drawn 110 units long.
        EXPECT_NEAR(std::max(product->width() * product->xScale, product->height() * product->yScale), 110, 1e-9);
        r.scan();
        r.key(int(i % 10));
        r.confirm();
        r.bag();
        // Even after the last item the register must wait for the total key.
        ASSERT_FALSE(r.payment->params.size()) << "left before the total key";
    }
    EXPECT_EQ(rode, c.pictures);
    EXPECT_EQ(scans.count, int(c.names.size()));
    EXPECT_EQ(bags.count, int(c.names.size()));
    EXPECT_EQ(dings.count, 2 * int(c.names.size()));

    tapOn(r.g, "total");
    EXPECT_EQ(totals.count, 1);
    // Two frames before the 300 ms are up the register is still there; the four frames below end
    // two frames after.
    r.g.wait(300 - 2 * kStep);
    EXPECT_EQ(r.g.scene(), c.scene) << "the sale closes after 300 ms";
    r.g.wait(4 * kStep);
    ASSERT_EQ(r.payment->params.size(), 1u);
    EXPECT_TRUE(r.payment->params[0].all().empty()) << "payment is entered with no parameters";
}

// The department's name becomes part of the test's name, so it has to be different in each
// configuration and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Registers, EveryRegister, ::testing::ValuesIn(configurations()),
                         [](const auto& info) { return info.param.gameType; });

TEST(Register, TheItemRidesInOnTheRunningBeltAndCannotBeDraggedMeanwhile) {
    Register r("scene_register", "candy", Register::supermarket({"candy3"}));
    EventCounter scans(r.g.rt.bus, "scan_sound");
    auto belt = shown(r.g, "belt");
    auto beltGroup = std::static_pointer_cast<platform::Group>(belt);
    // The belt's pictures are the children of one group, shown one at a time; a result of 1 means
    // no two overlap and none is missing.
    auto framesShowing = [&] {
        int n = 0;
        for (auto& f : beltGroup->children()) n += f->isVisible;
        return n;
    };
    EXPECT_EQ(r.itemPicture(), "assets/images/candy/candy3.png") << "no suffix outside the fruits";
    r.g.wait(1500);
    // The ride goes from -0.5 * W = -568 to 0.3 * W = 340.8, so halfway is -113.6.
    EXPECT_NEAR(r.itemAt().x, -0.5 * W + 0.5 * (0.3 * W + 0.5 * W), 1) << "halfway after half the ride";
    EXPECT_EQ(framesShowing(), 1);
    auto before = r.itemAt();
    // Takes twelve frames, during which the item has to move on by itself; neither the drag nor a
    // scan may count.
    r.dragItemTo(700, 0.7 * H);
    EXPECT_EQ(scans.count, 0) << "an item riding in is not draggable";
    EXPECT_GT(r.itemAt().x, before.x) << "it keeps riding";
    EXPECT_FALSE(r.hint());

    r.g.wait(1500 + 2 * kStep);
    EXPECT_DOUBLE_EQ(r.itemAt().x, 0.3 * W);
    EXPECT_DOUBLE_EQ(r.itemAt().y, 0.7 * H);
    // The belt stops on its first picture, and a second later it must still be there.
    EXPECT_TRUE(beltGroup->children()[0]->isVisible) << "still on its first frame";
    EXPECT_EQ(framesShowing(), 1);
    r.g.wait(1000);
    EXPECT_TRUE(beltGroup->children()[0]->isVisible) << "the belt stands still";
    expectHintAt(r, 0.5 * W, 0.8 * H);
}

// Drops happen as the item crosses its line, finger still down; a release
// short of it sends the item and the hint back.
TEST(Register, DragsToTheScannerAndToTheBag) {
    Register r("scene_register", "meat", Register::supermarket({"meat4", "meat9"}));
    EventCounter scans(r.g.rt.bus, "scan_sound"), bags(r.g.rt.bus, "bag_sound");
    r.arrive();

    // Short of the scan line, with the finger still down. As soon as the drag begins the hint
    // moves from the item to the scanner.
    r.dragItemTo(560, 0.6 * H, false);
    expectHintAt(r, 0.7 * W, 0.7 * H);
    // The line is at 590 and has to be passed: 590 does nothing, and the release there sends the
    // item back. 591 below scans.
    r.g.rt.touch(Phase::Moved, 590, 0.6 * H);
    EXPECT_EQ(scans.count, 0) << "the scan line itself is not crossed";
    r.g.rt.touch(Phase::Ended, 590, 0.6 * H);
    EXPECT_DOUBLE_EQ(r.itemAt().x, 0.3 * W);
    EXPECT_DOUBLE_EQ(r.itemAt().y, 0.7 * H);
    expectHintAt(r, 0.5 * W, 0.8 * H);

    r.dragItemTo(591, 0.6 * H, false);
    EXPECT_EQ(scans.count, 1) << "scanned with the finger still down";
    EXPECT_FALSE(r.hint());
    // The scanned item no longer follows the finger. It travels to (627, 490) in 300 ms, wherever
    // the finger goes or lifts.
    r.g.rt.touch(Phase::Moved, 300, 300);
    r.g.rt.touch(Phase::Ended, 300, 300);
    r.g.wait(300 + kStep);
    EXPECT_DOUBLE_EQ(r.itemAt().x, 627);
    EXPECT_DOUBLE_EQ(r.itemAt().y, 490);
    r.g.wait(500 + kStep);
    r.key(4);
    r.confirm();
    // The same place as the target of the first drag: the hint now starts where that one ended.
    expectHintAt(r, 0.7 * W, 0.7 * H);

    r.dragItemTo(500, 300, false);
    expectHintAt(r, 0.5 * W, 0.45 * H);
    // The bag line works the other way round, to the left: 480 is not across it, 479 below is.
    r.g.rt.touch(Phase::Moved, 480, 300);
    r.g.rt.touch(Phase::Ended, 480, 300);
    EXPECT_DOUBLE_EQ(r.itemAt().x, 627) << "back to the scan spot";
    EXPECT_DOUBLE_EQ(r.itemAt().y, 490);
    expectHintAt(r, 0.7 * W, 0.7 * H);

    r.dragItemTo(479, 300, false);
    EXPECT_FALSE(r.hint()) << "bagged with the finger still down";
    // Kept because item() gives the next product once this one has been replaced.
    auto bagged = r.item();
    r.g.rt.touch(Phase::Ended, 479, 300);
    // The item first slides to x = 390 and only then falls, so just after 400 ms it is over the
    // mouth and has barely begun to drop.
    r.g.wait(400 + kStep);
    EXPECT_DOUBLE_EQ(bagged->x, 390) << "over the bag's mouth";
    EXPECT_GT(bagged->y, 266) << "and dropping";
    auto view = r.view();
    // Index 2 puts it directly below bag_front at index 3, so the front of the bag covers it as it
    // falls.
    EXPECT_EQ(view->indexOf(bagged.get()), 2) << "just above the layout's second object, under the bag front";
    EXPECT_EQ(view->children()[3]->name, "bag_front");
    r.g.wait(400 + kStep);
    EXPECT_EQ(bags.count, 1);
    EXPECT_TRUE(bagged->isRemoved()) << "the next item replaced it";
    EXPECT_DOUBLE_EQ(bagged->y, 600);

    // The next item, dragged again and again into the bag, once bagged does
    // not answer any more.
    r.arrive();
    r.scan();
    r.key(1);
    r.confirm();
    r.bag();
    // No item follows, so this one is not replaced and can still be touched. The drag below must
    // leave its place and both counts as they are.
    auto last = r.item();
    EXPECT_DOUBLE_EQ(last->y, 600) << "the last item stays where it dropped";
    r.dragItemTo(700, 300);
    r.g.wait(1000);
    EXPECT_DOUBLE_EQ(last->x, 390);
    EXPECT_DOUBLE_EQ(last->y, 600);
    EXPECT_EQ(scans.count, 2);
    EXPECT_EQ(bags.count, 2);
}

TEST(Register, TheKeypadTakesOneDigitAfterTheZoomThenTheCartKey) {
    Register r("scene_register", "bread", Register::supermarket({"bread5"}));
    EventCounter dings(r.g.rt.bus, "register_ding_sound");
    auto view = r.view();
    r.arrive();
    // Not scan(), which would wait out the zoom. 300 ms to the scan spot and 250 ms more is the
    // middle of the 500 ms zoom.
    r.dragItemTo(700, 0.7 * H);
    r.g.wait(300 + 250);
    r.key(8);
    EXPECT_EQ(dings.count, 1) << "a key during the zoom rings";
    EXPECT_TRUE(named(r.g, "price_label").empty()) << "and is ignored";
    r.g.wait(250 + 2 * kStep);

    EXPECT_DOUBLE_EQ(view->xScale, 1.6);
    EXPECT_DOUBLE_EQ(view->yScale, 1.6);
    // At 1.6 the screen shows the 710 by 480 units between these corners: 710 * 1.6 = 1136 and 480
    // * 1.6 = 768, so they fill the canvas exactly.
    auto topLeft = view->stageTransform().apply({500, 125});
    auto bottomRight = view->stageTransform().apply({1210, 605});
    EXPECT_NEAR(topLeft.x, 0, 1e-9);
    EXPECT_NEAR(topLeft.y, 0, 1e-9);
    EXPECT_NEAR(bottomRight.x, W, 1e-9);
    EXPECT_NEAR(bottomRight.y, H, 1e-9);
    for (int d = 0; d <= 9; ++d) EXPECT_TRUE(game::isPulsing(r.g.rt.tweens, *shown(r.g, std::to_string(d)))) << d;

    tapOn(r.g, "cart");
    EXPECT_EQ(dings.count, 2) << "the cart key before a digit rings";
    // Longer than the 500 ms zoom, so a zoom back that had started would be over and seen.
    r.g.wait(600);
    EXPECT_DOUBLE_EQ(view->xScale, 1.6) << "and does nothing";

    // Both digits ring, which brings the count from 2 to 4, but only the first sets the price.
    r.key(7);
    r.key(2);
    EXPECT_EQ(dings.count, 4);
    auto labels = named(r.g, "price_label");
    ASSERT_EQ(labels.size(), 1u);
    auto* label = dynamic_cast<platform::Text*>(labels[0].get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "$7.00") << "the first digit stands";
    EXPECT_EQ(label->font, "Arial");
    EXPECT_DOUBLE_EQ(label->size, 36);
    EXPECT_EQ(label->parent(), view.get()) << "it zooms with the screen";
    EXPECT_DOUBLE_EQ(label->x, 954);
    EXPECT_DOUBLE_EQ(label->y, 274);
    EXPECT_DOUBLE_EQ(label->fill.g, 1);
    EXPECT_DOUBLE_EQ(label->fill.r + label->fill.b, 0);
    // Once a digit is taken the pulse passes from the ten digits to the cart key. A stopped key
    // returns to its rest scale of 0.5 and does not stay at the size the pulse had reached.
    for (int d = 0; d <= 9; ++d) {
        auto key = shown(r.g, std::to_string(d));
        EXPECT_FALSE(game::isPulsing(r.g.rt.tweens, *key)) << d;
        EXPECT_DOUBLE_EQ(key->xScale, 0.5) << d;
    }
    EXPECT_TRUE(game::isPulsing(r.g.rt.tweens, *shown(r.g, "cart")));

    tapOn(r.g, "cart");
    EXPECT_FALSE(game::isPulsing(r.g.rt.tweens, *shown(r.g, "cart")));
    EXPECT_DOUBLE_EQ(shown(r.g, "cart")->xScale, 0.5);
    r.g.wait(500 + 2 * kStep);
    EXPECT_DOUBLE_EQ(view->xScale, 1);
    EXPECT_DOUBLE_EQ(view->x, 0);
    EXPECT_DOUBLE_EQ(view->y, 0);
    // The accepted cart key was the fifth ring, so these two make seven. Neither may zoom again or
    // add a second label.
    tapOn(r.g, "cart");
    r.key(5);
    EXPECT_EQ(dings.count, 7) << "late keys still ring";
    EXPECT_EQ(named(r.g, "price_label").size(), 1u);

    r.bag();
    EXPECT_TRUE(named(r.g, "price_label").empty()) << "the label goes once the item is bagged";
}

// Whatever the key's name is, the label shows it between "$" and ".00".
TEST(Register, ThePriceLabelShowsTheKeysName) {
    Register r("scene_free_register", "toys", Register::basket("toys", {"toy2"}));
    r.arrive();
    r.scan();
    // Held by pointer, because after the new name a search for "4" would no longer find it.
    auto key = shown(r.g, "4");
    key->name = "12";
    tapOn(r.g, key);
    auto* label = dynamic_cast<platform::Text*>(shown(r.g, "price_label").get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "$12.00");
}

TEST(Register, TheTotalKeyCountsOnlyOnceEverythingIsBagged) {
    Register r("scene_register", "fruits", Register::supermarket({"fruit1", "fruit2"}));
    EventCounter totals(r.g.rt.bus, "total_sound");
    // One of two items is bagged, so the total key rings but is not yet armed.
    r.ringUp();
    tapOn(r.g, "total");
    EXPECT_EQ(totals.count, 1);
    r.g.wait(1000);
    EXPECT_TRUE(r.payment->params.empty()) << "an item is still to come";
    EXPECT_FALSE(game::isPulsing(r.g.rt.tweens, *shown(r.g, "total")));

    r.ringUp();
    EXPECT_TRUE(game::isPulsing(r.g.rt.tweens, *shown(r.g, "total")));
    // The three taps fall within the 300 ms before the sale closes. With the early one above that
    // makes four rings, yet payment is entered once.
    tapOn(r.g, "total");
    r.g.wait(100);
    tapOn(r.g, "total");
    r.g.wait(100);
    tapOn(r.g, "total");
    EXPECT_EQ(totals.count, 4) << "every tap rings";
    r.g.wait(1000);
    EXPECT_EQ(r.payment->params.size(), 1u) << "the sale closes once";
}

TEST(Register, AnEmptyListArmsTheTotalKeyAtOnce) {
    for (const std::string scene : {"scene_register", "scene_free_register"}) {
        // No "products" entry is given at all, which has to work like an empty list. There is no
        // ride to wait for, so the total key is tapped straight away.
        Register r(scene, scene == "scene_register" ? "meat" : "grocery", platform::Fields());
        EXPECT_TRUE(named(r.g, "bagged_item").empty()) << scene;
        tapOn(r.g, "total");
        r.g.wait(300 + 2 * kStep);
        EXPECT_EQ(r.payment->params.size(), 1u) << scene;
    }
}

// The supermarket's total key grows to 0.7 before it pulses; the others
// pulse from the size the layout gives theirs. The layouts all give 0.7, so
// the key is set to another size before the last item is bagged.
TEST(Register, TheTotalKeyPulsesFromItsRestScale) {
    struct Case {
        std::string scene, gameType;
        platform::Fields products;
        double rest;
    };
    // The pulse shrinks by 0.15 from the rest scale: the supermarket's key goes between 0.7 and
    // 0.55, the other between 0.6 and 0.45.
    std::vector<Case> cases = {{"scene_register", "stock", Register::supermarket({"supply3"}), 0.7},
                               {"scene_free_register", "quick", Register::basket("quick", {"quick4"}), 0.6}};
    for (auto& c : cases) {
        Register r(c.scene, c.gameType, c.products);
        auto total = shown(r.g, "total");
        // With the layout's own 0.7 both registers would give the same range, and the difference
        // could not be seen.
        total->xScale = total->yScale = 0.6;
        r.ringUp();
        auto [lo, hi] = r.scaleRange("total");
        EXPECT_NEAR(hi, c.rest, 1e-6) << c.scene;
        EXPECT_NEAR(lo, c.rest - 0.15, 1e-6) << c.scene;
    }
}

TEST(Register, HomeDuringTheZoomLeavesWithoutSavingAndLeavesNothingBehind) {
    Register r("scene_free_register", "cosmetic", Register::basket("cosmetic", {"cosmetic1", "cosmetic2"}));
    // Read before anything is rung up and compared as a whole after leaving.
    auto saved = r.g.rt.files.read("userShopData.json", platform::Folder::Documents);
    EventCounter clicks(r.g.rt.bus, "button_sound");
    r.arrive();
    r.dragItemTo(700, 0.7 * H);
    // 300 ms to the scan spot and 200 ms into the 500 ms zoom, so an animation is running when the
    // home button is tapped.
    r.g.wait(300 + 200);
    tapOn(r.g, "button_home");
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(r.g.scene(), "scene_menu");
    // Outlasts the rest of the zoom and anything meant to follow it, so a step left running would
    // have acted by now.
    r.g.wait(1000);
    EXPECT_EQ(r.g.rt.files.read("userShopData.json", platform::Folder::Documents), saved);
    EXPECT_EQ(r.g.rt.tweens.countTag("regs"), 0u);
    EXPECT_EQ(r.g.rt.tweens.countTag("point"), 0u);
    // A listener still on the bus would answer the keys of the next register as well.
    for (const char* event : {"numHit", "cartHit", "totalHit"}) EXPECT_EQ(r.g.rt.bus.count(event), 0u) << event;
    EXPECT_TRUE(named(r.g, "bagged_item").empty());
    EXPECT_TRUE(named(r.g, "pointing_hand").empty());
    EXPECT_TRUE(r.payment->params.empty());
}

}  // namespace

// The weight label on a bagged item leaves most of the product to be seen:
// it is drawn over at most a third of the product's picture, for every
// product of the supermarket's departments.
TEST(Register, TheWeightLabelCoversAtMostAThirdOfTheProduct) {
    // The department's name and the prefix of its products can differ, as with stock and supply,
    // so both are listed.
    const std::vector<std::pair<std::string, std::string>> departments = {
        {"fruits", "fruit"}, {"candy", "candy"}, {"meat", "meat"}, {"bread", "bread"}, {"stock", "supply"}};
    for (const auto& [gameType, prefix] : departments) {
        for (const auto& name : numbered(prefix, 24)) {
            SCOPED_TRACE(name);
            // A new register for each product, 24 in each of the five departments, so no item is
            // measured with another one on the screen.
            Register r("scene_register", gameType, Register::supermarket({name}));
            auto item = std::static_pointer_cast<platform::Group>(r.item());
            // Fixes the make-up of the item before its parts are taken by index: the product is at
            // 0 and the weight label at 2.
            ASSERT_EQ(item->children().size(), 3u);
            coverage::Scene scene(r.g.rt.stage, PLAYSHOP_RESOURCES_DIR);
            // The part of the product's picture that lies under the label, from 0 to 1.
            double share = scene.shareUnder(*item->children()[0], *item->children()[2]);
            EXPECT_LE(share, 1.0 / 3.0);
            // Setting this environment variable prints the measured share of each product, which
            // helps when a label or a picture is changed.
            if (getenv("PLAYSHOP_PRINT_SHARES")) printf("share %s %.3f\n", name.c_str(), share);
        }
    }
}
