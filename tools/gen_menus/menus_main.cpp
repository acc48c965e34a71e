// Draws the menu screens' buttons, backgrounds, the logo, the prompt cards and
// the inventory bar, and writes the menu layouts and the play screens' ui layout.
//
// Usage: gen_menus <resources dir> <content dir>

#include "art.h"
#include "layout_writer.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using art::Color;
using nlohmann::json;

namespace {

// Held as double so that expressions such as i * W / 12 below keep their fractions instead of
// truncating.
constexpr double W = gen::kCanvasW;
constexpr double H = gen::kCanvasH;

// What the drawing functions share for one run. The palette, the emoji font and the document are
// references to locals of main, so a Ctx must not outlive them. main fills it by field order, so
// reordering the fields means changing that line too.
struct Ctx {
    fs::path images;  // <resources>/assets/images
    const art::Palette& pal;
    const gen::EmojiFont& emoji;
    const json& doc;

    fs::path file(const std::string& rel) const { return images / rel; }
    // A name that starts with '#' is parsed as a hex colour; anything else, the empty string
    // included, is looked up in the palette. This lets menus.json use either form where its value
    // passes through here.
    Color c(const std::string& name) const {
        return name.size() && name[0] == '#' ? Color::hex(name) : pal[name];
    }
};

// ---------------------------------------------------------------- scenery

void clouds(cairo_t* cr, double w, double h, int count, double seed) {
    for (int i = 0; i < count; ++i) {
        // Spaces the clouds w / count apart, pushes odd ones 60 further along, and shifts the row
        // by the seed. fmod wraps a cloud that passes the right edge back to the left. With seed 1
        // the first cloud sits at 137.
        double x = std::fmod(seed * 137.0 + i * w / count + (i % 2) * 60, w);
        // Picks one of three heights. As 7 leaves 1 when divided by 3, the row steps with i: for
        // seed 1 the clouds run through 0.15, 0.24 and 0.06 of h, then repeat.
        double y = h * (0.06 + 0.09 * ((i * 7 + int(seed)) % 3));
        double r = 26 + 8 * (i % 3);
        // The four puffs go into one path with one fill. Filled one by one, the 0.92 alpha would
        // build up where they overlap and the seams would show.
        cairo_new_path(cr);
        gen::ellipsePath(cr, x, y, r * 1.6, r * 0.8);
        gen::ellipsePath(cr, x - r * 0.9, y + r * 0.1, r * 0.9, r * 0.6);
        gen::ellipsePath(cr, x + r * 0.9, y + r * 0.15, r, r * 0.6);
        gen::ellipsePath(cr, x + r * 0.1, y - r * 0.45, r * 0.9, r * 0.7);
        gen::setColor(cr, Color{1, 1, 1, 0.92});
        cairo_fill(cr);
    }
}

void sky(cairo_t* cr, const Ctx& k, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    gen::fillVerticalGradient(cr, 0, h, k.c("sky"), k.c("skyLow"));
    // The gradient fill leaves its path in place, which the demo button below uses to stroke the
    // same shape. Here the path has to be cleared, or the rectangle would become part of whatever
    // is drawn next.
    cairo_new_path(cr);
}

// Diagonal-free stripes of an awning, scalloped at the bottom.
void awning(cairo_t* cr, double x, double y, double w, double h, const Color& a, const Color& b) {
    // Chooses the count that makes stripes about 0.9 h wide, with at least four. The title's shop
    // passes w 820 and h 70: 820 / 63 rounds to 13 stripes of about 63 units. An odd count puts
    // colour a at both ends.
    int n = std::max(4, int(std::round(w / (h * 0.9))));
    double sw = w / n;
    for (int i = 0; i < n; ++i) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + i * sw, y);
        cairo_line_to(cr, x + (i + 1) * sw, y);
        cairo_line_to(cr, x + (i + 1) * sw, y + h * 0.7);
        // With y pointing down, 0 to pi runs from the right side through the bottom to the left,
        // so the arc continues from the last corner. Its depth is half a stripe, not a share of h:
        // the title's awning ends near 49 + 31.5 = 80.5 below y, past its h of 70.
        cairo_arc(cr, x + (i + 0.5) * sw, y + h * 0.7, sw / 2, 0, M_PI);
        cairo_close_path(cr);
        gen::setColor(cr, i % 2 ? b : a);
        // Keeps the path so the same outline can be stroked. The stroke is a darker shade of a on
        // both kinds of stripe, so the white ones get a coloured edge too.
        cairo_fill_preserve(cr);
        gen::setColor(cr, a.darker(0.35));
        cairo_set_line_width(cr, std::max(1.5, h * 0.06));
        cairo_stroke(cr);
    }
}

// A shop building front, its base on `ground`.
void shopFront(cairo_t* cr, const Ctx& k, double cx, double ground, double w, double h,
               const Color& wall, const Color& stripeA, const Color& stripeB,
               const std::string& sign) {
    // The wall stands on ground and is centred on cx, but the drawing reaches past that box: the
    // sign rises 0.45 of its own height above top, and the awning sticks out 0.03 w on both sides.
    // With h 196 the sign adds about 32 units above the wall.
    double x = cx - w / 2, top = ground - h, lw = std::max(2.0, w * 0.018);
    gen::roundedRectPath(cr, x, top, w, h, w * 0.04);
    gen::fillAndOutline(cr, wall, wall.darker(0.3), lw);
    // sign board with the shop's picture
    double sh = h * 0.36;
    // The board straddles the roof line and is painted after the wall, so it hides the wall's top
    // edge behind it. Its lower end is at 0.55 sh below top, just clear of the awning, which
    // starts at 0.65 sh.
    gen::roundedRectPath(cr, x + w * 0.12, top - sh * 0.45, w * 0.76, sh, sh * 0.3);
    gen::fillAndOutline(cr, k.c("white"), stripeA.darker(0.35), lw);
    // An empty sign leaves the board blank. The picture's y is the middle of the board.
    if (!sign.empty()) art::emoji(cr, k.emoji, sign, cx, top - sh * 0.45 + sh / 2, sh * 0.86);
    awning(cr, x - w * 0.03, top + sh * 0.65, w * 1.06, h * 0.16, stripeA, stripeB);
    // windows and a door
    double wy = top + sh * 0.65 + h * 0.22, wh = ground - wy - h * 0.05;
    Color glass = Color::hex("#a5d8ff");
    double dw = w * 0.26;
    // Left window, then right. Across the width the left one covers 0.07 to 0.32 of w, the door
    // 0.37 to 0.63 and the right one 0.68 to 0.93, so the front is symmetric. Changing dw moves
    // the windows' inner edges with it.
    for (int side = -1; side <= 1; side += 2) {
        double wx = side < 0 ? x + w * 0.07 : cx + dw / 2 + w * 0.05;
        double ww = (w - dw) / 2 - w * 0.12;
        gen::roundedRectPath(cr, wx, wy, ww, wh * 0.7, w * 0.03);
        gen::fillAndOutline(cr, glass, glass.darker(0.35), lw);
        cairo_move_to(cr, wx + ww * 0.2, wy + wh * 0.55);
        cairo_line_to(cr, wx + ww * 0.45, wy + wh * 0.12);
        gen::setColor(cr, Color{1, 1, 1, 0.7});
        cairo_set_line_width(cr, lw * 1.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // The door reaches lw below the ground line so that it covers the wall's bottom outline, which
    // would otherwise run across the doorway.
    gen::roundedRectPath(cr, cx - dw / 2, wy, dw, ground - wy + lw, w * 0.03);
    gen::fillAndOutline(cr, glass.darker(0.08), glass.darker(0.4), lw);
    cairo_move_to(cr, cx, wy + lw);
    cairo_line_to(cr, cx, ground);
    gen::setColor(cr, glass.darker(0.4));
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
}

// s is the pump's height and cx the middle of its body, not of the whole drawing: the nozzle
// reaches 0.9 w to the right, the base 0.62 w to the left. On the mode button, s 200 and cx 96
// span about 28 to 195.
void gasPump(cairo_t* cr, double cx, double ground, double s) {
    Color red = Color::hex("#ff6b6b"), dark = red.darker(0.4);
    double w = s * 0.55, h = s;
    // canopy post and roof
    gen::roundedRectPath(cr, cx - w / 2, ground - h, w, h, w * 0.14);
    gen::fillAndOutline(cr, red, dark, s * 0.035);
    gen::roundedRectPath(cr, cx - w * 0.35, ground - h * 0.86, w * 0.7, h * 0.3, w * 0.08);
    gen::fillAndOutline(cr, Color::hex("#e3fafc"), Color::hex("#1098ad"), s * 0.025);
    gen::drawCenteredText(cr, "00", cx, ground - h * 0.71, h * 0.16, Color::hex("#1098ad"));
    gen::roundedRectPath(cr, cx - w * 0.3, ground - h * 0.45, w * 0.6, h * 0.12, w * 0.05);
    gen::setColor(cr, red.lighter(0.5));
    cairo_fill(cr);
    gen::roundedRectPath(cr, cx - w * 0.62, ground - h * 0.06, w * 1.24, h * 0.08, h * 0.03);
    gen::fillAndOutline(cr, Color::hex("#adb5bd"), Color::hex("#495057"), s * 0.02);
    // hose and nozzle
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx + w / 2, ground - h * 0.6);
    // The hose leaves the body's right side at 0.6 h, sags, and ends at 0.78 w and 0.25 h. That
    // point lies inside the nozzle's box, so the nozzle has to be painted afterwards to hide the
    // loose end.
    cairo_curve_to(cr, cx + w * 1.05, ground - h * 0.6, cx + w * 1.0, ground - h * 0.1,
                   cx + w * 0.78, ground - h * 0.25);
    gen::setColor(cr, Color::hex("#343a40"));
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
    gen::roundedRectPath(cr, cx + w * 0.62, ground - h * 0.45, w * 0.28, h * 0.24, w * 0.06);
    gen::fillAndOutline(cr, Color::hex("#ffd43b"), Color::hex("#e67700"), s * 0.02);
}

// Two shelves of goods on a wall, used for the store-section pictures and
// the department buttons.
void sectionScene(cairo_t* cr, const Ctx& k, double x, double y, double w, double h,
                  const Color& face, const Color& wall, const std::vector<std::string>& goods) {
    // The clip rounds off the corners of the wall and cuts the awning, which is drawn 4 units too
    // wide on both sides so that its end outlines fall outside the picture.
    cairo_save(cr);
    gen::roundedRectPath(cr, x, y, w, h, h * 0.1);
    cairo_clip(cr);
    cairo_rectangle(cr, x, y, w, h);
    gen::fillVerticalGradient(cr, y, y + h, wall, wall.darker(0.06));
    cairo_new_path(cr);
    awning(cr, x - 4, y, w + 8, h * 0.2, face, k.c("white"));
    double lw = std::max(2.0, h * 0.02);
    Color wood = Color::hex("#e8a66a");
    int perRow = 4;
    for (int row = 0; row < 2; ++row) {
        // The shelves lie at 0.55 and 0.88 of the height. Goods are 0.24 h tall and centred 0.12 h
        // above the shelf, so they stand on it, and the first row starts at 0.31 h, below the
        // awning's scallops.
        double base = y + h * (0.55 + 0.33 * row);
        for (int i = 0; i < perRow; ++i) {
            // Fills eight places from a list of any length above zero by starting over when it
            // runs out: with five goods the lower shelf shows numbers 4, 0, 1 and 2. An empty list
            // is not allowed, since it would make the divisor zero.
            size_t g = size_t(row * perRow + i) % goods.size();
            double gx = x + w * (0.14 + 0.24 * i);
            art::emoji(cr, k.emoji, goods[g], gx, base - h * 0.12, h * 0.24);
        }
        gen::roundedRectPath(cr, x + w * 0.02, base, w * 0.96, h * 0.06, h * 0.02);
        gen::fillAndOutline(cr, wood, wood.darker(0.4), lw);
    }
    // The frame is stroked after the clip is lifted. Inside the clip, which follows the same edge,
    // the outer half of the line would be cut off. The stroke therefore needs lw units of free
    // space around the scene.
    cairo_restore(cr);
    gen::roundedRectPath(cr, x, y, w, h, h * 0.1);
    gen::setColor(cr, face.darker(0.4));
    cairo_set_line_width(cr, lw * 2);
    cairo_stroke(cr);
}

// The pictures are painted back to front, so the order of the blocks inside them matters: later
// shapes cover earlier ones. The scenes fill the W by H canvas at scale 1; the store sections are
// small pictures at scale 2.
void backgrounds(const Ctx& k) {
    // Title: a sunny street in front of the shop.
    art::picture(k.file("background/menu_bg.png"), W, H, 1, [&](cairo_t* cr) {
        sky(cr, k, W, H);
        clouds(cr, W, H, 5, 1);
        cairo_rectangle(cr, 0, H * 0.8, W, H * 0.2);
        gen::setColor(cr, k.c("road"));
        cairo_fill(cr);
        cairo_rectangle(cr, 0, H * 0.8, W, 10);
        gen::setColor(cr, k.c("road").darker(0.2));
        cairo_fill(cr);
        // the shop spans the back; left side keeps room for the shopkeeper
        double x0 = 330, x1 = 1110, top = 250, ground = H * 0.8;
        // The building goes 20 units below the ground line, so it covers the 10-unit kerb strip
        // painted before it and does not seem to float behind the road.
        gen::roundedRectPath(cr, x0, top, x1 - x0, ground - top + 20, 30);
        gen::fillAndOutline(cr, k.c("wall"), k.c("wall").darker(0.3), 6);
        awning(cr, x0 - 20, top + 10, x1 - x0 + 40, 70, k.c("red"), k.c("white"));
        Color glass = Color::hex("#a5d8ff");
        for (int i = 0; i < 3; ++i) {
            // Three windows 200 wide at a step of 250, from 370 to 1070, which leaves 40 units of
            // wall at either end of the shop. Another window count or shop width needs new numbers
            // here.
            double wx = x0 + 40 + i * 250, wy = top + 110;
            gen::roundedRectPath(cr, wx, wy, 200, ground - wy - 30, 22);
            gen::fillAndOutline(cr, glass, glass.darker(0.35), 6);
            for (int s = 0; s < 2; ++s) {
                double sy = wy + 90 + s * 100;
                cairo_rectangle(cr, wx + 12, sy, 176, 10);
                gen::setColor(cr, Color::hex("#e8a66a"));
                cairo_fill(cr);
                for (int j = 0; j < 4; ++j) {
                    // Boxes 32 wide at a step of 42 fill wx + 22 to wx + 180, nearly centred in
                    // the 200-wide window. They start 40 above the shelf and are 40 high, so they
                    // rest on it.
                    gen::roundedRectPath(cr, wx + 22 + j * 42, sy - 40, 32, 40, 8);
                    // Window, box and shelf numbers are added, so neighbouring boxes differ in
                    // colour. The sum passes the list's end just once, at the last box on the last
                    // window's lower shelf: 2 + 3 + 1 = 6 gives red again.
                    gen::setColor(cr, k.c(std::vector<std::string>{"red", "yellow", "green",
                                                                   "purple", "orange", "pink"}
                                              [size_t(i + j + s) % 6])
                                          .lighter(0.25));
                    cairo_fill(cr);
                }
            }
        }
        // flower pots by the pavement
        for (double fx : {360.0, 1080.0}) {
            gen::roundedRectPath(cr, fx - 28, ground - 40, 56, 46, 10);
            gen::fillAndOutline(cr, k.c("orange"), k.c("orange").darker(0.4), 4);
            for (int f = -1; f <= 1; ++f) {
                // The outer flowers sit 8 units higher than the middle one: for f of -1 or 1 the y
                // is ground - 62, for f of 0 it is ground - 54.
                art::star(cr, fx + f * 20, ground - 62 - std::abs(f) * 8 + 8, 16, k.c("pink"), 3);
            }
        }
    });

    // Mode select: a town with the four shops in the distance.
    art::picture(k.file("background/modes_bg.png"), W, H, 1, [&](cairo_t* cr) {
        sky(cr, k, W, H);
        clouds(cr, W, H, 6, 3);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, H * 0.62);
        // Draws the hill line in arcs W / 8 wide that meet at 0.6 H. Both control points of an arc
        // share the x halfway along it, and odd arcs have theirs 30 lower, so the hills vary. The
        // step for i = 0 bends outside the left edge and ends at x 0, where the first full arc
        // begins.
        for (int i = 0; i <= 8; ++i)
            cairo_curve_to(cr, i * W / 8 - W / 16, H * 0.55 + (i % 2) * 30, i * W / 8 - W / 16,
                           H * 0.55 + (i % 2) * 30, i * W / 8, H * 0.6);
        cairo_line_to(cr, W, H);
        cairo_line_to(cr, 0, H);
        cairo_close_path(cr);
        gen::setColor(cr, k.c("grass"));
        cairo_fill(cr);
        cairo_rectangle(cr, 0, H * 0.84, W, H * 0.16);
        gen::setColor(cr, k.c("road"));
        cairo_fill(cr);
        for (int i = 0; i < 8; ++i) {
            gen::roundedRectPath(cr, 30 + i * 150, H * 0.915, 80, 12, 6);
            gen::setColor(cr, k.c("white"));
            cairo_fill(cr);
        }
    });

    // Supermarket: inside, long shelves and a tiled floor.
    auto interior = [&](const std::string& file, const Color& wall, const Color& floor,
                        const Color& trim, bool crosses) {
        // The inner lambda paints in the order floor, skirting, shelf units, crosses. It holds the
        // colours by reference, and interior's own arguments are temporaries that last until the
        // call to interior ends.
        art::picture(k.file(file), W, H, 1, [&](cairo_t* cr) {
            cairo_rectangle(cr, 0, 0, W, H * 0.7);
            gen::fillVerticalGradient(cr, 0, H * 0.7, wall.lighter(0.4), wall);
            cairo_new_path(cr);
            cairo_rectangle(cr, 0, H * 0.7, W, H * 0.3);
            gen::setColor(cr, floor);
            cairo_fill(cr);
            // Lays 12 by 4 tiles over the floor; four rows of 0.075 H fill its 0.3 H exactly. Just
            // the tiles where i + j is even are painted, and the plain floor beneath serves as the
            // other colour.
            for (int i = 0; i < 12; ++i)
                for (int j = 0; j < 4; ++j)
                    if ((i + j) % 2 == 0) {
                        cairo_rectangle(cr, i * W / 12, H * 0.7 + j * H * 0.075, W / 12, H * 0.075);
                        gen::setColor(cr, floor.darker(0.06));
                        cairo_fill(cr);
                    }
            cairo_rectangle(cr, 0, H * 0.7 - 14, W, 14);
            gen::setColor(cr, trim);
            cairo_fill(cr);
            // soft shelf silhouettes on the back wall
            for (int i = 0; i < 4; ++i) {
                double sx = 30 + i * 280;
                // The unit ends at 0.2 H + 0.5 H - 14, which is the top edge of the 14-unit
                // skirting, so it appears to stand behind it. The two 14s have to change together.
                gen::roundedRectPath(cr, sx, H * 0.2, 240, H * 0.5 - 14, 16);
                gen::setColor(cr, wall.darker(0.08));
                cairo_fill(cr);
                for (int s = 0; s < 3; ++s) {
                    cairo_rectangle(cr, sx + 10, H * 0.32 + s * 90, 220, 10);
                    gen::setColor(cr, wall.darker(0.16));
                    cairo_fill(cr);
                }
            }
            if (crosses)
                for (int i = 0; i < 4; ++i) {
                    // Centres a cross on its shelf unit: unit i begins at 30 + i * 280 and is 240
                    // wide, so its middle is 150 + i * 280. The two bars share one fill because
                    // the colour is translucent and would be darker where they cross.
                    double cx = 150 + i * 280, cy = H * 0.2 + 40;
                    gen::roundedRectPath(cr, cx - 12, cy - 34, 24, 68, 6);
                    gen::roundedRectPath(cr, cx - 34, cy - 12, 68, 24, 6);
                    gen::setColor(cr, trim.withAlpha(0.45));
                    cairo_fill(cr);
                }
        });
    };
    interior("background/supermarket_bg.png", k.c("wall"), k.c("floor"), k.c("red"), false);
    interior("background/drugstore_bg.png", k.c("drugWall"), k.c("drugFloor"), k.c("green"), true);

    // The store sections, drawn at half scale (280 by 200 on the canvas).
    for (const auto& d : k.doc.at("departments")) {
        auto goods = d.at("goods").get<std::vector<std::string>>();
        art::picture(k.file("background/" + d.at("picture").get<std::string>() + ".png"), 280, 200,
                     2, [&](cairo_t* cr) {
                         // The margin of 4 makes room for the scene's frame. A height of 192 gives
                         // lw 3.84 and a stroke of 7.68, of which 3.84 falls outside the scene's
                         // edge.
                         sectionScene(cr, k, 4, 4, 272, 192, k.c(d.at("face")),
                                      k.c(d.at("wall")), goods);
                     });
    }
}

// ---------------------------------------------------------------- buttons

void roundIconButton(const Ctx& k, const std::string& file, double size, double scale,
                     const Color& face, const std::function<void(cairo_t*, double)>& icon) {
    art::picture(k.file(file), size, size, scale, [&](cairo_t* cr) {
        // The disc keeps 2 units clear of the picture's edge. The icon callback is told the radius
        // but not the centre, so the callers write the centre as plain numbers that depend on
        // size: about 50 for a size of 100, about 55 for 110. Change size and those numbers must
        // follow.
        double r = size / 2 - 2;
        art::roundButton(cr, size / 2, size / 2, r, face);
        icon(cr, r);
    });
}

// The file names written here are spelled out again in topBar and layouts, including the ones
// built from menus.json with the mode_, dept_ and aisle_ prefixes. Rename a picture in both
// places. Sizes are in drawing units; the scale multiplies them into pixels.
void buttons(const Ctx& k) {
    Color white = k.c("white");
    roundIconButton(k, "buttons/button_home.png", 100, 1, k.c("blue"), [&](cairo_t* cr, double r) {
        art::houseIcon(cr, 50, 48, r * 1.05, white);
    });
    roundIconButton(k, "buttons/button_moregames.png", 110, 1, k.c("pink"), [&](cairo_t* cr, double r) {
        const char* tiles[] = {"yellow", "mint", "blue", "orange"};
        for (int i = 0; i < 4; ++i) {
            // The low bit of i picks the column and i / 2 the row, so the colours go top left, top
            // right, bottom left, bottom right. Centres 0.3 r off the middle and half sides of
            // 0.24 r leave 0.12 r between tiles.
            double tx = 55 + (i % 2 ? 1 : -1) * r * 0.3, ty = 53 + (i / 2 ? 1 : -1) * r * 0.3;
            gen::roundedRectPath(cr, tx - r * 0.24, ty - r * 0.24, r * 0.48, r * 0.48, r * 0.12);
            gen::fillAndOutline(cr, k.c(tiles[i]), white, r * 0.07);
        }
    });
    roundIconButton(k, "buttons/button_play.png", 240, 2, k.c("green"), [&](cairo_t* cr, double r) {
        art::playIcon(cr, 128, 116, r * 1.0, white);
    });
    // Both states share the drawing and differ in face colour and slash: off is grey and gets a
    // slash painted over the icon. The speaker is also told the state, while the note looks the
    // same in both.
    for (bool on : {true, false}) {
        std::string state = on ? "on" : "off";
        Color face = on ? k.c("orange") : Color::hex("#adb5bd");
        roundIconButton(k, "buttons/music_" + state + ".png", 110, 2, face, [&](cairo_t* cr, double r) {
            art::noteIcon(cr, 55, 52, r * 1.05, white);
            if (!on) art::slash(cr, 55, 52, r * 1.3);
        });
        roundIconButton(k, "buttons/sound_" + state + ".png", 110, 2,
                        on ? k.c("mint") : Color::hex("#adb5bd"), [&](cairo_t* cr, double r) {
                            art::speakerIcon(cr, 58, 52, r * 1.05, white, on);
                            if (!on) art::slash(cr, 55, 52, r * 1.3);
                        });
    }
    for (bool right : {true, false}) {
        roundIconButton(k, std::string("buttons/arrow_") + (right ? "right" : "left") + ".png", 112, 2,
                        k.c("orange"), [&](cairo_t* cr, double r) {
                            art::arrowIcon(cr, 56, 52, r * 1.05, right, white);
                        });
    }

    // The coin plate: a coin, room for the balance, and a little plus.
    art::picture(k.file("buttons/button_store.png"), 300, 96, 1, [&](cairo_t* cr) {
        Color plate = k.c("plate");
        // A darker copy, 4 units lower and 2 taller than the plate, is painted first. What stays
        // visible below the plate reads as its thick lower edge.
        gen::roundedRectPath(cr, 8, 14, 286, 74, 37);
        gen::setColor(cr, plate.darker(0.45));
        cairo_fill(cr);
        gen::roundedRectPath(cr, 8, 10, 286, 72, 36);
        gen::fillAndOutline(cr, plate, plate.darker(0.4), 5);
        art::coin(cr, 46, 46, 40);
        art::roundButton(cr, 268, 46, 24, k.c("green"));
        gen::roundedRectPath(cr, 258, 41, 20, 8, 3);
        gen::roundedRectPath(cr, 264, 35, 8, 20, 3);
        gen::setColor(cr, white);
        cairo_fill(cr);
    });

    // Watch a video for coins.
    art::picture(k.file("buttons/button_video.png"), 200, 120, 1, [&](cairo_t* cr) {
        art::cardButton(cr, 4, 4, 192, 112, 28, k.c("purple"));
        gen::roundedRectPath(cr, 20, 20, 84, 62, 12);
        gen::fillAndOutline(cr, Color::hex("#343a40"), Color::hex("#212529"), 4);
        art::playIcon(cr, 63, 51, 34, white);
        art::coin(cr, 150, 40, 26);
        // The text comes straight from menus.json. at() throws when the key is missing, so a gap
        // in the document ends the run instead of giving a blank label.
        art::label(cr, k.doc.at("videoReward"), 150, 86, 26, white, k.c("purple").darker(0.5), 5);
    });

    art::picture(k.file("buttons/title_store.png"), 520, 110, 1, [&](cairo_t* cr) {
        Color ribbon = k.c("red");
        for (int side = -1; side <= 1; side += 2) {
            // ex is the outer end of a ribbon tail, and multiplying by side mirrors it. The left
            // tail runs from 10 to 80 with its notch at 34, the right one from 510 to 440 with its
            // notch at 486. The main band, 56 to 464, is painted later and covers the inner ends.
            double ex = side < 0 ? 10 : 510;
            cairo_new_path(cr);
            cairo_move_to(cr, ex, 34);
            cairo_line_to(cr, ex - side * 70, 34);
            cairo_line_to(cr, ex - side * 70, 96);
            cairo_line_to(cr, ex, 96);
            cairo_line_to(cr, ex - side * 24, 65);
            cairo_close_path(cr);
            gen::fillAndOutline(cr, ribbon.darker(0.2), ribbon.darker(0.5), 4);
        }
        gen::roundedRectPath(cr, 56, 10, 408, 80, 24);
        gen::fillAndOutline(cr, ribbon, ribbon.darker(0.45), 5);
        art::coin(cr, 98, 50, 28);
        art::coin(cr, 422, 50, 28);
        art::label(cr, k.doc.at("words").at("coinShop"), 260, 50, 44, white, ribbon.darker(0.5), 6);
    });

    for (const auto& u : k.doc.at("unlock")) {
        art::picture(k.file("buttons/" + u.at("file").get<std::string>() + ".png"), 256, 80, 2,
                     [&](cairo_t* cr) {
                         // This face goes directly to hex, so it has to be a hex colour in
                         // menus.json. The faces of modes and departments go through k.c and may
                         // be palette names; the aisles' faces follow the rule used here.
                         Color face = Color::hex(u.at("face"));
                         art::cardButton(cr, 2, 2, 252, 76, 36, face);
                         art::padlockIcon(cr, 44, 34, 50, true);
                         art::coin(cr, 112, 37, 22);
                         art::label(cr, u.at("price"), 184, 37, 40, white, face.darker(0.5), 6);
                     });
    }

    // The register; reused as the drugstore's check-out button. The quick
    // mart stands it at 0.9 W, so the card keeps a margin that leaves all of it
    // on the canvas.
    art::picture(k.file("buttons/button_cashier.png"), 264, 280, 2, [&](cairo_t* cr) {
        // Shrinks everything that follows to 0.83 about the picture's centre, so the drawing below
        // can keep its full-size numbers. The card's left edge at 4 lands at 132 - 0.83 * 128,
        // about 26.
        cairo_translate(cr, 132, 140);
        cairo_scale(cr, 0.83, 0.83);
        cairo_translate(cr, -132, -140);
        art::cardButton(cr, 4, 4, 256, 272, 40, k.c("yellow"));
        art::registerIcon(cr, 132, 128, 190, k.c("blue"));
        art::coin(cr, 200, 224, 26);
        art::coin(cr, 170, 234, 22);
        art::cartIcon(cr, 70, 222, 62, k.c("orange"));
    });

    // The demo-game button: a little app tile with a star.
    art::picture(k.file("buttons/demo_button.png"), 226, 226, 2, [&](cairo_t* cr) {
        gen::roundedRectPath(cr, 8, 8, 210, 210, 48);
        gen::fillVerticalGradient(cr, 8, 218, k.c("pink"), k.c("purple"));
        // Strokes the path that the gradient fill left in place, so no shape may be added between
        // the fill and this stroke.
        gen::setColor(cr, k.c("purple").darker(0.45));
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        art::star(cr, 113, 106, 70, k.c("yellow"), 7);
        gen::roundedRectPath(cr, 58, 160, 110, 44, 22);
        gen::fillAndOutline(cr, k.c("red"), k.c("red").darker(0.45), 4);
        art::label(cr, k.doc.at("words").at("free"), 113, 182, 28, white, k.c("red").darker(0.5), 4);
    });

    // The pointing hand: index finger up (the screens turn it to point left).
    art::picture(k.file("buttons/button_hand.png"), 98, 134.75, 4, [&](cairo_t* cr) {
        // The parts overlap and their order gives the depth: fist, index finger, curled fingers,
        // then the thumb on top. At scale 4 the odd height of 134.75 comes out as whole pixels,
        // 392 by 539.
        Color skin = Color::hex("#ffd8a8"), line = Color::hex("#c77a3a");
        double lw = 3.2;
        // cuff
        gen::roundedRectPath(cr, 24, 112, 52, 20, 6);
        gen::fillAndOutline(cr, k.c("blue"), k.c("blue").darker(0.4), lw);
        // fist
        gen::roundedRectPath(cr, 18, 56, 64, 60, 22);
        gen::fillAndOutline(cr, skin, line, lw);
        // index finger
        gen::roundedRectPath(cr, 22, 6, 22, 66, 11);
        gen::fillAndOutline(cr, skin, line, lw);
        // curled fingers
        for (int i = 0; i < 3; ++i) {
            // Fingers 15 wide at a step of 13 overlap by 2 units, so their outlines merge into one
            // line. The last ends at 83, about level with the fist's right edge at 82.
            gen::roundedRectPath(cr, 42 + i * 13, 56, 15, 28, 7);
            gen::fillAndOutline(cr, skin, line, lw * 0.8);
        }
        // thumb across the fist
        gen::roundedRectPath(cr, 10, 74, 42, 18, 9);
        gen::fillAndOutline(cr, skin, line, lw);
        gen::ellipsePath(cr, 33, 16, 5, 4);
        gen::setColor(cr, Color{1, 1, 1, 0.7});
        cairo_fill(cr);
    });

    // Mode buttons: the four shops.
    for (const auto& m : k.doc.at("modes")) {
        std::string name = m.at("name");
        Color face = k.c(m.at("face"));
        art::picture(k.file("buttons/mode_" + name + ".png"), 230, 300, 2, [&](cairo_t* cr) {
            art::cardButton(cr, 3, 3, 224, 294, 34, face);
            gen::roundedRectPath(cr, 16, 16, 198, 262, 24);
            gen::fillVerticalGradient(cr, 16, 278, k.c("sky"), k.c("skyLow"));
            cairo_new_path(cr);
            gen::roundedRectPath(cr, 16, 230, 198, 48, 20);
            gen::setColor(cr, k.c("grass"));
            cairo_fill(cr);
            // The mode named "gas" has its own drawing and reads nothing but name and face. Any
            // other name is drawn as a shop front and also needs stripes, width, wall and sign in
            // menus.json, with two colours in stripes.
            if (name == "gas") {
                gasPump(cr, 96, 262, 200);
                art::emoji(cr, k.emoji, "🚗", 172, 240, 76);
            } else {
                auto st = m.at("stripes");
                shopFront(cr, k, 115, 262, 190 * m.at("width").get<double>(), 196, k.c(m.at("wall")),
                          k.c(st[0]), k.c(st[1]), m.at("sign"));
            }
        });
    }

    // Department buttons: a peek into each section.
    for (const auto& d : k.doc.at("departments")) {
        auto goods = d.at("goods").get<std::vector<std::string>>();
        Color face = k.c(d.at("face"));
        art::picture(k.file("buttons/dept_" + d.at("button").get<std::string>() + ".png"), 300, 210, 2,
                     [&](cairo_t* cr) {
                         art::cardButton(cr, 3, 3, 294, 204, 30, face);
                         // The scene uses the same goods and wall as the section's background
                         // picture, so button and section match. It leaves 16 units at the sides
                         // and 14 on top, but 24 below, where the card's lower edge stays visible.
                         sectionScene(cr, k, 16, 14, 268, 172, face, k.c(d.at("wall")), goods);
                     });
    }

    // Aisle buttons: a big picture of the aisle's goods.
    for (const auto& a : k.doc.at("aisles")) {
        auto goods = a.at("goods").get<std::vector<std::string>>();
        Color face = Color::hex(a.at("face"));
        art::picture(k.file("buttons/aisle_" + a.at("name").get<std::string>() + ".png"), 250, 200, 2,
                     [&](cairo_t* cr) {
                         art::cardButton(cr, 3, 3, 244, 194, 32, face);
                         gen::ellipsePath(cr, 125, 92, 78, 70);
                         gen::setColor(cr, Color{1, 1, 1, 0.55});
                         cairo_fill(cr);
                         // Shows the first three goods, one large and two small in front of it at
                         // the lower corners. An aisle therefore needs at least three entries;
                         // further ones are not drawn.
                         art::emoji(cr, k.emoji, goods[0], 125, 88, 112);
                         art::emoji(cr, k.emoji, goods[1], 46, 150, 54);
                         art::emoji(cr, k.emoji, goods[2], 204, 150, 54);
                     });
    }
}

// ---------------------------------------------------------------- logo, prompts, bar

void logo(const Ctx& k) {
    const json& l = k.doc.at("logo");
    std::string text = l.at("text");
    auto colors = l.at("colors").get<std::vector<std::string>>();
    art::picture(k.file("logo.png"), 620, 220, 2, [&](cairo_t* cr) {
        // a cloud-like plate behind the letters
        gen::roundedRectPath(cr, 20, 36, 580, 160, 80);
        gen::fillAndOutline(cr, k.c("white"), k.c("blue").darker(0.2), 8);
        double size = 118, x = 64;
        cairo_select_font_face(cr, "Quicksand", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, size);
        // measure the word to centre it
        cairo_text_extents_t all;
        // Measures the whole word in the font and size set just above, so that half its advance
        // can be taken off 310, the middle of the 620-wide picture. A word 400 wide would start at
        // 110.
        cairo_text_extents(cr, text.c_str(), &all);
        x = 310 - all.x_advance / 2;
        for (size_t i = 0; i < text.size(); ++i) {
            // Takes one byte as one letter, so the logo text has to be plain ASCII; a letter
            // stored in several bytes would be cut apart.
            std::string ch(1, text[i]);
            cairo_text_extents_t e;
            cairo_text_extents(cr, ch.c_str(), &e);
            // x is the pen position at the letter's left, and half the advance gives its centre.
            // Letters with an even index sit 8 units above y 112 and lean left, odd ones sit 8
            // below and lean right.
            double cx = x + e.x_advance / 2, cy = 112 + (i % 2 ? 8 : -8);
            // Besides undoing the shift and tilt, the restore brings back the font and size chosen
            // before the loop. The next letter is thus measured correctly whatever font
            // drawCenteredText selects.
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, (i % 2 ? 1 : -1) * 0.06);
            // Colours are reused from the start when the word has more letters than the list has
            // entries. The list must hold at least one.
            Color fill = k.c(colors[i % colors.size()]);
            Color outline = fill.darker(0.5);
            gen::drawCenteredText(cr, ch, 0, 0, size, fill, &outline, 10);
            cairo_restore(cr);
            x += e.x_advance;
        }
        art::coin(cr, 566, 178, 34);
        art::emoji(cr, k.emoji, "🛒", 60, 176, 84);
    });
}

void prompts(const Ctx& k) {
    Color ink = k.c("ink"), white = k.c("white");
    auto card = [&](cairo_t* cr, double w, double h) {
        // The shadow has the card's size but lies 6 units lower, and is painted first so that just
        // a strip shows beneath. The card leaves 10 units free below it, which the shadow's offset
        // and a margin of 4 use up.
        gen::roundedRectPath(cr, 6, 10, w - 12, h - 14, 30);
        gen::setColor(cr, Color{0, 0, 0, 0.18});
        cairo_fill(cr);
        gen::roundedRectPath(cr, 6, 4, w - 12, h - 14, 30);
        gen::fillAndOutline(cr, k.c("cream"), k.c("orange").darker(0.3), 6);
    };
    for (int count : {5, 10}) {
        art::picture(k.file("prompt/text_shop" + std::to_string(count) + ".png"), 270, 130, 1,
                     [&](cairo_t* cr) {
                         card(cr, 270, 130);
                         art::cartIcon(cr, 72, 62, 100, k.c("orange"));
                         Color orange = k.c("orange").darker(0.45);
                         art::label(cr, std::to_string(count), 190, 56, 78, k.c("yellow"), orange, 10);
                         // little boxes, one for each thing to buy
                         int perRow = 5;
                         for (int i = 0; i < count; ++i) {
                             double bx = 138 + (i % perRow) * 21, by = 96 + (i / perRow) * 0;
                             // Ten boxes make two rows, at 88 and 98; the boxes are 12 high, so
                             // the rows overlap by 2. Five boxes keep the single row at 96. Both
                             // rows start at 138 and end at 238, inside the 270-wide card.
                             if (count > perRow) by = 92 + (i / perRow) * 10 - 4;
                             gen::roundedRectPath(cr, bx, by, 16, 12, 4);
                             gen::fillAndOutline(cr, k.c("green"), k.c("green").darker(0.4), 2);
                         }
                     });
    }
    art::picture(k.file("prompt/text_shopmorecheckout.png"), 620, 320, 1, [&](cairo_t* cr) {
        card(cr, 620, 320);
        // The card reads as three columns centred on 150, 310 and 468: cart, joining word,
        // register. The words come from menus.json and are drawn at fixed sizes, so longer ones
        // may run into the next column.
        const json& w = k.doc.at("words");
        art::cartIcon(cr, 150, 130, 190, k.c("orange"));
        art::emoji(cr, k.emoji, "💊", 172, 78, 50);
        art::label(cr, w.at("shopMore"), 150, 256, 40, white, ink, 7);
        art::label(cr, w.at("or"), 310, 150, 44, k.c("purple"), white, 6);
        art::registerIcon(cr, 468, 136, 170, k.c("blue"));
        art::label(cr, w.at("pay"), 468, 256, 44, white, ink, 7);
    });
}

void inventoryBar(const Ctx& k) {
    // 1450 by 273 pixels, drawn at half size; eight places 165 pixels apart
    // around the centre, as the screens lay the items out.
    art::picture(k.file("inventory_bar.png"), 1450, 273, 1, [&](cairo_t* cr) {
        // A slim board in the lower part of the picture, just around the
        // places: above it, what the customer's cart holds stays in sight.
        Color wood = Color::hex("#f4a259");
        // The darker board lies 12 units lower than the one painted over it, and the strip left
        // showing forms the bar's front edge.
        gen::roundedRectPath(cr, 8, 64, 1434, 174, 60);
        gen::setColor(cr, wood.darker(0.5));
        cairo_fill(cr);
        gen::roundedRectPath(cr, 8, 52, 1434, 174, 60);
        gen::fillAndOutline(cr, wood, wood.darker(0.45), 12);
        gen::roundedRectPath(cr, 44, 60, 1362, 10, 5);
        gen::setColor(cr, Color{1, 1, 1, 0.25});
        cairo_fill(cr);
        for (int i = 0; i < 8; ++i) {
            // The first place is centred at 725 - 576 = 149 and the last at 149 + 7 * 165 = 1304.
            // Places 144 wide leave 21 units between them. The vertical centre is the picture's
            // middle, 136.5, moved down 6. The screens put items at this spacing, so it cannot
            // change here alone.
            double cx = 725 - 576 + 165 * i, cy = 136.5 + 6;
            gen::roundedRectPath(cr, cx - 72, cy - 72, 144, 144, 36);
            gen::fillAndOutline(cr, k.c("cream"), wood.darker(0.3), 8);
        }
    });
}

// ---------------------------------------------------------------- layouts

const std::string kImg = "assets/images/";

// Adds the row of buttons that the mode, supermarket and drugstore menus have in common. The
// numbers are centre x, centre y, width and height: home spans 14 to 118, and the coin plate
// follows from 140 to 440. The title menu and the play screens place their own.
void topBar(gen::Layout& l) {
    l.oneStateButton("button_home", kImg + "buttons/button_home.png", 66, 68, 104, 104, "home_hit");
    l.oneStateButton("coins", kImg + "buttons/button_store.png", 290, 68, 300, 96, "store_hit");
    l.oneStateButton("button_video", kImg + "buttons/button_video.png", 548, 68, 170, 102,
                     "rewarded_video_hit");
    l.oneStateButton("button_moregames", kImg + "buttons/button_moregames.png", 944, 68, 110, 110,
                     "more_games_hit");
    // The off picture is given before the on picture; swapping them would show the wrong state.
    l.toggle("button_music", kImg + "buttons/music_off.png", kImg + "buttons/music_on.png", 1068, 68,
             110, 110, "button_music");
}

// Builds one Layout per screen in its own block, so no entries carry over from one screen to the
// next. Sizes are in drawing units, not pixels: the play button is a 480-pixel picture placed 240
// wide.
void layouts(const fs::path& res, const Ctx& k) {
    {
        gen::Layout l;
        l.image("background", kImg + "background/menu_bg.png", W / 2, H / 2, W, H);
        // Placed a little smaller than drawn, with its shape kept: 580 / 620 of the height 220 is
        // about 206.
        l.image("logo", kImg + "logo.png", 640, 176, 580, 206);
        l.oneStateButton("button_play", kImg + "buttons/button_play.png", 640, 460, 240, 240,
                         "play_hit");
        l.oneStateButton("button_moregames", kImg + "buttons/button_moregames.png", 944, 68, 110,
                         110, "more_games_hit");
        l.toggle("button_music", kImg + "buttons/music_off.png", kImg + "buttons/music_on.png", 1068,
                 68, 110, 110, "button_music");
        l.write(res, "menu/menu");
    }
    {
        gen::Layout l;
        l.image("background", kImg + "background/modes_bg.png", W / 2, H / 2, W, H);
        // One x for each mode, in the order of menus.json, 270 apart for buttons 230 wide. There
        // are four places, so a fifth mode needs another entry here first.
        const double xs[] = {163, 433, 703, 973};
        int i = 0;
        for (const auto& m : k.doc.at("modes")) {
            std::string name = m.at("name");
            l.oneStateButton(name, kImg + "buttons/mode_" + name + ".png", xs[i++], 440, 230, 300,
                             "level_hit");
        }
        topBar(l);
        l.write(res, "menu/modes");
    }
    {
        gen::Layout l;
        l.image("background", kImg + "background/supermarket_bg.png", W / 2, H / 2, W, H);
        // Three places on top and two below, centred under the gaps: 388 is halfway between 208
        // and 568. Departments take them in document order, and there must be no more than five.
        const double pos[5][2] = {{208, 290}, {568, 290}, {928, 290}, {388, 560}, {748, 560}};
        int i = 0;
        for (const auto& d : k.doc.at("departments")) {
            std::string b = d.at("button");
            l.oneStateButton(b, kImg + "buttons/dept_" + b + ".png", pos[i][0], pos[i][1], 300, 210,
                             "level_hit");
            ++i;
        }
        topBar(l);
        l.write(res, "menu/supermarket_modes");
    }
    {
        gen::Layout l;
        l.image("background", kImg + "background/drugstore_bg.png", W / 2, H / 2, W, H);
        // The five aisles fill a three by two grid except for its last place, at 936 and 560,
        // which the cashier button takes after the loop. A sixth aisle would need a new
        // arrangement.
        const double pos[5][2] = {{200, 300}, {568, 300}, {936, 300}, {200, 560}, {568, 560}};
        int i = 0;
        for (const auto& a : k.doc.at("aisles")) {
            std::string n = a.at("name");
            l.oneStateButton(n, kImg + "buttons/aisle_" + n + ".png", pos[i][0], pos[i][1], 250, 200,
                             "level_hit");
            ++i;
        }
        // The 264 by 280 register picture is scaled by 5 / 6, which gives 220 by about 233 and
        // keeps its shape.
        l.oneStateButton("cashier", kImg + "buttons/button_cashier.png", 936, 560, 220, 233,
                         "level_hit");
        topBar(l);
        l.write(res, "menu/drug_modes");
    }
    {
        // Laid over the play screens: home, and the two pan arrows. pan_left
        // moves the shelves to the left, so it points the way the customer walks.
        gen::Layout l;
        l.oneStateButton("button_home", kImg + "buttons/button_home.png", 56, 56, 96, 96, "home_hit");
        l.oneStateButton("pan_left", kImg + "buttons/arrow_right.png", 1072, 180, 112, 112, "pan_hit");
        l.oneStateButton("pan_right", kImg + "buttons/arrow_left.png", 64, 180, 112, 112, "pan_hit");
        l.write(res, "gameplay/ui");
    }
}


// ---------------------------------------------------------------- grown-ups

// The grown-ups' corner: the card the gate and the parent panel stand on,
// their keys and choices, the small lock that leads there from the title, and
// the calm night card of the break reminder.
void grownUps(const Ctx& k) {
    // Follows the same pattern as the other cards: a darker shape lower down, then the face on
    // top. The last block is a full-canvas night scene, where the moon depends on a clip that must
    // not reach the rest of the drawing.
    Color cream = k.c("cream");
    art::picture(k.file("buttons/parent_card.png"), 800, 640, 1, [&](cairo_t* cr) {
        Color rim = k.c("orange");
        gen::roundedRectPath(cr, 6, 14, 788, 620, 48);
        gen::setColor(cr, rim.darker(0.25));
        cairo_fill(cr);
        gen::roundedRectPath(cr, 6, 6, 788, 616, 48);
        gen::fillAndOutline(cr, cream, rim.darker(0.35), 8);
    });
    art::picture(k.file("buttons/parent_key.png"), 100, 100, 2, [&](cairo_t* cr) {
        art::cardButton(cr, 2, 2, 96, 96, 22, k.c("yellow"));
    });
    // The two choice pictures differ just in colour, green for on and grey for off, and have no
    // text of their own.
    for (bool on : {true, false}) {
        Color face = on ? k.c("green") : Color::hex("#adb5bd");
        art::picture(k.file(std::string("buttons/parent_choice_") + (on ? "on" : "off") + ".png"), 160, 80, 2,
                     [&](cairo_t* cr) { art::cardButton(cr, 2, 2, 156, 76, 24, face); });
    }
    art::picture(k.file("buttons/parent_wide.png"), 340, 84, 2, [&](cairo_t* cr) {
        art::cardButton(cr, 2, 2, 336, 80, 28, k.c("blue"));
    });
    roundIconButton(k, "buttons/button_parents.png", 72, 2, k.c("purple"), [&](cairo_t* cr, double r) {
        art::padlockIcon(cr, 36, 30, r * 1.1, false);
    });
    // A sleepy moon among stars on the deep blue of the evening.
    art::picture(k.file("background/break_night.png"), W, H, 1, [&](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, W, H);
        gen::fillVerticalGradient(cr, 0, H, Color::hex("#364fc7"), Color::hex("#748ffc"));
        cairo_new_path(cr);
        const double stars[][3] = {{120, 110, 18}, {300, 70, 12}, {860, 90, 16}, {1010, 200, 20},
                                   {200, 300, 10}, {960, 420, 12}, {90, 560, 16}, {1050, 640, 14}};
        // The three numbers are the star's x, its y and its size. The stars are painted before the
        // clip is set, so the moon's cut-out does not affect them.
        for (const auto& s : stars) art::star(cr, s[0], s[1], s[2], k.c("yellow"), 2);
        // The crescent: the moon with a round bite clipped away.
        Color moon = Color::hex("#fff3bf");
        cairo_save(cr);
        // The canvas rectangle and the circle together, under the even-odd rule, give a clip of
        // everything except the circle. The rule has to be set before cairo_clip, which reads it.
        // The restore afterwards drops both the clip and the rule.
        cairo_rectangle(cr, 0, 0, W, H);
        gen::ellipsePath(cr, W / 2 + 55, 215, 95, 95);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_clip(cr);
        // The bite lies 55 to the right of the moon's centre and 35 above it, so the crescent is
        // thickest at the lower left, about 110 + 65 - 95 = 80 units. The outline follows the
        // outer edge alone; the bitten edge stays plain.
        gen::ellipsePath(cr, W / 2, 250, 110, 110);
        gen::fillAndOutline(cr, moon, moon.darker(0.35), 6);
        cairo_restore(cr);
    });
}

}  // namespace

// Returns 2 on a wrong argument count before anything is read or written. Otherwise it reads
// menus.json once and hands that one document to the palette, the drawing functions and the
// layouts, so that names and colours agree.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <resources dir> <content dir>\n", argv[0]);
        return 2;
    }
    fs::path res = argv[1], content = argv[2];
    json doc = art::readJson(content / "menus.json");
    art::Palette pal(doc);
    gen::EmojiFont emoji;
    // The palette, font and document have to exist before this line and stay alive through the
    // calls below, as k refers to them without owning them.
    Ctx k{res / "assets" / "images", pal, emoji, doc};
    backgrounds(k);
    buttons(k);
    logo(k);
    prompts(k);
    inventoryBar(k);
    grownUps(k);
    layouts(res, k);
    return 0;
}
