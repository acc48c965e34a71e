// Draws the game's application icon, the logo's first letter on a shop
// awning with the cart and a coin, at each size a desktop's menus use.
//
// Usage: gen_icons <icons dir> <content dir>
// writes <icons dir>/hicolor/<N>x<N>/apps/playshop.png
#include "art.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using art::Color;

namespace {

constexpr double kUnits = 512;  // drawn in these units at every size

// Red and white stripes along the top, as over the supermarket's windows.
void awning(cairo_t* cr, const art::Palette& pal, double inset, double radius) {
    cairo_save(cr);
    gen::roundedRectPath(cr, inset, inset, kUnits - 2 * inset, kUnits - 2 * inset, radius);
    cairo_clip(cr);
    const int stripes = 6;
    double w = (kUnits - 2 * inset) / stripes;
    for (int i = 0; i < stripes; ++i) {
        cairo_rectangle(cr, inset + i * w, inset, w, 120);
        gen::setColor(cr, i % 2 ? pal["white"] : pal["red"]);
        cairo_fill(cr);
    }
    // the scalloped lower edge
    for (int i = 0; i < stripes; ++i) {
        gen::ellipsePath(cr, inset + (i + 0.5) * w, inset + 120, w / 2, 26);
        gen::setColor(cr, i % 2 ? pal["white"] : pal["red"]);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void icon(cairo_t* cr, const art::Palette& pal, const gen::EmojiFont& emoji) {
    const double inset = 16, radius = 96;
    gen::roundedRectPath(cr, inset, inset, kUnits - 2 * inset, kUnits - 2 * inset, radius);
    gen::fillVerticalGradient(cr, inset, kUnits - inset, pal["blue"].lighter(0.45), pal["blue"]);
    cairo_new_path(cr);
    awning(cr, pal, inset, radius);
    gen::roundedRectPath(cr, inset, inset, kUnits - 2 * inset, kUnits - 2 * inset, radius);
    gen::setColor(cr, pal["blue"].darker(0.35));
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);

    Color red = pal["red"], outline = red.darker(0.5);
    cairo_save(cr);
    cairo_translate(cr, 262, 300);
    cairo_rotate(cr, -0.06);
    gen::drawCenteredText(cr, "P", 0, 0, 330, red, &outline, 22);
    cairo_restore(cr);
    art::emoji(cr, emoji, "🛒", 130, 392, 170);
    art::coin(cr, 392, 386, 74);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <icons dir> <content dir>\n", argv[0]);
        return 2;
    }
    fs::path out = argv[1], content = argv[2];
    art::Palette pal(art::readJson(content / "menus.json"));
    gen::EmojiFont emoji;
    for (int size : {48, 64, 128, 256, 512}) {
        std::string box = std::to_string(size) + "x" + std::to_string(size);
        art::picture(out / "hicolor" / box / "apps" / "playshop.png", kUnits, kUnits, size / kUnits,
                     [&](cairo_t* cr) { icon(cr, pal, emoji); });
    }
    return 0;
}
