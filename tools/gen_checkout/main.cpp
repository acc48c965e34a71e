// Draws the weighing counter, the registers and the card terminal, and writes
// the layouts that place them: gameplay/weight_<department>,
// gameplay/register_<store> and gameplay/payment.
//
// Usage: gen_checkout <resources dir> <content dir>
#include "checkout.h"

#include "layout_writer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

using namespace checkout;
using gen::Json;
using gen::Layout;

namespace {

// Parsing runs without exceptions: a missing file reads as empty input, and like malformed JSON it
// comes back discarded, so both end with the same message.
nlohmann::json readJson(const fs::path& path) {
    std::ifstream in(path);
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (!in || doc.is_discarded()) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return doc;
}

Color colour(const nlohmann::json& v) { return Color::hex(v.get<std::string>()); }

// The wall, stripe, counter, bag and flags are required, and at() throws when one is missing. The
// register colour, the sign and the shelf have fallbacks.
Theme readTheme(const std::string& key, const nlohmann::json& j) {
    Theme t;
    t.key = key;
    t.wall = colour(j.at("wall"));
    t.stripe = colour(j.at("stripe"));
    t.counter = colour(j.at("counter"));
    t.bag = colour(j.at("bag"));
    // Without a register colour of its own the theme uses the counter's, so the counter has to be
    // read first.
    t.register_ = j.contains("register") ? colour(j.at("register")) : t.counter;
    for (const auto& f : j.at("flags")) t.flags.push_back(colour(f));
    t.sign = j.value("sign", "");
    // The goods are looked up only when there is no shelf, so one of the two must be present.
    for (const auto& e : j.contains("shelf") ? j.at("shelf") : j.at("goods"))
        t.shelf.push_back(e.get<std::string>());
    return t;
}

// For pictures that all stores share; those of a single store go through themedPath.
std::string path(const std::string& file) { return kShared + file; }

// Returns the descriptor it was given, so a caller can go on adding fields.
Json& scaled(Json& d, double s) {
    d["xScale"] = s;
    d["yScale"] = s;
    return d;
}

// A key of the register's keypad: the platform push button with its pressed picture.
Json& key(Layout& l, const std::string& name, const std::string& picture, double x, double y,
          double w, double h, double scale, const std::string& event) {
    // Width and height are those before scaling: a digit key of 112 at scale 0.5 covers 56 units.
    Json& d = l.add("two_state_button", name, x, y);
    d["width"] = w;
    d["height"] = h;
    d["untouchedFile"] = path(picture + ".png");
    d["touchedFile"] = path(picture + "_down.png");
    d["dispatch"] = event;
    return scaled(d, scale);
}

// Layouts place objects by their centre, so the belt's edges give the centre (235, 610) and the
// size 510 by 150.
void belt(Layout& l) {
    l.animation("belt", path("belt"), kBeltFrames, 400, -1, (kBeltLeft + kBeltRight) / 2,
                (kBeltTop + kBeltBottom) / 2, kBeltRight - kBeltLeft, kBeltBottom - kBeltTop);
}

// Adds one piece per call, so the caller can put other objects between the wall and the counter.
// Any other name adds nothing.
void scenery(Layout& l, const Theme& t, const std::string& name) {
    if (name == "background") {
        // Centred on 608, the 1216 wide wall starts at x = 0, and its extra width lies beyond the
        // right edge of the canvas.
        l.image("background", themedPath(t, "wall.png"), kSceneW / 2, 384, kSceneW, 768);
    } else if (name == "counter") {
        // Reaches from y = 588 down to 768: the centre is at 678 and the height is 180.
        l.image("counter", themedPath(t, "counter.png"), kSceneW / 2, (kCounterTop + 768) / 2, kSceneW,
                768 - kCounterTop);
    }
}

void home(Layout& l) {
    l.oneStateButton("button_home", path("button_home.png"), kHomeX, kHomeY, kHomeSize, kHomeSize,
                     "home_hit");
}

// The register. Its first two objects (the room and the back of the bag) stay
// behind an item dropping into the bag; everything after them covers it.
void registerLayout(const fs::path& res, const Theme& t) {
    Layout l;
    scenery(l, t, "background");
    l.image("bag_back", themedPath(t, "bag_back.png"), kBagX, (kBagBackTop + kBagBackBottom) / 2,
            kBagBackW, kBagBackBottom - kBagBackTop);
    l.image("bag_front", themedPath(t, "bag_front.png"), kBagX, (kBagFrontTop + kBagFrontBottom) / 2,
            kBagFrontW, kBagFrontBottom - kBagFrontTop);
    scenery(l, t, "counter");
    l.image("shelf", themedPath(t, "shelf.png"), 642, 300, 250, 90);
    belt(l);
    l.image("scanner", path("scanner.png"), kScannerX, kScannerY, kScannerW, kScannerH);
    l.image("register", themedPath(t, "register.png"), (kRegLeft + kRegRight) / 2,
            (kRegTop + kRegBottom) / 2, kRegRight - kRegLeft, kRegBottom - kRegTop);
    l.image("display", path("display.png"), kDisplayX, kDisplayY, kDisplayW, kDisplayH);
    // Phone order: 1 2 3 on top, 0 alone in the middle of the bottom row.
    for (int d = 0; d <= 9; ++d) {
        // Key 8 falls in column 1 of row 2, at (918, 490), and 0 in column 1 of row 3, at (918,
        // 556).
        int col = d == 0 ? 1 : (d - 1) % 3, row = d == 0 ? 3 : (d - 1) / 3;
        key(l, std::to_string(d), "key_" + std::to_string(d), kKeyCols[col], kKeyRows[row], kKeyPx,
            kKeyPx, 0.5, "numHit");
    }
    // At half scale the key is 56 by 122 and centred between the first two digit rows. The total
    // key below comes to the same size on the canvas, centred between the last two.
    key(l, "cart", "key_cart", kSideKeyX, kCartKeyY, kSideKeyPxW, kSideKeyPxH, 0.5, "cartHit");
    // The total key rests at 0.7, so its picture (twice its size on the canvas)
    // is 1.4 times the descriptor's size.
    key(l, "total", "key_total", kSideKeyX, kTotalKeyY, kSideKeyPxW / (2 * kTotalScale),
        kSideKeyPxH / (2 * kTotalScale), kTotalScale, "totalHit");
    home(l);
    l.write(res, "gameplay/register_" + t.key);
}

// Belt, printer and scale stand edge to edge: the belt ends at x = 490, the printer covers 490 to
// 650 and the scale 650 to 1010.
void weightLayout(const fs::path& res, const Theme& t) {
    Layout l;
    scenery(l, t, "background");
    scenery(l, t, "counter");
    l.image("shelf", themedPath(t, "shelf.png"), 360, 340, 250, 90);
    belt(l);
    l.image("printer", "assets/images/weight/printer.png", kPrinterX, kPrinterY, kPrinterW, kPrinterH);
    l.image("scale", themedPath(t, "scale.png"), kScaleX, kScaleY, kScaleW, kScaleH);
    home(l);
    l.write(res, "gameplay/weight_" + t.key);
}

void paymentLayout(const fs::path& res) {
    Layout l;
    // Exactly the size of the canvas, unlike the wider store walls.
    l.image("background", "assets/images/cc/background.png", 568, 384, 1136, 768);
    home(l);
    // The terminal's pieces, in its own units; the screen gathers them into
    // one group shown at 0.75 and slides the card in from the right.
    l.image("back", "assets/images/cc/terminal_back.png", kTermX, kBackY, kBackW, kBackH);
    // The card comes after the terminal's back and before its front. It reaches down to y = 292
    // and the front starts at 210, so the card's lower part is hidden as if inserted.
    l.image("cc", "assets/images/cc/card.png", kTermX, kCardY, kCardW, kCardH);
    l.image("machine", "assets/images/cc/terminal.png", kTermX, kMachineY, kMachineW, kMachineH);
    l.write(res, "gameplay/payment");
}

}  // namespace

// Reads the colours and themes before drawing anything, then draws the shared pictures, those of
// each theme, and the layouts. Wrong usage returns 2, bad data 1.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <resources dir> <content dir>\n", argv[0]);
        return 2;
    }
    const fs::path res = argv[1], content = argv[2];
    auto doc = readJson(content / "checkout_themes.json");

    Palette palette;
    for (const auto& c : doc.at("keys")) palette.keys.push_back(colour(c));
    // One colour for each digit from 0 to 9.
    if (palette.keys.size() != 10) {
        std::fprintf(stderr, "checkout_themes.json: ten key colours expected\n");
        return 1;
    }
    palette.cartKey = colour(doc.at("cart_key"));
    palette.totalKey = colour(doc.at("total_key"));
    palette.scale = colour(doc.at("scale"));
    palette.printer = colour(doc.at("printer"));
    palette.trashcan = colour(doc.at("trashcan"));
    palette.terminal = colour(doc.at("terminal"));
    palette.card = colour(doc.at("card"));
    // Kept outside the themes map, so the loop over the stores draws no wall or counter for it.
    palette.payment = readTheme("payment", doc.at("payment"));

    std::map<std::string, Theme> themes;
    for (const auto& [key, j] : doc.at("themes").items()) themes[key] = readTheme(key, j);
    // Finds the theme a list entry names; an unknown name ends the run. The reference stays valid
    // because the map no longer changes.
    auto theme = [&](const nlohmann::json& key) -> const Theme& {
        auto it = themes.find(key.get<std::string>());
        if (it == themes.end()) {
            std::fprintf(stderr, "checkout_themes.json: no theme %s\n", key.dump().c_str());
            std::exit(1);
        }
        return it->second;
    };

    // Opened once and lent to the drawing functions that need emoji.
    gen::EmojiFont emoji;
    drawBelt(res);
    drawScanner(res);
    drawDisplay(res);
    drawKeys(res, palette);
    drawHomeButton(res);
    drawWeighingPieces(res, palette);
    drawPaymentPieces(res, palette, emoji);

    // Both kinds of layout use a wall and a counter, so these are drawn for every theme, whichever
    // list names it.
    for (const auto& [key, t] : themes) {
        drawWall(res, t, emoji, true);
        drawCounter(res, t);
    }
    // Only the stores listed here get a bag, a register and a register layout.
    for (const auto& key : doc.at("registers")) {
        const Theme& t = theme(key);
        drawBag(res, t, emoji);
        drawRegister(res, t);
        registerLayout(res, t);
    }
    // A separate list, so a theme may have a weighing counter, a register or both.
    for (const auto& key : doc.at("weighing")) {
        drawScale(res, theme(key));
        weightLayout(res, theme(key));
    }
    paymentLayout(res);
    return 0;
}
