// Checks of the menu layouts, the play screens' ui layout, the customers and
// the pictures these screens draw by name.

#include "content_helpers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using content::find;
using content::findAll;
using content::loadLayout;
using content::pngSize;
using content::resources;
using content::withEvent;
using nlohmann::json;

// ButtonsDoNotOverlap and EveryPictureNamedExistsAsPng both walk this list, so a layout added here
// gets the geometry check and the picture check together.
const std::vector<std::string> kMenuLayouts = {"menu/menu", "menu/modes", "menu/supermarket_modes",
                                               "menu/drug_modes", "gameplay/ui"};
// These are kept apart from the menus because they must hold nothing but animations, which
// CustomersWalkAndIdleInsideTheCartSquare checks. The picture test joins the two lists.
const std::vector<std::string> kCharacterLayouts = {"characters/character1", "characters/character2",
                                                    "characters/character3"};

// A toggle_button does not count as a button here, so callers that want toggles too have to test
// for them separately. A descriptor without a type reads as "" and gives false.
bool isButton(const json& d) {
    std::string t = d.value("type", "");
    return t == "one_state_button" || t == "two_state_button";
}

// Every picture a descriptor names: its image, its toggle's two images, or
// its animation's frames.
std::vector<std::string> picturesOf(const json& d) {
    std::vector<std::string> out;
    std::string type = d.value("type", "");
    // An animation's filename is a stem without number or extension, and frames count from 1: stem
    // "a/walk" with 3 frames gives a/walk1.png, a/walk2.png and a/walk3.png. A missing frame count
    // reads as 0 and yields an empty list, which the picture test reports as showing nothing.
    if (type == "animation") {
        for (int i = 1; i <= d.value("frames", 0); ++i)
            out.push_back(d.value("filename", "") + std::to_string(i) + ".png");
        return out;
    }
    // The keys are tried whatever the type, so a descriptor with several of them contributes
    // several pictures and one with none of them gives an empty list.
    for (const char* key : {"filename", "toggleOn", "toggleOff", "untouchedFile", "touchedFile"})
        if (d.contains(key)) out.push_back(d[key].get<std::string>());
    return out;
}

// Edges of an axis-aligned rectangle in layout units, with y growing downwards, so y0 is the top
// edge. The order is x0, y0, x1, y1 and matters because the boxes below are filled by position.
struct Box {
    double x0, y0, x1, y1;
};

// A descriptor's position is its centre, so half the size goes to each side: 200 by 100 at (900,
// 430) becomes x 800 to 1000 and y 380 to 480. A missing size counts as 0 and leaves a single
// point.
Box boxOf(const json& d) {
    auto [x, y] = content::position(d);
    double w = d.value("width", 0.0), h = d.value("height", 0.0);
    return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}

// The comparisons are strict, so boxes that merely share an edge do not overlap: x 0 to 100 beside
// x 100 to 200 passes.
bool overlaps(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// A named object a screen looks up, and what it must be.
struct Named {
    // An empty event means the dispatch value is not checked, and kind "any" leaves the type open
    // as well, so such an entry only has to exist once under its name.
    std::string layout, name, kind, event;  // kind "button", "toggle", "image" or "any"
};

// The mode and level buttons share the event level_hit, so the event cannot tell them apart and
// the name has to. Renaming one of these objects in a layout means changing its row here too.
const std::vector<Named> kNamed = {
    {"menu/menu", "logo", "image", ""},
    {"menu/menu", "button_music", "toggle", "button_music"},
    {"menu/modes", "supermarket", "button", "level_hit"},
    {"menu/modes", "drug", "button", "level_hit"},
    {"menu/modes", "quick", "button", "level_hit"},
    {"menu/modes", "gas", "button", "level_hit"},
    {"menu/modes", "coins", "any", ""},
    {"menu/modes", "button_music", "toggle", "button_music"},
    {"menu/supermarket_modes", "level1", "button", "level_hit"},
    {"menu/supermarket_modes", "level2", "button", "level_hit"},
    {"menu/supermarket_modes", "level3", "button", "level_hit"},
    {"menu/supermarket_modes", "level4", "button", "level_hit"},
    {"menu/supermarket_modes", "level5", "button", "level_hit"},
    {"menu/supermarket_modes", "coins", "any", ""},
    {"menu/supermarket_modes", "button_music", "toggle", "button_music"},
    {"menu/drug_modes", "pharmacy", "button", "level_hit"},
    {"menu/drug_modes", "cosmetic", "button", "level_hit"},
    {"menu/drug_modes", "toys", "button", "level_hit"},
    {"menu/drug_modes", "grocery", "button", "level_hit"},
    {"menu/drug_modes", "personal", "button", "level_hit"},
    {"menu/drug_modes", "cashier", "button", "level_hit"},
    {"menu/drug_modes", "coins", "any", ""},
    {"menu/drug_modes", "button_music", "toggle", "button_music"},
    {"gameplay/ui", "pan_left", "button", "pan_hit"},
    {"gameplay/ui", "pan_right", "button", "pan_hit"},
};

// Events that some button of the layout must raise, whatever its name.
const std::vector<std::pair<std::string, std::vector<std::string>>> kEvents = {
    {"menu/menu", {"play_hit", "more_games_hit"}},
    {"menu/modes", {"rewarded_video_hit", "store_hit", "home_hit", "more_games_hit"}},
    {"menu/supermarket_modes", {"rewarded_video_hit", "store_hit", "home_hit", "more_games_hit"}},
    {"menu/drug_modes", {"rewarded_video_hit", "store_hit", "home_hit", "more_games_hit"}},
    {"gameplay/ui", {"home_hit"}},
};

// Each row loads its layout afresh. A missing layout or object ends the whole test at that row,
// since the later checks need the descriptor, while a wrong kind or event is recorded and the loop
// goes on.
TEST(MenusContent, NamedObjectsHaveTheirKindAndEvent) {
    for (const auto& n : kNamed) {
        SCOPED_TRACE(n.layout + " " + n.name);
        json layout = loadLayout(n.layout);
        ASSERT_TRUE(layout.is_object());
        json d = find(layout, n.name);
        ASSERT_TRUE(d.is_object()) << "missing";
        // A lookup by name hands back a single descriptor, so a second object with the same name
        // would go unnoticed without this count.
        EXPECT_EQ(findAll(layout, n.name).size(), 1u) << "named twice";
        if (n.kind == "button") {
            EXPECT_TRUE(isButton(d)) << d.value("type", "");
        }
        if (n.kind == "toggle") {
            EXPECT_EQ(d.value("type", ""), "toggle_button");
            // This also catches a toggle with neither image, because both defaults are "" and
            // compare equal.
            EXPECT_NE(d.value("toggleOn", ""), d.value("toggleOff", ""));
        }
        if (n.kind == "image") {
            EXPECT_EQ(d.value("type", ""), "image");
        }
        if (!n.event.empty()) {
            EXPECT_EQ(d.value("dispatch", ""), n.event);
        }
    }
}

// The search goes by event and ignores names. At least one object must raise each event, and
// whatever raises it must be a one-state or two-state button, so a toggle or plain image with the
// same event fails.
TEST(MenusContent, EveryScreenEventHasAButton) {
    for (const auto& [name, events] : kEvents) {
        json layout = loadLayout(name);
        ASSERT_TRUE(layout.is_object()) << name;
        for (const auto& e : events) {
            auto hits = withEvent(layout, e);
            ASSERT_FALSE(hits.empty()) << name << " has no button raising " << e;
            for (const auto& d : hits) EXPECT_TRUE(isButton(d)) << name << " " << e;
        }
    }
}

TEST(MenusContent, EveryPictureNamedExistsAsPng) {
    std::vector<std::string> all = kMenuLayouts;
    all.insert(all.end(), kCharacterLayouts.begin(), kCharacterLayouts.end());
    for (const auto& name : all) {
        json layout = loadLayout(name);
        ASSERT_TRUE(layout.is_object()) << name;
        // Indexing a non-const json object with an absent key adds a null, which counts as empty,
        // so a layout without the list fails here instead of passing with nothing checked.
        ASSERT_FALSE(layout["display_objects"].empty()) << name;
        for (const auto& d : layout["display_objects"]) {
            auto pics = picturesOf(d);
            std::string type = d.value("type", "");
            // These three types may go without a picture. If one does name a picture, the loop
            // below still checks it.
            if (type != "rect" && type != "text" && type != "input_net") {
                EXPECT_FALSE(pics.empty()) << name << " " << d.value("name", "") << " shows nothing";
            }
            for (const auto& p : pics)
                EXPECT_TRUE(pngSize(resources() / p)) << name << ": " << p;
        }
    }
}

// Pictures the screens draw themselves, with the pixel sizes they assume.
TEST(MenusContent, PicturesDrawnByTheScreensExist) {
    struct Pic {
        std::string file;
        // Only w is tested for 0, so a row with w 0 skips the height as well.
        int w, h;  // 0: any size
    };
    // Files are given relative to assets/images, whereas the names inside layouts are joined
    // straight to the resource folder.
    const std::vector<Pic> pics = {
        {"characters/girl1.png", 628, 1200},  {"characters/girl2.png", 628, 1200},
        {"characters/girl3.png", 628, 1200},  {"inventory_bar.png", 1450, 273},
        {"buttons/button_hand.png", 392, 539}, {"buttons/button_unlock.png", 512, 160},
        {"buttons/button_unlock2.png", 512, 160}, {"buttons/button_cashier.png", 528, 560},
        {"buttons/demo_button.png", 452, 452}, {"buttons/button_home.png", 0, 0},
        {"buttons/button_moregames.png", 0, 0}, {"buttons/button_store.png", 0, 0},
        {"buttons/button_video.png", 0, 0},   {"buttons/title_store.png", 0, 0},
        {"background/supermarket_bg.png", 1136, 768}, {"background/store_fruit.png", 560, 400},
        {"background/store_candy.png", 560, 400}, {"background/store_meat.png", 560, 400},
        {"background/store_bread.png", 560, 400}, {"background/store_supply.png", 560, 400},
        {"prompt/text_shop5.png", 0, 0},      {"prompt/text_shop10.png", 0, 0},
        {"prompt/text_shopmorecheckout.png", 0, 0}, {"cart.png", 898, 898},
        {"buttons/parent_card.png", 800, 640}, {"buttons/parent_key.png", 200, 200},
        {"buttons/parent_choice_on.png", 320, 160}, {"buttons/parent_choice_off.png", 320, 160},
        {"buttons/parent_wide.png", 680, 168}, {"buttons/button_parents.png", 144, 144},
        {"background/break_night.png", 1136, 768},
    };
    for (const auto& p : pics) {
        // The size is an optional that stays empty when the picture cannot be read, so it has to
        // be asserted before it is dereferenced for the comparison.
        auto size = pngSize(resources() / "assets/images" / p.file);
        ASSERT_TRUE(size) << p.file;
        if (p.w) {
            EXPECT_EQ(*size, std::make_pair(p.w, p.h)) << p.file;
        }
    }
    // The overlay draws these at their own size, so they must fit its column
    // and the coin counter's 48-point number must fit the plate.
    auto plate = pngSize(resources() / "assets/images/buttons/button_store.png");
    // The plate may be 240 to 360 pixels wide, and a height of at least 64 leaves some room around
    // the 48-point number.
    ASSERT_TRUE(plate);
    EXPECT_GE(plate->first, 240);
    EXPECT_LE(plate->first, 360);
    EXPECT_GE(plate->second, 64);
}

// The customer layer: the cart picture 1795 units square at (900, 430), each
// animation scaled by 3 around its centre. Frames that stay inside the cart's
// square keep the layer centred where the screens expect the cart to stand.
TEST(MenusContent, CustomersWalkAndIdleInsideTheCartSquare) {
    // The square around (900, 430) has a half side of 897.5, so the limits come to x 2.5 to 1797.5
    // and y -467.5 to 1327.5. Negative y is therefore allowed: only the cart's square counts here,
    // not the canvas.
    for (const auto& name : kCharacterLayouts) {
        SCOPED_TRACE(name);
        json layout = loadLayout(name);
        ASSERT_TRUE(layout.is_object());
        std::set<std::string> names;
        for (const auto& d : layout["display_objects"]) {
            EXPECT_EQ(d.value("type", ""), "animation") << d.value("name", "");
            names.insert(d.value("name", ""));
            // The defaults are chosen to fail: a descriptor lacking frames, delay or loop_count
            // reads as 0, and 0 satisfies none of these three checks.
            EXPECT_GT(d.value("frames", 0), 1);
            EXPECT_GT(d.value("delay", 0.0), 0);
            EXPECT_EQ(d.value("loop_count", 0), -1);
            auto [x, y] = content::position(d);
            // The size is tripled but the centre stays put: an animation 200 wide at x 900 is
            // checked as 600 wide, from 600 to 1200.
            double w = d.value("width", 0.0) * 3, h = d.value("height", 0.0) * 3;
            EXPECT_GE(x - w / 2, 900 - 1795 / 2.0);
            EXPECT_LE(x + w / 2, 900 + 1795 / 2.0);
            EXPECT_GE(y - h / 2, 430 - 1795 / 2.0);
            EXPECT_LE(y + h / 2, 430 + 1795 / 2.0);
            // Frame 1 sets the size the other frames must match, so the figure does not change
            // size or shift while it plays. The assertion has to come first, because two
            // unreadable pictures give two empty sizes, which would compare equal.
            auto first = pngSize(resources() / (d.value("filename", "") + "1.png"));
            ASSERT_TRUE(first);
            for (const auto& p : picturesOf(d))
                EXPECT_EQ(pngSize(resources() / p), first) << p;
        }
        // Further animations are allowed beside these two names. An empty layout fails here, since
        // the loop above would have checked nothing.
        EXPECT_TRUE(names.count("walking"));
        EXPECT_TRUE(names.count("idle"));
    }
}

// Buttons are clearly separated and on the canvas.
TEST(MenusContent, ButtonsDoNotOverlap) {
    // Toggles are added to the buttons because they take touches too; images, texts and other
    // objects may lie under or beside them freely.
    for (const auto& name : kMenuLayouts) {
        json layout = loadLayout(name);
        ASSERT_TRUE(layout.is_object()) << name;
        std::vector<std::pair<std::string, Box>> buttons;
        for (const auto& d : layout["display_objects"])
            if (isButton(d) || d.value("type", "") == "toggle_button")
                buttons.push_back({d.value("name", ""), boxOf(d)});
        // Starting j after i compares each pair once: four buttons give six comparisons, and no
        // button is compared with itself. Touching the canvas edge is allowed.
        for (size_t i = 0; i < buttons.size(); ++i) {
            const Box& a = buttons[i].second;
            EXPECT_GE(a.x0, 0) << name << " " << buttons[i].first;
            EXPECT_GE(a.y0, 0) << name << " " << buttons[i].first;
            EXPECT_LE(a.x1, content::W) << name << " " << buttons[i].first;
            EXPECT_LE(a.y1, content::H) << name << " " << buttons[i].first;
            for (size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(overlaps(a, buttons[j].second))
                    << name << ": " << buttons[i].first << " and " << buttons[j].first;
        }
    }
}

// The play screens' fixed places: the cart's drop zone (x 173 to 445, below
// y 512), the quick mart's cashier button (264 by 280 at 0.9 W, 0.5 H) and the
// prompt card at (0.5 W, 620) must stay clear of the ui buttons; the prompt
// must not cover the cart's contents (items land at x up to 392).
TEST(MenusContent, UiButtonsKeepClearOfThePlayAreas) {
    // Each object in the ui layout is tested against the three areas, whatever its type and
    // whether or not a given screen hides it.
    json ui = loadLayout("gameplay/ui");
    ASSERT_TRUE(ui.is_object());
    const Box dropZone{173, 512, 445, content::H};
    // 132 and 140 are half of 264 and 280, which turns the button's centre and size into edges.
    const Box cashier{0.9 * content::W - 132, 0.5 * content::H - 140, 0.9 * content::W + 132,
                      0.5 * content::H + 140};
    for (const char* prompt : {"prompt/text_shop5.png", "prompt/text_shop10.png"}) {
        auto size = pngSize(resources() / "assets/images" / prompt);
        ASSERT_TRUE(size) << prompt;
        // The card's box follows the picture's real size, so new artwork is measured again: a
        // picture 100 high spans y 570 to 670. Dividing by 2.0 keeps the half pixel of an odd
        // size.
        Box p{0.5 * content::W - size->first / 2.0, 620 - size->second / 2.0,
              0.5 * content::W + size->first / 2.0, 620 + size->second / 2.0};
        // The card's left edge must be at x 427 or further right, 35 units past the furthest item
        // position.
        EXPECT_GE(p.x0, 392 + 35) << prompt;
        EXPECT_LE(p.y1, content::H) << prompt;
        for (const auto& d : ui["display_objects"])
            EXPECT_FALSE(overlaps(boxOf(d), p)) << d.value("name", "") << " under " << prompt;
    }
    for (const auto& d : ui["display_objects"]) {
        EXPECT_FALSE(overlaps(boxOf(d), dropZone)) << d.value("name", "");
        EXPECT_FALSE(overlaps(boxOf(d), cashier)) << d.value("name", "");
    }
}

// The lock prompt centres the 256 by 80 unlock button on each mode's button.
TEST(MenusContent, UnlockButtonsFitOverTheModes) {
    json modes = loadLayout("menu/modes");
    ASSERT_TRUE(modes.is_object());
    for (const char* mode : {"supermarket", "drug", "quick", "gas"}) {
        json d = find(modes, mode);
        ASSERT_TRUE(d.is_object()) << mode;
        // Only the centre of the mode's button matters here. The unlock button reaches 128 to each
        // side and 40 up and down, so a mode button may lie fully on the canvas and still fail if
        // it is small and close to an edge.
        auto [x, y] = content::position(d);
        EXPECT_GE(x - 128, 0) << mode;
        EXPECT_LE(x + 128, content::W) << mode;
        EXPECT_GE(y - 40, 0) << mode;
        EXPECT_LE(y + 40, content::H) << mode;
    }
}

}  // namespace
