// Shelf scenery and shelf layouts of every store: the wide shelf-layer art
// (wall, awning, floor, two shelf units with price tags, signs and plants),
// the restocking slots and the shopping spawners, all from the same plan.
#include "catalogue.h"
#include "canvas.h"
#include "emoji.h"
#include "layout_writer.h"
#include "shelf_plan.h"

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdio>

using gen::Color;
using shop::Plan;
using shop::Store;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Everything that meets the ground is set from this height. The cabinets end at kFloorY + 4, which
// is 484, the lower edge of the skirting board, and the plants' pots stand at kFloorY + 40, in
// front of it.
constexpr double kFloorY = 480;     // where the wall meets the floor
constexpr double kAwningH = 34;

std::string backgroundPath(const Store& s) { return "assets/images/shelves/" + s.key + ".png"; }

// Scales by the longer side, so the picture keeps its proportions and fits a square of the given
// side centred on (cx, cy). A 200 x 100 glyph with side 100 gets k = 0.5 and is drawn 100 x 50.
void drawEmoji(cairo_t* cr, cairo_surface_t* glyph, double cx, double cy, double side) {
    double gw = cairo_image_surface_get_width(glyph);
    double gh = cairo_image_surface_get_height(glyph);
    double k = side / std::max(gw, gh);
    gen::drawSurface(cr, glyph, cx - gw * k / 2, cy - gh * k / 2, gw * k, gh * k);
}

void wall(cairo_t* cr, const Store& s) {
    cairo_rectangle(cr, 0, 0, shop::kLayerWidth, kFloorY);
    gen::fillVerticalGradient(cr, 0, kFloorY, s.wall.lighter(0.4), s.wall);
    // The stripes need an empty path to start from. If the wall's rectangle were still part of it,
    // the darker fill below would tint the whole wall.
    cairo_new_path(cr);
    // Soft wallpaper stripes.
    for (double x = 0; x < shop::kLayerWidth; x += 80) cairo_rectangle(cr, x, 0, 40, kFloorY);
    gen::setColor(cr, s.wall.darker(0.035));
    cairo_fill(cr);
}

void floorTiles(cairo_t* cr, const Store& s) {
    cairo_rectangle(cr, 0, kFloorY, shop::kLayerWidth, shop::kH - kFloorY);
    gen::setColor(cr, s.floor);
    cairo_fill(cr);
    const double tile = 72;
    // 768 - 480 leaves 288, which is exactly four rows of 72. The 32nd column starts at 2232 and
    // runs past the art's right edge, where the canvas cuts it off.
    for (int row = 0; row * tile + kFloorY < shop::kH; ++row)
        for (int col = 0; col * tile < shop::kLayerWidth; ++col)
            if ((row + col) % 2) cairo_rectangle(cr, col * tile, kFloorY + row * tile, tile, tile);
    gen::setColor(cr, s.floor.darker(0.07));
    cairo_fill(cr);
    // Skirting board.
    cairo_rectangle(cr, 0, kFloorY - 10, shop::kLayerWidth, 14);
    gen::setColor(cr, s.trim.darker(0.15));
    cairo_fill(cr);
}

// A striped shop awning along the top with a scalloped edge.
void awning(cairo_t* cr, const Store& s) {
    const double stripe = 56;
    // 2240 / 56 gives exactly 40 stripes, so the awning ends on a whole scallop. Another layer
    // width or stripe width may cut the last one.
    for (int i = 0; i * stripe < shop::kLayerWidth; ++i) {
        double x = i * stripe;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + stripe, 0);
        cairo_line_to(cr, x + stripe, kAwningH);
        // With y pointing down, the arc from 0 to pi runs from the right corner through the bottom
        // to the left one. Its radius is 28, so the scallops hang down to y = 62.
        cairo_arc(cr, x + stripe / 2, kAwningH, stripe / 2, 0, kPi);
        cairo_close_path(cr);
        Color c = i % 2 ? Color{1, 1, 1, 1} : s.trim;
        gen::fillAndOutline(cr, c, s.trim.darker(0.3), 2);
    }
}

// Draws seven leaves fanned about 55 degrees to either side of upright, then the pot over them.
// The leaves all start at baseY - 70, behind the pot and its rim, so the pot has to come last to
// hide where they meet.
void plant(cairo_t* cr, double cx, double baseY) {
    Color leaf = Color::hex("#66bb6a");
    for (int i = -3; i <= 3; ++i) {
        double a = -kPi / 2 + i * 0.32;
        double tx = cx + std::cos(a) * 120, ty = baseY - 70 + std::sin(a) * 110;
        cairo_move_to(cr, cx, baseY - 70);
        cairo_curve_to(cr, cx + (tx - cx) * 0.2 - 26, (ty + baseY - 70) / 2, tx - 10, ty + 20, tx, ty);
        cairo_curve_to(cr, tx + 10, ty + 24, cx + (tx - cx) * 0.3 + 26, (ty + baseY - 70) / 2,
                       cx, baseY - 70);
        // For negative odd numbers i % 2 is -1, which still counts as true, so the two greens
        // alternate evenly across the whole fan.
        gen::fillAndOutline(cr, i % 2 ? leaf : leaf.darker(0.12), leaf.darker(0.45), 3);
    }
    cairo_move_to(cr, cx - 52, baseY - 80);
    cairo_line_to(cr, cx + 52, baseY - 80);
    cairo_line_to(cr, cx + 38, baseY);
    cairo_line_to(cr, cx - 38, baseY);
    cairo_close_path(cr);
    gen::fillAndOutline(cr, Color::hex("#ef8a5a"), Color::hex("#ef8a5a").darker(0.4), 4);
    gen::roundedRectPath(cr, cx - 58, baseY - 92, 116, 22, 8);
    gen::fillAndOutline(cr, Color::hex("#e07848"), Color::hex("#e07848").darker(0.4), 4);
}

// A round sign hanging from the awning, with the store's picture on it.
void hangingSign(cairo_t* cr, cairo_surface_t* glyph, double cx, double cy, double r,
                 const Store& s) {
    cairo_set_line_width(cr, 4);
    gen::setColor(cr, s.trim.darker(0.4));
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx + side * r * 0.5, kAwningH);
        // The cords end inside the disc, which is painted over them next. With r = 100 they stop
        // 80 above the centre, while the disc's edge at that x is about 87 above it, so no gap
        // shows.
        cairo_line_to(cr, cx + side * r * 0.5, cy - r * 0.8);
    }
    cairo_stroke(cr);
    gen::ellipsePath(cr, cx, cy, r, r);
    gen::fillAndOutline(cr, Color{1, 1, 1, 1}, s.trim.darker(0.3), 8);
    gen::ellipsePath(cr, cx, cy, r - 14, r - 14);
    gen::setColor(cr, s.trim.lighter(0.7));
    cairo_fill(cr);
    drawEmoji(cr, glyph, cx, cy, r * 1.25);
}

// Paints one cabinet from back to front: shadow, body, back panel, crown, boards, tags and kick
// plate. The outline reaches 34 beyond the products' part on both sides; drawBackground uses the
// same 34 to find the free space around the units, so change them together.
void shelfUnit(cairo_t* cr, const Store& s, const Plan& plan, int unit) {
    const double left = plan.unitLeft[unit] - 34, right = plan.unitLeft[unit] + plan.unitWidth + 34;
    const double top = 50;  // just under the awning
    const double boardH = plan.boardH;
    const Color wood = s.shelf;
    // Drop shadow on the wall.
    gen::roundedRectPath(cr, left + 10, top + 10, right - left, kFloorY - top, 14);
    gen::setColor(cr, Color{0, 0, 0, 0.08});
    cairo_fill(cr);
    // Cabinet body and its back panel.
    gen::roundedRectPath(cr, left, top, right - left, kFloorY + 4 - top, 14);
    gen::fillAndOutline(cr, wood, wood.darker(0.4), 5);
    // The back panel ends at the top of the lowest board. Below that the body's plain wood shows
    // until the kick plate covers most of it.
    cairo_rectangle(cr, left + 20, top + 20, right - left - 40, plan.boardTop.back() - top - 20);
    gen::fillVerticalGradient(cr, top, plan.boardTop.back(), wood.lighter(0.72), wood.lighter(0.55));
    cairo_new_path(cr);
    // Crown on top.
    gen::roundedRectPath(cr, left - 12, top - 12, right - left + 24, 26, 10);
    gen::fillAndOutline(cr, s.trim, s.trim.darker(0.4), 4);
    // Boards, each with a price tag under every product.
    for (size_t row = 0; row < plan.boardTop.size(); ++row) {
        double y = plan.boardTop[row];
        gen::roundedRectPath(cr, left + 8, y, right - left - 16, boardH, 6);
        gen::fillAndOutline(cr, wood.lighter(0.15), wood.darker(0.4), 3);
    }
    for (const auto& p : plan.places) {
        // The plan lists the places of both units together, so those of the other unit are skipped
        // here.
        if (p.unit != unit) continue;
        // The tag sits 3 inside the board's front edge at top and bottom, so its height follows
        // boardH: 18 gives a tag of 12 with a colour square of 8. The square starts at p.x - 16
        // and the grey lines at p.x - 4, so a boardH above 22 would make them overlap.
        double y = plan.boardTop[p.row] + 3, th = boardH - 6;
        gen::roundedRectPath(cr, p.x - 20, y, 40, th, 4);
        gen::fillAndOutline(cr, Color{1, 1, 1, 1}, Color::hex("#9e9e9e"), 1.5);
        gen::roundedRectPath(cr, p.x - 16, y + 2, th - 4, th - 4, 2);
        gen::setColor(cr, p.product->color);
        cairo_fill(cr);
        cairo_rectangle(cr, p.x - 4, y + th * 0.28, 18, 2.5);
        cairo_rectangle(cr, p.x - 4, y + th * 0.6, 12, 2.5);
        gen::setColor(cr, Color::hex("#9e9e9e"));
        cairo_fill(cr);
    }
    // Kick plate down to the floor.
    double kickTop = plan.boardTop.back() + boardH + 12;
    gen::roundedRectPath(cr, left + 14, kickTop, right - left - 28, kFloorY - kickTop - 6, 8);
    gen::fillAndOutline(cr, wood.darker(0.12), wood.darker(0.4), 3);
}

// Paints from back to front onto one canvas as wide as the layer. The awning goes on after the
// shelf units and signs because it has to cover the top of the crowns, which start at y = 38, and
// the upper ends of the cords.
void drawBackground(const std::filesystem::path& resources, const Store& s, const Plan& plan,
                    const gen::EmojiFont& font) {
    gen::Canvas bg(int(shop::kLayerWidth), int(shop::kH));
    cairo_t* cr = bg.cr();
    wall(cr, s);
    floorTiles(cr, s);
    cairo_surface_t* sign = font.render(s.sign);
    cairo_surface_t* sign2 = font.render(s.sign2);
    // Left of the first unit: the store's big sign (behind the customer).
    double leftEnd = plan.unitLeft[0] - 34;
    hangingSign(cr, sign, leftEnd / 2, 180, 100, s);
    // Between the units: a sign and a plant.
    double gapL = plan.unitLeft[0] + plan.unitWidth + 34, gapR = plan.unitLeft[1] - 34;
    double gapC = (gapL + gapR) / 2;
    // The radius is capped at 96 and otherwise shrinks to stay 16 clear of both cabinets. For a
    // department store the gap runs from 1124 to about 1446, half of it less 16 is about 145, so
    // the cap applies.
    hangingSign(cr, sign2, gapC, 190, std::min(96.0, (gapR - gapL) / 2 - 16), s);
    plant(cr, gapC, kFloorY + 40);
    for (int unit = 0; unit < 2; ++unit) shelfUnit(cr, s, plan, unit);
    // Past the second unit, another plant.
    double farL = plan.unitLeft[1] + plan.unitWidth + 34;
    // The plant is left out when 60 or less remains beside the second unit. A department store has
    // about 116 left there, so it gets one.
    if (shop::kLayerWidth - farL > 60) plant(cr, (farL + shop::kLayerWidth) / 2 + 10, kFloorY + 40);
    awning(cr, s);
    cairo_surface_destroy(sign);
    cairo_surface_destroy(sign2);
    bg.savePng(resources / backgroundPath(s));
}

void addBackground(gen::Layout& l, const Store& s) {
    // Images are placed by their centre, so half the layer's size puts its top left corner at (0,
    // 0). That lets the plan's coordinates be used unchanged for whatever stands on the art.
    l.image("shelves", backgroundPath(s), shop::kLayerWidth / 2, shop::kH / 2, shop::kLayerWidth,
            shop::kH);
}

// The restocking screen's shelf art and its slots (one image per product,
// named by the store key and the number, e.g. fruits7).
void writeRestock(const std::filesystem::path& resources, const Store& s, const Plan& plan) {
    gen::Layout art;
    addBackground(art, s);
    art.write(resources, "gameplay/restock_" + s.key);
    // The slots go into a layout of their own, apart from the art, but take position and size from
    // the same places, so both files must be written from one plan.
    gen::Layout slots;
    for (const auto& p : plan.places)
        slots.image(s.key + std::to_string(p.product->n), s.imagePath(*p.product), p.x, p.y, p.size,
                    p.size);
    slots.write(resources, "gameplay/restock_problems_" + s.key);
}

// A shopping screen's shelves: the art with every product standing on it, and
// over each product an invisible spawner that hands out copies of it.
void writeShopping(const std::filesystem::path& resources, const Store& s, const Plan& plan,
                   const std::string& folder) {
    gen::Layout art;
    addBackground(art, s);
    for (const auto& p : plan.places)
        art.image("shelf_" + p.product->name, s.imagePath(*p.product), p.x, p.y, p.size, p.size);
    art.write(resources, folder + "/shopping_" + s.key);
    gen::Layout spawners;
    for (const auto& p : plan.places) {
        gen::Json& d = spawners.add("rect_spawner", p.product->name, p.x, p.y);
        // The spawner reaches up to 20 beyond the picture on each side but stays 8 narrower than
        // its shelf place, so neighbours never overlap. With five products on a board of 610, a
        // place is 122 wide and the spawner 114; with four, the limit of 140 applies.
        d["width"] = std::min(p.cellW - 8, p.size + 40);
        d["height"] = p.size + 16;
        d["filename"] = s.imagePath(*p.product);
        d["product"] = p.product->name;
    }
    spawners.write(resources, folder + "/shopping_problems_" + s.key);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <resources dir> <content dir>\n", argv[0]);
        return 1;
    }
    auto started = std::chrono::steady_clock::now();
    const std::filesystem::path resources = argv[1];
    const auto stores = shop::loadCatalogue(argv[2]);
    gen::EmojiFont font;
    for (const auto& s : stores) {
        // The plan's places point into this store's product list, so the plan must not outlive the
        // store.
        Plan plan = shop::makePlan(s);
        drawBackground(resources, s, plan, font);
        // Every store gets its background and a shopping screen, but only these two kinds get a
        // restocking screen. Department stores keep their shopping layouts in the gameplay folder,
        // the others in freeshop.
        if (s.kind == "department" || s.kind == "quick") writeRestock(resources, s, plan);
        if (s.kind == "department") writeShopping(resources, s, plan, "gameplay");
        else writeShopping(resources, s, plan, "freeshop");
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("gen_shelves: %zu stores in %.2f s\n", stores.size(), secs);
    return 0;
}
