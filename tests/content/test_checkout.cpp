// Checks of the weighing, register and card-payment layouts: the objects the
// screens look up, the pictures they name, and the geometry that the screens'
// fixed numbers assume.
#include "content_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using namespace content;
using nlohmann::json;

namespace {

const std::vector<std::string> kRegisters = {"fruits", "candy", "meat", "bread", "stock", "pharmacy",
                                             "cosmetic", "toys", "grocery", "personal", "quick"};
const std::vector<std::string> kWeighing = {"fruits", "candy", "meat", "bread"};

struct Box {
    double l, t, r, b;
    bool contains(double x, double y) const { return x >= l && x <= r && y >= t && y <= b; }
    bool inside(const Box& o) const { return l >= o.l && r <= o.r && t >= o.t && b <= o.b; }
    bool overlaps(const Box& o, double gap) const {
        return l < o.r + gap && o.l < r + gap && t < o.b + gap && o.t < b + gap;
    }
};

double scaleOf(const json& d) { return d.value("xScale", 1.0); }

// The box a descriptor covers on the canvas, with its scale applied.
Box box(const json& d, double extraScale = 1) {
    auto [x, y] = position(d);
    double s = scaleOf(d) * extraScale;
    double w = d.value("width", 0.0) * s / 2, h = d.value("height", 0.0) * s / 2;
    return {x - w, y - h, x + w, y + h};
}

int indexOf(const json& layout, const std::string& name) {
    const auto& objs = layout["display_objects"];
    for (size_t i = 0; i < objs.size(); ++i)
        if (objs[i].value("name", "") == name) return int(i);
    return -1;
}

// Every picture file a descriptor names, with the size it is drawn at on the canvas.
struct Picture {
    std::string file;
    double w, h;
};

std::vector<Picture> pictures(const json& d, double extraScale = 1) {
    double s = scaleOf(d) * extraScale;
    double w = d.value("width", 0.0) * s, h = d.value("height", 0.0) * s;
    std::string type = d.value("type", "");
    std::vector<Picture> out;
    if (type == "animation") {
        for (int i = 1; i <= d.value("frames", 0); ++i)
            out.push_back({d.value("filename", "") + std::to_string(i) + ".png", w, h});
    } else if (type == "two_state_button") {
        out.push_back({d.value("untouchedFile", ""), w, h});
        out.push_back({d.value("touchedFile", ""), w, h});
    } else if (d.contains("filename")) {
        out.push_back({d.value("filename", ""), w, h});
    }
    return out;
}

// The picture exists, decodes as PNG and is drawn at its own size or a whole
// multiple of it, the same in both directions.
void expectCrisp(const Picture& p) {
    SCOPED_TRACE(p.file);
    auto size = pngSize(resources() / p.file);
    ASSERT_TRUE(size.has_value()) << "missing or not a PNG";
    ASSERT_GT(p.w, 0);
    ASSERT_GT(p.h, 0);
    double kx = size->first / p.w, ky = size->second / p.h;
    EXPECT_NEAR(kx, std::round(kx), 0.02) << size->first << " px for " << p.w << " units";
    EXPECT_NEAR(ky, std::round(ky), 0.02) << size->second << " px for " << p.h << " units";
    EXPECT_GE(std::round(kx), 1);
    EXPECT_EQ(std::round(kx), std::round(ky));
}

void expectHomeButton(const json& layout) {
    auto homes = withEvent(layout, "home_hit");
    ASSERT_EQ(homes.size(), 1u);
    EXPECT_EQ(homes[0]["type"], "one_state_button");
    Box b = box(homes[0]);
    EXPECT_TRUE(b.inside({0, 0, W, H}));
    EXPECT_GE(b.r - b.l, 80) << "too small for a child's finger";
}

// The belt runs in from the left edge under the resting bag (bag bottom at 0.7 H + 106).
void expectBelt(const json& layout) {
    json belt = find(layout, "belt");
    ASSERT_TRUE(belt.is_object());
    EXPECT_EQ(belt["type"], "animation");
    EXPECT_GE(belt.value("frames", 0), 2);
    EXPECT_EQ(belt.value("loop_count", 0), -1) << "the belt runs until the screen stops it";
    EXPECT_GT(belt.value("delay", 0.0), 0);
    Box b = box(belt);
    EXPECT_LE(b.l, 0);
    EXPECT_GE(b.r, 0.3 * W + 90.5);
    EXPECT_TRUE(b.contains(0.3 * W, 0.7 * H + 106));
}

}  // namespace

TEST(CheckoutRegister, KeysDisplayAndButtons) {
    for (const auto& store : kRegisters) {
        SCOPED_TRACE(store);
        json layout = loadLayout("gameplay/register_" + store);
        ASSERT_TRUE(layout.is_object() && layout.contains("display_objects"));
        expectBelt(layout);
        expectHomeButton(layout);

        EXPECT_EQ(withEvent(layout, "numHit").size(), 10u);
        for (int d = 0; d <= 9; ++d) {
            auto keys = findAll(layout, std::to_string(d));
            ASSERT_EQ(keys.size(), 1u) << "key " << d;
            EXPECT_EQ(keys[0]["dispatch"], "numHit");
            EXPECT_EQ(keys[0]["type"], "two_state_button");
            EXPECT_DOUBLE_EQ(keys[0].value("xScale", 0.0), 0.5);
            EXPECT_DOUBLE_EQ(keys[0].value("yScale", 0.0), 0.5);
        }
        struct Side {
            const char* name;
            const char* event;
            double scale;
        };
        for (const Side& s : {Side{"cart", "cartHit", 0.5}, Side{"total", "totalHit", 0.7}}) {
            auto keys = findAll(layout, s.name);
            ASSERT_EQ(keys.size(), 1u) << s.name;
            EXPECT_EQ(keys[0]["dispatch"], s.event);
            EXPECT_EQ(withEvent(layout, s.event).size(), 1u);
            EXPECT_DOUBLE_EQ(keys[0].value("xScale", 0.0), s.scale);
            EXPECT_DOUBLE_EQ(keys[0].value("yScale", 0.0), s.scale);
        }
        json display = find(layout, "display");
        ASSERT_TRUE(display.is_object());
        EXPECT_EQ(display["type"], "image");
    }
}

// Zoomed in, the canvas rectangle (500, 125) to (1210, 605) fills the screen:
// the keys, the display and the scanned item must all be in it, and the price
// label is drawn at (954, 274) on the display.
TEST(CheckoutRegister, KeypadAndDisplayLieInTheZoomedRectangle) {
    const Box zoom{500, 125, 1210, 605};
    std::vector<std::string> keyNames = {"cart", "total"};
    for (int d = 0; d <= 9; ++d) keyNames.push_back(std::to_string(d));
    for (const auto& store : kRegisters) {
        SCOPED_TRACE(store);
        json layout = loadLayout("gameplay/register_" + store);
        std::vector<Box> keys;
        for (const auto& name : keyNames) {
            SCOPED_TRACE(name);
            json k = find(layout, name);
            ASSERT_TRUE(k.is_object());
            Box b = box(k);
            EXPECT_TRUE(b.inside(zoom));
            // Big enough to hit when zoomed (x 1.6) even at the bottom of a pulse.
            EXPECT_GE((b.r - b.l) * 1.6 * 0.7, 60);
            keys.push_back(b);
        }
        for (size_t i = 0; i < keys.size(); ++i)
            for (size_t j = i + 1; j < keys.size(); ++j)
                EXPECT_FALSE(keys[i].overlaps(keys[j], 6)) << keyNames[i] << " and " << keyNames[j];

        json display = find(layout, "display");
        auto [dx, dy] = position(display);
        EXPECT_NEAR(dx, 954, 1);
        EXPECT_NEAR(dy, 274, 1);
        Box db = box(display);
        EXPECT_TRUE(db.inside(zoom));
        EXPECT_GE(db.r - db.l, 160) << "room for $9.00 at size 36";
        EXPECT_GE(db.b - db.t, 56);
        for (const auto& k : keys) EXPECT_FALSE(k.overlaps(db, 0));

        // The item waits on the scanner at (627, 490), in view while zoomed.
        json scanner = find(layout, "scanner");
        ASSERT_TRUE(scanner.is_object());
        Box sb = box(scanner);
        EXPECT_GT(position(scanner).first, 590) << "right of the scan line";
        EXPECT_TRUE(sb.contains(627, 490 + 106)) << "under the scanned bag";
        EXPECT_TRUE(Box({627 - 90.5, 490 - 106, 627 + 90.5, 490 + 106}).inside(zoom));
        for (const auto& k : keys) EXPECT_FALSE(k.overlaps({627 - 90.5, 384, 627 + 90.5, 596}, 0));

        // The room is wide enough for the zoomed view past the canvas edge.
        EXPECT_EQ(indexOf(layout, "background"), 0);
        EXPECT_TRUE(Box({0, 0, 1210, H}).inside(box(find(layout, "background"))));
    }
}

// An item dropping into the bag goes from (390, 266) down to (390, 600) just
// above the layout's second object: the first two stay behind it, and the
// third and later ones must hide it where it ends.
TEST(CheckoutRegister, BagOpensNearItsMouthAndHidesTheDroppedItem) {
    for (const auto& store : kRegisters) {
        SCOPED_TRACE(store);
        json layout = loadLayout("gameplay/register_" + store);
        const auto& objs = layout["display_objects"];
        ASSERT_GE(objs.size(), 3u);
        EXPECT_EQ(indexOf(layout, "bag_back"), 1);
        EXPECT_TRUE(box(objs[1]).contains(390, 266)) << "the open bag behind the dropping item";
        int front = indexOf(layout, "bag_front");
        ASSERT_GE(front, 2);
        Box fb = box(objs[size_t(front)]);
        EXPECT_NEAR(fb.t, 266, 20) << "the bag's rim";
        EXPECT_LE(fb.l, 390 - 90.5);
        EXPECT_GE(fb.r, 390 + 90.5);
        // Sample the dropped item's final box: each point lies under a later object.
        for (double x = 390 - 90; x <= 390 + 90; x += 15)
            for (double y = 600 - 106; y <= 600 + 106; y += 15) {
                bool covered = false;
                for (size_t i = 2; i < objs.size() && !covered; ++i)
                    covered = objs[i].value("type", "") != "text" && box(objs[i]).contains(x, y);
                EXPECT_TRUE(covered) << "(" << x << ", " << y << ") shows through";
            }
    }
}

TEST(CheckoutWeighing, BeltPrinterAndScale) {
    for (const auto& dept : kWeighing) {
        SCOPED_TRACE(dept);
        json layout = loadLayout("gameplay/weight_" + dept);
        ASSERT_TRUE(layout.is_object() && layout.contains("display_objects"));
        expectBelt(layout);
        expectHomeButton(layout);

        // The label comes out of the printer at (570, 510).
        json printer = find(layout, "printer");
        ASSERT_TRUE(printer.is_object());
        EXPECT_TRUE(box(printer).contains(570, 510));
        EXPECT_TRUE(box(printer).contains(570 - 69.3, 510 - 27.9));
        EXPECT_TRUE(box(printer).contains(570 + 69.3, 510 - 27.9));

        // The bag lands on the scale at (832, 474), right of the drop line at
        // x = 680; the three buttons stand on the scale's head.
        json scale = find(layout, "scale");
        ASSERT_TRUE(scale.is_object());
        Box sb = box(scale);
        EXPECT_TRUE(sb.contains(832, 474 + 106)) << "the plate under the bag";
        EXPECT_GT(sb.l, 0.3 * W + 90.5) << "clear of the bag on the belt";
        EXPECT_GT(position(scale).first, 680);
        for (double fx : {0.63, 0.73, 0.835}) {
            EXPECT_TRUE(sb.contains(fx * W - 41, 0.38 * H - 40.5));
            EXPECT_TRUE(sb.contains(fx * W + 41, 0.38 * H + 40.5));
        }
        EXPECT_LT(sb.r, 0.9 * W) << "the hint stands beside the scale";
    }
}

// The pictures that the screens draw themselves, at the sizes they draw them.
TEST(CheckoutPictures, ScreenPiecesExistAtTheirSizes) {
    const std::vector<Picture> pieces = {
        {"assets/images/weight/bag.png", 181, 212},
        {"assets/images/weight/scale_button1.png", 82, 81},
        {"assets/images/weight/scale_button2.png", 82, 81},
        {"assets/images/weight/stamp1.png", 113, 84},
        {"assets/images/weight/stamp2.png", 154, 62},
        {"assets/images/weight/trashcan.png", 188, 301},
        {"assets/images/cc/HS_ArrowDown1.png", 230 * 0.5, 754 * 0.5},
    };
    for (const auto& p : pieces) {
        auto size = pngSize(resources() / p.file);
        ASSERT_TRUE(size.has_value()) << p.file;
        EXPECT_EQ(size->first % int(std::lround(p.w)), 0) << p.file;
        EXPECT_EQ(size->second % int(std::lround(p.h)), 0) << p.file;
    }
}

TEST(CheckoutPictures, EveryPictureALayoutNamesIsCrisp) {
    std::vector<std::string> layouts = {"gameplay/payment"};
    for (const auto& s : kRegisters) layouts.push_back("gameplay/register_" + s);
    for (const auto& d : kWeighing) layouts.push_back("gameplay/weight_" + d);
    const std::set<std::string> terminal = {"back", "cc", "machine"};
    for (const auto& name : layouts) {
        SCOPED_TRACE(name);
        json layout = loadLayout(name);
        ASSERT_TRUE(layout.is_object() && layout.contains("display_objects"));
        for (const auto& d : layout["display_objects"]) {
            // The payment screen shows the terminal's pieces at 0.75.
            double extra = name == "gameplay/payment" && terminal.count(d.value("name", "")) ? 0.75 : 1;
            auto pics = pictures(d, extra);
            if (d.value("type", "") != "text" && d.value("type", "") != "rect") {
                EXPECT_FALSE(pics.empty()) << d.value("name", "");
            }
            for (const auto& p : pics) expectCrisp(p);
        }
    }
}

TEST(CheckoutPayment, TerminalPiecesAndCard) {
    json layout = loadLayout("gameplay/payment");
    ASSERT_TRUE(layout.is_object() && layout.contains("display_objects"));
    expectHomeButton(layout);
    for (const char* name : {"back", "cc", "machine"}) {
        auto all = findAll(layout, name);
        ASSERT_EQ(all.size(), 1u) << name;
        EXPECT_EQ(all[0]["type"], "image") << name;
    }
    EXPECT_LT(indexOf(layout, "back"), indexOf(layout, "cc"));
    EXPECT_LT(indexOf(layout, "cc"), indexOf(layout, "machine"));

    // In the terminal's own units the card ends at x = 0.85 W. Resting there it
    // stays inside the pieces' box (so the terminal keeps its place) and its
    // lower end sits in the machine's slot.
    Box back = box(find(layout, "back")), machine = box(find(layout, "machine"));
    json cc = find(layout, "cc");
    cc["xPos"] = 0.85;
    Box card = box(cc);
    Box pieces{std::min(back.l, machine.l), std::min(back.t, machine.t), std::max(back.r, machine.r),
               std::max(back.b, machine.b)};
    EXPECT_TRUE(card.inside(pieces));
    EXPECT_TRUE(machine.contains((card.l + card.r) / 2, card.b));
    EXPECT_LT(machine.t, card.b);
    EXPECT_GT(machine.t, card.t) << "part of the card shows above the machine";

    json bg = find(layout, "background");
    ASSERT_TRUE(bg.is_object());
    EXPECT_EQ(indexOf(layout, "background"), 0);
    EXPECT_TRUE(Box({0, 0, W, H}).inside(box(bg)));
}
