// Shelves of every store: the restocking slots, the shopping spawners and the
// product pictures they name, and the pan geometry the screens assume.
#include "content_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using content::H;
using content::W;
using nlohmann::json;

// The path climbs from this source file through content and tests to the folder above them, so the
// source tree must be present when the test runs. A missing file gives null and a parse error
// gives a discarded value instead of an exception; neither is an object, which is what callers
// check.
json catalogue() {
    auto path = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                "content" / "catalogue.json";
    std::ifstream in(path);
    return in ? json::parse(in, nullptr, false) : json(nullptr);
}

// The catalogue is parsed once, on the first call, and shared by later calls. The result is a copy
// of the store's entry, or null when the key is unknown or the catalogue could not be read, so
// callers assert that it is an object before using it.
json store(const std::string& key) {
    static const json doc = catalogue();
    if (doc.is_object())
        for (const auto& s : doc["stores"])
            if (s["key"] == key) return s;
    return nullptr;
}

// The order is both x edges, then both y edges. The functions below fill it by position, so
// swapping fields would mix the axes without a compile error.
struct Box {
    double xMin, xMax, yMin, yMax;
};

// The descriptor's position is its centre. The result is in the layer's own coordinates, and
// callers add the pan offset to x themselves.
Box box(const json& d) {
    auto [x, y] = content::position(d);
    double w = d.value("width", 0.0), h = d.value("height", 0.0);
    return {x - w / 2, x + w / 2, y - h / 2, y + h / 2};
}

// Panning moves the shelf layer sideways only, so layerX is added to x and never to y. With a
// layer at -0.88 W, a box starting at 0.95 W shows up at 0.07 W. Touching the edge of the view
// still counts as inside.
bool insideView(const Box& b, double layerX) {
    return b.xMin + layerX >= 0 && b.xMax + layerX <= W && b.yMin >= 0 && b.yMax <= H;
}

bool isPng(const std::string& file) { return content::pngSize(content::resources() / file).has_value(); }

// The picture that stands for product n of a store in lists, carts and on shelves.
std::string productImage(const std::string& folder, const std::string& prefix, int n,
                         const std::string& suffix) {
    // Folder fruits, prefix fruit, number 3 and suffix "_1" give
    // assets/images/fruits/fruit3_1.png; an empty suffix gives names such as candy3.png. The tests
    // compare layout filenames with this string exactly.
    return "assets/images/" + folder + "/" + prefix + std::to_string(n) + suffix + ".png";
}

// A type outside this set fails expectWellFormed, so a new kind of display object has to be added
// here before a shelf layout may use it.
const std::set<std::string> kKinds = {"image", "text", "rect", "input_net", "input_net_image",
                                      "one_state_button", "two_state_button", "toggle_button",
                                      "animation", "draggable", "draggable_spawner",
                                      "rect_spawner", "hitbox_object"};

// Returns void because gtest's ASSERT macros need that. A failed ASSERT leaves only this helper,
// and the calling test carries on with its next line.
void expectWellFormed(const json& layout, const std::string& name) {
    ASSERT_TRUE(layout.is_object() && layout.contains("display_objects")) << name;
    for (const auto& d : layout["display_objects"]) {
        EXPECT_TRUE(kKinds.count(d.value("type", ""))) << name << ": " << d.dump();
        if (d.contains("filename")) {
            EXPECT_TRUE(isPng(d["filename"])) << name << ": " << d["filename"];
        }
    }
}

// ---- restocking -------------------------------------------------------------

struct RestockCase {
    // The key names the layouts and the slots, while folder, prefix and suffix name the pictures.
    // The two can differ: slot stock3 shows supply3.png.
    std::string key, folder, prefix, suffix;
    // When true, each product also needs a second picture ending in "_2".
    bool problems;
    int first, second;        // product counts of the two shelves
    double startX, panX;      // shelf-layer x at the start and after the pan
};

// Products are numbered straight through both shelves: for quick, 1 to 16 are on the first and 17
// to 36 on the second. Quick is also the one store here whose layer is already shifted at the
// start.
const std::vector<RestockCase> kRestock = {
    {"fruits", "fruits", "fruit", "_1", true, 12, 12, 0, -0.88 * W},
    {"candy", "candy", "candy", "", true, 12, 12, 0, -0.88 * W},
    {"meat", "meat", "meat", "", true, 12, 12, 0, -0.88 * W},
    {"bread", "bread", "bread", "", true, 12, 12, 0, -0.88 * W},
    {"stock", "stock", "supply", "", false, 12, 12, 0, -0.88 * W},
    {"quick", "quick", "quick", "", true, 16, 20, -0.1 * W, -0.97 * W},
};

// gtest finds this through the type's namespace and prints the key in failure messages instead of
// the raw bytes of the struct.
void PrintTo(const RestockCase& c, std::ostream* os) { *os << c.key; }

class ShelvesRestock : public ::testing::TestWithParam<RestockCase> {};

TEST_P(ShelvesRestock, ArtLayoutShowsItsPictures) {
    const auto& c = GetParam();
    auto art = content::loadLayout("gameplay/restock_" + c.key);
    expectWellFormed(art, c.key);
    EXPECT_FALSE(art["display_objects"].empty());
}

TEST_P(ShelvesRestock, SlotsSitOnTheShelvesTheScreenShows) {
    const auto& c = GetParam();
    auto slots = content::loadLayout("gameplay/restock_problems_" + c.key);
    expectWellFormed(slots, c.key);
    for (int n = 1; n <= c.first + c.second; ++n) {
        std::string name = c.key + std::to_string(n);
        auto all = content::findAll(slots, name);
        // This must stop the test, because the next line takes the first match; it also rules out
        // two slots with the same name.
        ASSERT_EQ(all.size(), 1u) << name;
        const auto& d = all[0];
        EXPECT_EQ(d["type"], "image") << name;
        EXPECT_EQ(d["filename"], productImage(c.folder, c.prefix, n, c.suffix)) << name;
        ASSERT_GT(d.value("width", 0.0), 0) << name;
        ASSERT_GT(d.value("height", 0.0), 0) << name;
        if (c.problems) {
            EXPECT_TRUE(isPng(productImage(c.folder, c.prefix, n, "_2"))) << name;
        }
        Box b = box(d);
        // A grabbed problem item is thrown away once it is dragged below y = 418.
        EXPECT_LT(b.yMax, 418) << name;
        bool first = n <= c.first;
        // Each slot is judged at the pan position where its shelf is on screen: fruits12 with the
        // layer at 0, fruits13 with it at -0.88 W. The shop girl check below uses the same offset,
        // and its 157 is half her width of 314.
        double viewX = first ? c.startX : c.panX;
        EXPECT_TRUE(insideView(b, viewX)) << name;
        // Clear of the shop girl standing at the left (314 wide at 0.1 W).
        EXPECT_GT(b.xMin + viewX, 0.1 * W + 157) << name;
        if (!first) {
            // The whole slot must start beyond the right edge of the view. For quick, whose layer
            // starts at -0.1 W, that means a layer x above 1.1 W.
            EXPECT_GT(b.xMin + c.startX, W) << name << " is within reach before the pan";
        }
    }
}

// The key becomes part of the test name, so it must be unique within the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, ShelvesRestock, ::testing::ValuesIn(kRestock),
                         [](const auto& info) { return info.param.key; });

// ---- shopping ---------------------------------------------------------------

struct ShopCase {
    std::string folder;       // layout folder: gameplay or freeshop
    std::string key, imageFolder, prefix, suffix;
    double startX, panX;
    // Must match the scale the cart uses, as ProductsFitTheCart multiplies the picture's width by
    // it.
    double cartScale;         // scale of a product once it is in the cart
};

// How many products are on each shelf is not listed here; it comes from the catalogue's halves.
// Each key must therefore exist there as well, or the tests of that store stop at once.
const std::vector<ShopCase> kShop = {
    {"gameplay", "fruits", "fruits", "fruit", "_1", 0, -0.88 * W, 1},
    {"gameplay", "candy", "candy", "candy", "", 0, -0.88 * W, 0.5},
    {"gameplay", "meat", "meat", "meat", "", 0, -0.88 * W, 0.5},
    {"gameplay", "bread", "bread", "bread", "", 0, -0.88 * W, 0.5},
    {"gameplay", "stock", "stock", "supply", "", 0, -0.88 * W, 0.5},
    {"freeshop", "pharmacy", "pharmacy", "pharmacy", "", 0, -0.9 * W, 0.5},
    {"freeshop", "cosmetic", "cosmetic", "cosmetic", "", 0, -0.9 * W, 0.5},
    {"freeshop", "toys", "toys", "toy", "", -0.1 * W, -0.9 * W, 0.5},
    {"freeshop", "grocery", "grocery", "grocery", "", -0.05 * W, -0.9 * W, 0.5},
    {"freeshop", "personal", "personal", "personal", "", 0, -0.9 * W, 0.5},
    {"freeshop", "quick", "quick", "quick", "", 0, -0.9 * W, 0.5},
};

void PrintTo(const ShopCase& c, std::ostream* os) { *os << c.folder << "/" << c.key; }

class ShelvesShopping : public ::testing::TestWithParam<ShopCase> {};

// An explicit product field wins over the object's name, so a spawner may be named freely as long
// as it says what it gives.
std::string productOf(const json& d) { return d.contains("product") ? d["product"] : d["name"]; }

TEST_P(ShelvesShopping, SpawnersGiveEveryProductOnce) {
    const auto& c = GetParam();
    auto s = store(c.key);
    ASSERT_TRUE(s.is_object()) << c.key;
    const int first = s["halves"][0], second = s["halves"][1];
    if (c.folder == "gameplay") {
        EXPECT_EQ(first, 12);
        EXPECT_EQ(second, 12);
    } else if (c.key == "quick") {
        // For quick only the total is fixed, so products may move between its two shelves without
        // breaking this test.
        EXPECT_EQ(first + second, 36);
    } else {
        EXPECT_GE(first + second, 12);
        EXPECT_LE(first + second, 16);
    }
    auto art = content::loadLayout(c.folder + "/shopping_" + c.key);
    auto spawners = content::loadLayout(c.folder + "/shopping_problems_" + c.key);
    expectWellFormed(art, c.key);
    expectWellFormed(spawners, c.key);

    std::map<std::string, json> byProduct;
    // A spawner may stand in either the art or the problems layout, so both are searched and a
    // product offered by both is reported as a duplicate.
    for (const auto& layout : {art, spawners})
        for (const auto& d : layout["display_objects"])
            if (d["type"] == "rect_spawner") {
                EXPECT_TRUE(byProduct.emplace(productOf(d), d).second) << "twice: " << productOf(d);
            }
    std::set<std::string> expected, got;
    for (int n = 1; n <= first + second; ++n) expected.insert(c.prefix + std::to_string(n));
    for (const auto& [name, d] : byProduct) got.insert(name);
    // Comparing whole sets catches a missing product and an unknown one alike, and the failure
    // prints both lists.
    EXPECT_EQ(got, expected);

    for (int n = 1; n <= first + second; ++n) {
        std::string name = c.prefix + std::to_string(n);
        // A missing product was already reported by the set comparison. Skipping it also keeps the
        // [] below from inserting a null entry, which would then join the overlap check as an
        // empty box.
        if (!byProduct.count(name)) continue;
        const auto& d = byProduct[name];
        EXPECT_EQ(d["filename"], productImage(c.imageFolder, c.prefix, n, c.suffix)) << name;
        Box b = box(d);
        ASSERT_GT(b.xMax - b.xMin, 0) << name;
        ASSERT_GT(b.yMax - b.yMin, 0) << name;
        // Above the cart's drop line, so a fresh copy is never dropped at once.
        EXPECT_LT(b.yMax, 512) << name;
        bool onFirst = n <= first;
        // As with the restocking slots, a product is checked at the pan position that shows its
        // shelf, and second-shelf products must also lie wholly to the right of the view before
        // the pan.
        double viewX = onFirst ? c.startX : c.panX;
        EXPECT_TRUE(insideView(b, viewX)) << name;
        // Clear of the customer and the cart at the left.
        EXPECT_GT(b.xMin + viewX, 445) << name;
        if (!onFirst) {
            EXPECT_GT(b.xMin + c.startX, W) << name << " is within reach before the pan";
        }
        // The product is drawn on the shelf right under its spawner.
        bool drawn = false;
        // The same picture may appear more than once in the art, so one copy whose centre is
        // within half a unit of the spawner's on both axes is enough.
        for (const auto& a : art["display_objects"])
            if (a["type"] == "image" && a.value("filename", "") == d["filename"]) {
                auto [ax, ay] = content::position(a);
                auto [sx, sy] = content::position(d);
                drawn = drawn || (std::abs(ax - sx) < 0.5 && std::abs(ay - sy) < 0.5);
            }
        EXPECT_TRUE(drawn) << name << " has no picture under its spawner";
    }
    // One touch picks one product: the spawners do not overlap.
    std::vector<Box> boxes;
    // The map is sorted by text, so the indexes in a failure message follow that order and not the
    // product numbers: fruit10 comes before fruit2.
    for (const auto& [name, d] : byProduct) boxes.push_back(box(d));
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box &a = boxes[i], &b = boxes[j];
            // Being separated on one axis is enough, and boxes that share an edge count as apart.
            bool apart = a.xMax <= b.xMin || b.xMax <= a.xMin || a.yMax <= b.yMin || b.yMax <= a.yMin;
            EXPECT_TRUE(apart) << "spawners " << i << " and " << j << " overlap";
        }
}

TEST_P(ShelvesShopping, ProductsFitTheCart) {
    const auto& c = GetParam();
    auto s = store(c.key);
    ASSERT_TRUE(s.is_object());
    int count = int(s["halves"][0]) + int(s["halves"][1]);
    for (int n = 1; n <= count; ++n) {
        auto size = content::pngSize(content::resources() / productImage(c.imageFolder, c.prefix, n, c.suffix));
        ASSERT_TRUE(size) << c.key << n;
        // Products must be square, which is why checking the width alone below also covers the
        // height.
        EXPECT_EQ(size->first, size->second) << c.key << n;
        // In the cart a product is shown at a fixed scale: it must come out
        // about as big as the cart's basket allows.
        double inCart = size->first * c.cartScale;
        // At scale 0.5 this allows pictures 140 to 240 pixels wide, and at scale 1, which fruits
        // uses, 70 to 120.
        EXPECT_GE(inCart, 70) << c.key << n;
        EXPECT_LE(inCart, 120) << c.key << n;
    }
}

// The ui buttons laid over the shelves swallow touches: no spawner may lie
// under a button that is shown. The shopping screens of the supermarket hide
// both pan arrows; the aisles show pan_left at the start and pan_right after.
TEST_P(ShelvesShopping, SpawnersStayClearOfTheButtons) {
    const auto& c = GetParam();
    auto ui = content::loadLayout("gameplay/ui");
    if (ui.is_null()) GTEST_SKIP() << "gameplay/ui is not generated in this build";
    auto s = store(c.key);
    ASSERT_TRUE(s.is_object());
    const int first = s["halves"][0];
    auto spawners = content::loadLayout(c.folder + "/shopping_problems_" + c.key);
    ASSERT_TRUE(spawners.is_object());
    for (const auto& d : spawners["display_objects"]) {
        std::string name = productOf(d);
        // The product number is whatever follows the prefix: "toy14" without "toy" gives 14. A
        // product name without a number there makes stoi throw, which fails the test.
        bool onFirst = std::stoi(name.substr(c.prefix.size())) <= first;
        double viewX = onFirst ? c.startX : c.panX;
        Box b = box(d);
        for (const auto& button : ui["display_objects"]) {
            std::string bn = button.value("name", "");
            // An arrow is skipped when it is hidden while this product's shelf is in view. For an
            // aisle product on the first shelf pan_left is checked and pan_right skipped; on the
            // second shelf it is the other way round.
            if (bn == "pan_left" && (c.folder == "gameplay" || !onFirst)) continue;
            if (bn == "pan_right" && (c.folder == "gameplay" || onFirst)) continue;
            // The buttons are fixed to the screen while the shelves move, so only the spawner's
            // box is shifted by viewX.
            Box u = box(button);
            bool apart = b.xMax + viewX <= u.xMin || u.xMax <= b.xMin + viewX || b.yMax <= u.yMin ||
                         u.yMax <= b.yMin;
            EXPECT_TRUE(apart) << name << " lies under " << bn;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, ShelvesShopping, ::testing::ValuesIn(kShop),
                         [](const auto& info) { return info.param.key; });

// ---- catalogue ----------------------------------------------------------------

TEST(ShelvesCatalogue, NoTwoProductsOfAStoreLookAlike) {
    auto doc = catalogue();
    ASSERT_TRUE(doc.is_object());
    // One entry for each row of kShop; adding a store means updating both the table and this
    // count.
    ASSERT_EQ(doc["stores"].size(), 11u);
    for (const auto& s : doc["stores"]) {
        // Both sets start empty for each store, so two different stores may share a look or even
        // an identical picture.
        std::set<std::pair<std::string, std::string>> looks;
        std::set<std::string> files;
        for (const auto& p : s["products"]) {
            EXPECT_TRUE(looks.emplace(p["emoji"], p["look"]).second)
                << s["key"] << ": " << p["name"] << " looks like another product";
            // Same emoji and look would also give byte-identical pictures.
            std::string file = productImage(s["folder"], s["prefix"], p["n"], s["fileSuffix"]);
            // The file's full contents serve as the set key, read in binary mode so that no byte
            // is translated. A file that cannot be opened gives an empty string, which is reported
            // before the duplicate check.
            std::ifstream in(content::resources() / file, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), {});
            EXPECT_FALSE(bytes.empty()) << file;
            EXPECT_TRUE(files.insert(bytes).second) << file << " duplicates another picture";
        }
    }
}

TEST(ShelvesCatalogue, ShelfArtIsDrawnAtItsOwnSize) {
    for (const auto& c : kShop) {
        auto art = content::loadLayout(c.folder + "/shopping_" + c.key);
        auto bg = content::find(art, "shelves");
        ASSERT_TRUE(bg.is_object()) << c.key;
        auto size = content::pngSize(content::resources() / bg["filename"].get<std::string>());
        ASSERT_TRUE(size) << c.key;
        // Equal sizes mean the background is drawn without scaling, so one picture pixel covers
        // one layout unit.
        EXPECT_EQ(size->first, bg.value("width", 0.0)) << c.key;
        EXPECT_EQ(size->second, bg.value("height", 0.0)) << c.key;
        // It covers the whole view at both ends of the pan.
        Box b = box(bg);
        // Covering the view at both ends also covers the positions between them. With the layer
        // going from 0 to -0.88 W, the picture must start at 0 or earlier and reach at least 1.88
        // W.
        for (double x : {c.startX, c.panX}) {
            EXPECT_LE(b.xMin + x, 0) << c.key;
            EXPECT_GE(b.xMax + x, W) << c.key;
        }
        EXPECT_LE(b.yMin, 0);
        EXPECT_GE(b.yMax, H);
    }
}

}  // namespace
