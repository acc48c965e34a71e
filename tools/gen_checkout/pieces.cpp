// The checkout pictures. Each picture is drawn in scene units with the
// picture's own box mapped onto its pixels, so a shape drawn at (x, y) here
// lands at (x, y) on the screen once the layout places the picture.
#include "checkout.h"

#include <cmath>
#include <string>

namespace checkout {

using gen::Canvas;

namespace {

// A picture covering the scene box (left, top, w, h), drawn at k pixels a unit.
class Sheet {
public:
    // Cairo applies the transform set last first, so a point is shifted by the box corner and then
    // scaled: (x, y) lands on pixel ((x - left) * k, (y - top) * k). With k = 2, a shape 10 units
    // right of `left` starts at pixel 20. Swapping the two calls would leave the shift unscaled.
    Sheet(double left, double top, double w, double h, double k)
        : canvas_(int(std::lround(w * k)), int(std::lround(h * k))) {
        cr = canvas_.cr();
        cairo_scale(cr, k, k);
        cairo_translate(cr, -left, -top);
    }
    void save(const fs::path& path) const { canvas_.savePng(path); }

    // Borrowed from canvas_ and valid for as long as the Sheet lives; callers draw through it but
    // must not destroy it. It is set in the constructor body because members are built in
    // declaration order, and canvas_ comes after it.
    cairo_t* cr;

private:
    Canvas canvas_;
};

const Color kWhite{1, 1, 1, 1};
const Color kInk = Color::hex("#2E3440");

// Strokes whatever path the caller has built, and cairo_stroke then clears that path, so a second
// stroke needs the path drawn again. The width is in user units: 4 on a Sheet with k = 2 is 8
// pixels. The round joins and caps stay set on the context afterwards.
void outlineOnly(cairo_t* cr, const Color& c, double width) {
    gen::setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

// Uses up the current path. Where a shape needs a translucent fill and an outline, the code calls
// cairo_fill_preserve instead, so that the path survives for the stroke.
void fill(cairo_t* cr, const Color& c) {
    gen::setColor(cr, c);
    cairo_fill(cr);
}

// Expects no unfinished path on the context: the move only opens a new subpath, so anything left
// over would be stroked along with the line.
void line(cairo_t* cr, double x0, double y0, double x1, double y1, const Color& c, double width) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    outlineOnly(cr, c, width);
}

// The emoji picture with its box's centre at (cx, cy).
void emojiAt(cairo_t* cr, const gen::EmojiFont& font, const std::string& e, double cx, double cy,
             double size) {
    // The surface is destroyed at the end of this function, so what render returns is treated as
    // the caller's own reference.
    cairo_surface_t* s = font.render(e);
    double sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
    // Fits the longer side to `size` and keeps the proportions. A 128 x 100 picture at size 64
    // gets k = 0.5 and is drawn 64 x 50, starting at (cx - 32, cy - 25).
    double k = size / std::max(sw, sh);
    gen::drawSurface(cr, s, cx - sw * k / 2, cy - sh * k / 2, sw * k, sh * k);
    cairo_surface_destroy(s);
}

// A soft glossy highlight in the top left of a shape.
void shine(cairo_t* cr, double x, double y, double w, double h, double alpha = 0.35) {
    gen::ellipsePath(cr, x, y, w, h);
    fill(cr, kWhite.withAlpha(alpha));
}

// Barcode bars inside the box.
void barcode(cairo_t* cr, double x, double y, double w, double h) {
    // Bar widths in relative units. Each bar is followed by a gap of one unit, so the 18 bars sum
    // to 29 units and the whole pattern to 47.
    static const int widths[] = {2, 1, 1, 3, 1, 2, 1, 1, 2, 3, 1, 1, 2, 1, 3, 1, 2, 1};
    double total = 0;
    for (int v : widths) total += v + 1;
    // Stretches the pattern to the box. For w = 56 a unit is 56 / 47, about 1.19. The gap after
    // the last bar is counted too, so the bars stop one unit short of the right edge.
    double unit = w / total, at = x;
    for (int v : widths) {
        // The bars gather in one path, which a single fill after the loop paints.
        cairo_rectangle(cr, at, y, v * unit, h);
        at += (v + 1) * unit;
    }
    fill(cr, kInk);
}

// Garland of little flags along the top of a wall.
void bunting(cairo_t* cr, double width, const std::vector<Color>& flags) {
    // The string is pinned every 190 units at height `top` and hangs `sag` lower midway between
    // two pins.
    const double pin = 190, sag = 22, top = 20;
    auto stringY = [&](double x) {
        double t = std::fmod(x, pin) / pin;
        // A parabola: 4t(1 - t) is 0 at the pins and 1 halfway, so the string runs from y = 20 at
        // x = 0 down to 42 at x = 95 and back to 20 at x = 190.
        return top + sag * 4 * t * (1 - t);
    };
    int n = 0;
    // Flags are 30 wide with a gap of 8. Both upper corners are sampled from the string, so a flag
    // tilts with the slope, and its tip hangs 40 below their average height.
    for (double x = 18; x < width; x += 38, ++n) {
        double y0 = stringY(x), y1 = stringY(x + 30);
        cairo_move_to(cr, x, y0);
        cairo_line_to(cr, x + 30, y1);
        cairo_line_to(cr, x + 15, (y0 + y1) / 2 + 40);
        cairo_close_path(cr);
        // The colours repeat in order along the string. The list must hold at least one colour,
        // because the remainder by a size of zero is undefined.
        const Color& c = flags[n % flags.size()];
        gen::fillAndOutline(cr, c, c.darker(0.3), 3);
    }
    // The string goes over the flags and hides their top edges. Control points a third of the way
    // along, lowered by 1.33 * sag, put the middle of the curve 0.75 * 1.33 * 22, about 22, below
    // the pins, which matches stringY. Change one and the flags come off the string.
    for (double x = 0; x < width; x += pin) {
        cairo_move_to(cr, x, top);
        cairo_curve_to(cr, x + pin / 3, top + sag * 1.33, x + 2 * pin / 3, top + sag * 1.33, x + pin, top);
    }
    outlineOnly(cr, Color::hex("#8A6A4A"), 3);
}

// The department sign hanging on the wall.
void sign(cairo_t* cr, const Theme& t, const gen::EmojiFont& emoji, double cx, double cy) {
    // Half the side of the square board. With cy = 215 the board spans y = 143 to 287. The ropes
    // end at 149, inside it, and are drawn first so that the board covers their ends.
    const double half = 72;
    Color rope = Color::hex("#8A6A4A");
    line(cr, cx - 40, 34, cx - 40, cy - half + 6, rope, 4);
    line(cr, cx + 40, 34, cx + 40, cy - half + 6, rope, 4);
    gen::softBox(cr, cx - half, cy - half, 2 * half, 2 * half, 34, t.register_, 6);
    gen::ellipsePath(cr, cx, cy, half - 16, half - 16);
    gen::fillAndOutline(cr, kWhite, t.register_.darker(0.25), 4);
    emojiAt(cr, emoji, t.sign, cx, cy, 86);
}

// Striped wall with the garland; optionally the department sign.
void wall(cairo_t* cr, const Theme& t, double width, const gen::EmojiFont& emoji, bool withSign) {
    // The height 768 is fixed here and in counter, so scenes of another height need both changed.
    // The stripes take the right half of each 96 unit step, and the picture's edge cuts off what
    // runs past it.
    cairo_rectangle(cr, 0, 0, width, 768);
    fill(cr, t.wall);
    for (double x = 0; x < width; x += 96) {
        cairo_rectangle(cr, x + 48, 0, 48, 768);
        fill(cr, t.stripe);
    }
    // A light band under the garland keeps the top of the room bright.
    cairo_rectangle(cr, 0, 0, width, 110);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 110);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    // The path is filled directly because the fill helper would replace this gradient with a plain
    // colour. Cairo holds its own reference to the pattern, so destroying ours after the fill just
    // gives that one up. The band fades to nothing at y = 110 and so shows no lower edge.
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    bunting(cr, width, t.flags);
    if (withSign) sign(cr, t, emoji, 150, 215);
}

// A counter: top surface from `top`, front face from `top + 92`.
void counter(cairo_t* cr, const Theme& t, double width, double top) {
    // The top slab is 100 high but the front starts 92 down, so the slab, drawn later, overlaps it
    // by 8 and hides its upper outline. The shapes also run past the sides of the picture, which
    // keeps their side outlines out of view.
    double front = top + 92;
    Color c = t.counter;
    cairo_rectangle(cr, -10, front, width + 20, 768 - front + 10);
    gen::fillAndOutline(cr, c, c.darker(0.35), 5);
    // Inset panels on the front face.
    for (double x = 20; x < width; x += 250) {
        // Panels are 220 wide in steps of 250, leaving gaps of 30. Their lower end falls at y =
        // 784, below the 768 scene, so the rounded bottom corners are cut off and the panels seem
        // to go on downwards.
        gen::roundedRectPath(cr, x, front + 16, 220, 768 - front, 22);
        gen::fillAndOutline(cr, c.lighter(0.18), c.darker(0.2), 4);
    }
    gen::roundedRectPath(cr, -20, top, width + 40, 100, 18);
    gen::fillAndOutline(cr, c.lighter(0.45), c.darker(0.35), 5);
    cairo_rectangle(cr, -20, top + 10, width + 40, 8);
    fill(cr, kWhite.withAlpha(0.35));
}

}  // namespace

// The result is relative to the resource root, and callers put `res /` in front. It must not begin
// with a slash, since joining an absolute path would discard the root.
std::string themedPath(const Theme& t, const std::string& file) {
    return kShared + t.key + "/" + file;
}

// --- Themed scenery ------------------------------------------------------------

void drawWall(const fs::path& res, const Theme& t, const gen::EmojiFont& emoji, bool withSign) {
    // With the corner at (0, 0) and a scale of 1, scene units and pixels are the same here.
    Sheet s(0, 0, kSceneW, 768, 1);
    wall(s.cr, t, kSceneW, emoji, withSign);
    s.save(res / themedPath(t, "wall.png"));

    // The wall shelf with a few of the store's goods on it.
    Sheet shelf(0, 0, 250, 90, 1);
    cairo_t* cr = shelf.cr;
    Color wood = Color::hex("#D9A066");
    // The two brackets reach from y = 76 down to 88. The board drawn at the end covers 62 to 78
    // and so hides where they join it.
    for (double x : {40.0, 210.0}) {
        cairo_move_to(cr, x - 14, 76);
        cairo_line_to(cr, x + 14, 76);
        cairo_line_to(cr, x, 88);
        cairo_close_path(cr);
        gen::fillAndOutline(cr, wood.darker(0.15), wood.darker(0.45), 3);
    }
    // Centres fall at x = 36, 95, 154 and 213, so four goods 56 wide fit the 250 wide picture and
    // a fifth, at 272, would mostly miss it. Their boxes end at y = 64, two units below the
    // board's top edge.
    for (size_t i = 0; i < t.shelf.size(); ++i)
        emojiAt(cr, emoji, t.shelf[i], 36 + 59.0 * double(i), 36, 56);
    // Drawn last, so that the goods appear to stand behind the front edge of the board.
    gen::softBox(cr, 3, 62, 244, 16, 7, wood, 4);
    shelf.save(res / themedPath(t, "shelf.png"));
}

// counter works in full scene coordinates, and the Sheet's offset turns y = kCounterTop into the
// picture's top row. The same constant has to go to both, or the counter would be cut or shifted
// in its picture.
void drawCounter(const fs::path& res, const Theme& t) {
    Sheet s(0, kCounterTop, kSceneW, 768 - kCounterTop, 1);
    counter(s.cr, t, kSceneW, kCounterTop);
    s.save(res / themedPath(t, "counter.png"));
}

// The bag is split into two pictures so that an item can be shown between them. Both are laid out
// around kBagX in scene units, which is what makes the halves line up when placed.
void drawBag(const fs::path& res, const Theme& t, const gen::EmojiFont& emoji) {
    Color paper = t.bag;
    Color edge = paper.darker(0.4);
    {
        // Back panel and handle: the dropping item passes in front of these.
        Sheet s(kBagX - kBagBackW / 2, kBagBackTop, kBagBackW, kBagBackBottom - kBagBackTop, 1);
        cairo_t* cr = s.cr;
        // Cairo's y axis points down, so the angles from pi to 2 pi run over the top: from (kBagX
        // - 64, 262) up to y = 198 and down to (kBagX + 64, 262). The arc is built twice because
        // stroking clears it; 9 wide over 16 wide leaves a rim of 3.5 on either side.
        cairo_arc(cr, kBagX, 262, 64, M_PI, 2 * M_PI);
        outlineOnly(cr, edge, 16);
        cairo_arc(cr, kBagX, 262, 64, M_PI, 2 * M_PI);
        outlineOnly(cr, paper.darker(0.12), 9);
        // Starts at y = 252, above the handle's ends at 262, so the handle seems to come from
        // behind the panel.
        gen::roundedRectPath(cr, kBagX - 108, 252, 216, 200, 10);
        gen::fillAndOutline(cr, paper.darker(0.1), edge, 5);
        // The dark inside of the bag, inset by 12 on the left and right so that a border of paper
        // stays visible.
        gen::roundedRectPath(cr, kBagX - 96, 262, 192, 200, 8);
        fill(cr, paper.darker(0.5));
        s.save(res / themedPath(t, "bag_back.png"));
    }
    {
        // Front panel with a zigzag top and the store's sticker.
        Sheet s(kBagX - kBagFrontW / 2, kBagFrontTop, kBagFrontW, kBagFrontBottom - kBagFrontTop, 1);
        cairo_t* cr = s.cr;
        double l = kBagX - 114, r = kBagX + 114, top = 284, bottom = 570;
        cairo_move_to(cr, l, bottom);
        cairo_line_to(cr, l, top);
        // The zigzag is part of the outline, running left to right. The panel is 228 wide, so a
        // tooth is 19: from l the line rises 6 units to l + 9.5 and drops back at l + 19. The
        // twelfth tooth ends exactly at r, where the right side begins.
        int teeth = 12;
        for (int i = 0; i < teeth; ++i) {
            double x0 = l + (r - l) * i / teeth;
            cairo_line_to(cr, x0 + (r - l) / teeth / 2, top - 6);
            cairo_line_to(cr, x0 + (r - l) / teeth, top);
        }
        cairo_line_to(cr, r, bottom);
        cairo_close_path(cr);
        gen::fillAndOutline(cr, paper, edge, 5);
        // Inset by 3 because half of the 5 wide outline, 2.5 units, lies inside the panel edge and
        // would otherwise be painted over.
        cairo_rectangle(cr, l + 3, top + 14, r - l - 6, 12);
        fill(cr, paper.darker(0.12));
        line(cr, l + 22, top + 40, l + 22, bottom - 10, paper.darker(0.1), 4);
        line(cr, r - 22, top + 40, r - 22, bottom - 10, paper.darker(0.1), 4);
        gen::ellipsePath(cr, kBagX, 420, 56, 56);
        gen::fillAndOutline(cr, kWhite, t.register_.darker(0.1), 6);
        emojiAt(cr, emoji, t.sign, kBagX, 420, 72);
        s.save(res / themedPath(t, "bag_front.png"));
    }
}

// The parts are painted from back to front: drawer, neck, keypad deck, hood. Most positions are
// plain scene numbers, so changing the kReg constants moves the crop and not the register; the
// recess for the display follows the kDisplay constants instead.
void drawRegister(const fs::path& res, const Theme& t) {
    Sheet s(kRegLeft, kRegTop, kRegRight - kRegLeft, kRegBottom - kRegTop, 2);
    cairo_t* cr = s.cr;
    Color c = t.register_;
    // Cash drawer.
    gen::softBox(cr, 785, 598, 340, 98, 22, c.darker(0.15), 6);
    gen::roundedRectPath(cr, 905, 636, 110, 18, 9);
    fill(cr, c.darker(0.55));
    // Neck between the hood and the keypad deck.
    cairo_rectangle(cr, 905, 300, 100, 30);
    // The neck spans y = 300 to 330. The deck starts at 318 and the hood ends at 326, so both
    // overlap the neck and, being drawn later, hide its ends.
    gen::fillAndOutline(cr, c.darker(0.12), c.darker(0.35), 5);
    // Keypad deck with a light key panel.
    gen::softBox(cr, 800, 318, 312, 286, 30, c, 6);
    gen::roundedRectPath(cr, 812, 328, 288, 264, 22);
    gen::fillAndOutline(cr, Color::hex("#FFF8EC"), c.darker(0.3), 4);
    // Hood holding the display, with a little receipt slot on top.
    gen::softBox(cr, 900, 134, 110, 30, 12, c.darker(0.1), 5);
    gen::roundedRectPath(cr, 922, 142, 66, 8, 4);
    fill(cr, c.darker(0.6));
    gen::softBox(cr, 790, 152, 330, 174, 34, c, 6);
    shine(cr, 850, 178, 42, 12, 0.4);
    // A recess 12 units larger on each side than the picture from drawDisplay, so the display sits
    // in it with a dark border around it.
    gen::roundedRectPath(cr, kDisplayX - kDisplayW / 2 - 12, kDisplayY - kDisplayH / 2 - 12,
                         kDisplayW + 24, kDisplayH + 24, 20);
    gen::fillAndOutline(cr, c.darker(0.45), c.darker(0.6), 4);
    // Two lamps on the hood.
    gen::ellipsePath(cr, 1080, 182, 9, 9);
    gen::fillAndOutline(cr, Color::hex("#FFE066"), Color::hex("#B89A2E"), 3);
    gen::ellipsePath(cr, 1054, 182, 9, 9);
    gen::fillAndOutline(cr, Color::hex("#7BE38C"), Color::hex("#3E9A4C"), 3);
    s.save(res / themedPath(t, "register.png"));
}

// --- Shared register pieces ----------------------------------------------------

void drawBelt(const fs::path& res) {
    // Each frame is a complete picture of the belt, and the offset of the slats is what differs.
    // Files are numbered from belt1 up to kBeltFrames.
    Color housing = Color::hex("#66707E"), rubber = Color::hex("#3B4049");
    Color slat = Color::hex("#525966"), front = Color::hex("#9AA3AF");
    for (int f = 1; f <= kBeltFrames; ++f) {
        Sheet s(kBeltLeft, kBeltTop, kBeltRight - kBeltLeft, kBeltBottom - kBeltTop, 1);
        cairo_t* cr = s.cr;
        // The housing starts 30 units left of the picture, so its rounded left end is cut off and
        // the belt seems to come from off screen. On the right it stops 3 short of the edge, which
        // leaves room for its outline.
        gen::roundedRectPath(cr, kBeltLeft - 30, kBeltTop + 2, kBeltRight - kBeltLeft + 27, 146, 22);
        gen::fillAndOutline(cr, housing, housing.darker(0.4), 5);
        // Moving surface: the slats step a quarter pitch to the right each frame.
        double surfL = kBeltLeft - 30, surfR = kBeltRight - 14, surfT = kBeltTop + 10, surfB = kBeltTop + 118;
        gen::roundedRectPath(cr, surfL, surfT, surfR - surfL, surfB - surfT, 14);
        gen::setColor(cr, rubber);
        cairo_fill_preserve(cr);
        // A cairo clip can only shrink until the state is restored. Without this pair the front
        // rail, which begins where the moving surface ends, would be almost wholly clipped away.
        // The preserved path from the fill is what cairo_clip uses.
        cairo_save(cr);
        cairo_clip(cr);
        // Frame 1 has no offset, and one step beyond the last frame would be a full pitch, which
        // looks the same as frame 1, so the loop has no jump. For example, a pitch of 40 over 4
        // frames gives 0, 10, 20 and 30.
        double offset = (f - 1) * kBeltPitch / kBeltFrames;
        // Starts one pitch before the surface so that no gap opens on the left as the offset
        // grows. The clip trims the slats at both ends.
        for (double x = surfL - kBeltPitch + offset; x < surfR; x += kBeltPitch) {
            gen::roundedRectPath(cr, x, surfT + 4, 12, surfB - surfT - 8, 5);
            fill(cr, slat);
            cairo_rectangle(cr, x + 2, surfT + 6, 3, surfB - surfT - 12);
            fill(cr, slat.lighter(0.25));
        }
        cairo_restore(cr);
        cairo_rectangle(cr, surfL, surfT, surfR - surfL, 5);
        fill(cr, kWhite.withAlpha(0.12));
        // Front rail with its bolts.
        gen::roundedRectPath(cr, kBeltLeft - 30, kBeltTop + 118, kBeltRight - kBeltLeft + 27, 28, 10);
        // The rail covers the lower part of the housing, from the bottom of the moving surface
        // down.
        gen::fillAndOutline(cr, front, housing.darker(0.4), 4);
        for (double x = 20; x < kBeltRight - 20; x += 90) {
            gen::ellipsePath(cr, x, kBeltTop + 132, 5, 5);
            gen::fillAndOutline(cr, front.lighter(0.4), front.darker(0.4), 2);
        }
        s.save(res / (kShared + "belt" + std::to_string(f) + ".png"));
    }
}

// The shapes are fixed scene numbers, symmetric about x = 627, while the crop comes from the
// kScanner constants. Moving the scanner means changing both.
void drawScanner(const fs::path& res) {
    Sheet s(kScannerX - kScannerW / 2, kScannerY - kScannerH / 2, kScannerW, kScannerH, 2);
    cairo_t* cr = s.cr;
    Color body = Color::hex("#6E7886"), glass = Color::hex("#3A1F2A"), laser = Color::hex("#FF4D5E");
    // Upright window.
    gen::softBox(cr, 567, 436, 120, 166, 22, body, 5);
    gen::roundedRectPath(cr, 580, 449, 94, 138, 14);
    fill(cr, glass);
    for (double y : {478.0, 508.0, 538.0, 566.0}) line(cr, 590, y, 664, y, laser.withAlpha(0.85), 3);
    // Flat window set in the counter.
    cairo_move_to(cr, 537, 600);
    cairo_line_to(cr, 717, 600);
    cairo_line_to(cr, 724, 654);
    cairo_line_to(cr, 530, 654);
    cairo_close_path(cr);
    gen::fillAndOutline(cr, body, body.darker(0.4), 5);
    cairo_move_to(cr, 552, 608);
    cairo_line_to(cr, 702, 608);
    cairo_line_to(cr, 707, 645);
    cairo_line_to(cr, 547, 645);
    cairo_close_path(cr);
    fill(cr, glass);
    // The glow fades to nothing 70 units from its centre, while the glass reaches 75 or more to
    // either side. The rectangle filled below is slightly wider than the slanted glass at its top,
    // but the corners that stick out are fully transparent.
    cairo_pattern_t* glow = cairo_pattern_create_radial(627, 626, 4, 627, 626, 70);
    cairo_pattern_add_color_stop_rgba(glow, 0, laser.r, laser.g, laser.b, 0.6);
    cairo_pattern_add_color_stop_rgba(glow, 1, laser.r, laser.g, laser.b, 0);
    cairo_set_source(cr, glow);
    cairo_rectangle(cr, 547, 608, 160, 37);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // The three beams cross at the centre of the flat window, at about (627, 626.5).
    line(cr, 572, 612, 682, 641, laser, 3);
    line(cr, 572, 641, 682, 612, laser, 3);
    line(cr, 627, 610, 627, 643, laser, 3);
    s.save(res / (kShared + "scanner.png"));
}

// Draws an empty screen, with no digits on it. It takes its box from the same constants as the
// recess in drawRegister, so the two stay matched.
void drawDisplay(const fs::path& res) {
    Sheet s(kDisplayX - kDisplayW / 2, kDisplayY - kDisplayH / 2, kDisplayW, kDisplayH, 2);
    cairo_t* cr = s.cr;
    double l = kDisplayX - kDisplayW / 2, t = kDisplayY - kDisplayH / 2;
    // Inset by 2, half the outline's width, so that the stroke ends at the picture's edge and is
    // not cut.
    gen::roundedRectPath(cr, l + 2, t + 2, kDisplayW - 4, kDisplayH - 4, 14);
    gen::fillVerticalGradient(cr, t, t + kDisplayH, Color::hex("#23312F"), Color::hex("#121A19"));
    // Adds no path of its own: it relies on the gradient fill leaving the rounded box in place.
    outlineOnly(cr, Color::hex("#0A0F0E"), 4);
    // A faint reflection across the glass.
    cairo_move_to(cr, l + 30, t + 6);
    cairo_line_to(cr, l + 70, t + 6);
    cairo_line_to(cr, l + 40, t + kDisplayH - 6);
    cairo_line_to(cr, l + 14, t + kDisplayH - 6);
    cairo_close_path(cr);
    fill(cr, kWhite.withAlpha(0.06));
    s.save(res / (kShared + "display.png"));
}

namespace {

// A chunky key: a coloured face over a darker lip; pressed, the face sinks.
void keyShape(cairo_t* cr, double w, double h, const Color& c, bool pressed) {
    // Up, the face spans 4 to h - 14; pressed, 12 to h - 6. The height is h - 18 in both, so the
    // face slides down 8 without changing size. The lip stays put at the bottom, at h - 4, and the
    // part showing below the face shrinks from 10 to 2. The labels in drawKeys move by the same 8
    // and must be kept in step.
    double lipTop = pressed ? 14 : 12, faceTop = pressed ? 12 : 4, faceBottom = pressed ? h - 6 : h - 14;
    gen::roundedRectPath(cr, 6, lipTop, w - 12, h - lipTop - 4, 24);
    gen::fillAndOutline(cr, c.darker(0.3), c.darker(0.5), 4);
    gen::roundedRectPath(cr, 6, faceTop, w - 12, faceBottom - faceTop, 24);
    gen::fillAndOutline(cr, pressed ? c.darker(0.08) : c, c.darker(0.5), 4);
    if (!pressed) shine(cr, 34, faceTop + 16, 16, 7, 0.45);
}

// Shopping cart pictogram centred at (cx, cy), about 80 units wide.
void cartIcon(cairo_t* cr, double cx, double cy, const Color& c) {
    // One open stroke: the handle, down the back, along the floor of the basket, up the front and
    // back along the rim, ending next to the back edge. The frame for the wheels is drawn
    // separately with a thinner line.
    cairo_move_to(cr, cx - 42, cy - 30);
    cairo_line_to(cr, cx - 28, cy - 30);
    cairo_line_to(cr, cx - 18, cy + 14);
    cairo_line_to(cr, cx + 30, cy + 14);
    cairo_line_to(cr, cx + 40, cy - 18);
    cairo_line_to(cr, cx - 24, cy - 18);
    outlineOnly(cr, c, 9);
    line(cr, cx - 18, cy + 14, cx - 22, cy + 24, c, 7);
    line(cr, cx - 22, cy + 24, cx + 30, cy + 24, c, 7);
    gen::ellipsePath(cr, cx - 14, cy + 36, 8, 8);
    fill(cr, c);
    gen::ellipsePath(cr, cx + 24, cy + 36, 8, 8);
    fill(cr, c);
}

}  // namespace

// Writes an up and a down picture for ten digits, the cart and the total key. These use a plain
// Canvas, so the numbers are pixels from the key's own corner and not scene units. The palette
// must supply a colour for each digit from 0 to 9.
void drawKeys(const fs::path& res, const Palette& p) {
    for (int d = 0; d <= 9; ++d) {
        const Color& c = p.keys[size_t(d)];
        for (bool pressed : {false, true}) {
            Canvas canvas{int(kKeyPx), int(kKeyPx)};
            cairo_t* cr = canvas.cr();
            keyShape(cr, kKeyPx, kKeyPx, c, pressed);
            Color outline = c.darker(0.5);
            // The label's height goes from 51 to 59 when pressed, the same 8 pixels by which
            // keyShape lowers the face.
            gen::drawCenteredText(cr, std::to_string(d), kKeyPx / 2, pressed ? 59 : 51, 66, kWhite,
                                  &outline, 7);
            canvas.savePng(res / (kShared + "key_" + std::to_string(d) + (pressed ? "_down" : "") + ".png"));
        }
    }
    for (bool pressed : {false, true}) {
        // The icons and text on the side keys are shifted by this much, to follow the face that
        // keyShape lowers by 8.
        double dy = pressed ? 8 : 0;
        std::string suffix = pressed ? "_down.png" : ".png";
        {
            Canvas canvas{int(kSideKeyPxW), int(kSideKeyPxH)};
            cairo_t* cr = canvas.cr();
            keyShape(cr, kSideKeyPxW, kSideKeyPxH, p.cartKey, pressed);
            // A dark copy 4 pixels lower, drawn before the white cart, gives it a shadow.
            cartIcon(cr, kSideKeyPxW / 2 - 2, 108 + dy, p.cartKey.darker(0.5));
            cartIcon(cr, kSideKeyPxW / 2 - 2, 104 + dy, kWhite);
            canvas.savePng(res / (kShared + "key_cart" + suffix));
        }
        {
            Canvas canvas{int(kSideKeyPxW), int(kSideKeyPxH)};
            cairo_t* cr = canvas.cr();
            Color c = p.totalKey;
            keyShape(cr, kSideKeyPxW, kSideKeyPxH, c, pressed);
            Color gold = Color::hex("#FFD84D");
            gen::ellipsePath(cr, kSideKeyPxW / 2, 86 + dy, 38, 38);
            gen::fillAndOutline(cr, gold, gold.darker(0.45), 5);
            gen::ellipsePath(cr, kSideKeyPxW / 2, 86 + dy, 28, 28);
            outlineOnly(cr, gold.darker(0.2), 3);
            Color coinInk = gold.darker(0.55);
            gen::drawCenteredText(cr, "$", kSideKeyPxW / 2, 87 + dy, 46, coinInk);
            Color outline = c.darker(0.5);
            gen::drawCenteredText(cr, "TOTAL", kSideKeyPxW / 2, 168 + dy, 27, kWhite, &outline, 6);
            canvas.savePng(res / (kShared + "key_total" + suffix));
        }
    }
}

void drawHomeButton(const fs::path& res) {
    const double k = 2;
    Canvas canvas(int(kHomeSize * k), int(kHomeSize * k));
    cairo_t* cr = canvas.cr();
    cairo_scale(cr, k, k);
    Color c = Color::hex("#FF9F43");
    // A darker slab reaching down to y = 92. The face drawn over it ends at 86, so a lip 6 units
    // high shows beneath, as on the keys.
    gen::roundedRectPath(cr, 4, 8, 88, 84, 26);
    fill(cr, c.darker(0.35));
    gen::softBox(cr, 4, 4, 88, 82, 26, c, 4);
    shine(cr, 26, 18, 12, 5, 0.45);
    // House: roof, walls and a door.
    cairo_move_to(cr, 48, 20);
    cairo_line_to(cr, 76, 44);
    cairo_line_to(cr, 20, 44);
    cairo_close_path(cr);
    gen::fillAndOutline(cr, kWhite, c.darker(0.45), 4);
    // The walls start at y = 42, just above the roof's base at 44, so no gap shows between them.
    gen::roundedRectPath(cr, 28, 42, 40, 30, 4);
    gen::fillAndOutline(cr, kWhite, c.darker(0.45), 4);
    // The door ends at y = 72, level with the walls, and takes the button's colour so that it
    // looks like an opening.
    gen::roundedRectPath(cr, 42, 52, 12, 20, 4);
    fill(cr, c);
    canvas.savePng(res / (kShared + "button_home.png"));
}

// --- Weighing ----------------------------------------------------------------

void drawWeighingPieces(const fs::path& res, const Palette& p) {
    // Most pictures below use a plain Canvas with pixel positions measured from its own corner.
    // The printer is the exception: it is cut out of the scene with a Sheet.
    const fs::path dir = res / "assets/images/weight";
    {
        // A clear produce bag: the product shows through its lower part,
        // which is centred 30 units below the picture's middle.
        Canvas canvas(181, 212);
        cairo_t* cr = canvas.cr();
        Color film = Color::hex("#DFF3FF");
        // The outline runs from the left of the neck down that side, along the bottom and up to
        // the right of the neck. Closing the path draws the line across the neck, which the tie
        // later covers.
        cairo_move_to(cr, 44, 34);
        cairo_curve_to(cr, 60, 58, 64, 66, 20, 86);
        cairo_curve_to(cr, 6, 94, 6, 110, 6, 130);
        cairo_line_to(cr, 8, 188);
        cairo_curve_to(cr, 8, 204, 18, 207, 34, 207);
        cairo_line_to(cr, 147, 207);
        cairo_curve_to(cr, 163, 207, 173, 204, 173, 188);
        cairo_line_to(cr, 175, 130);
        cairo_curve_to(cr, 175, 110, 175, 94, 161, 86);
        cairo_curve_to(cr, 117, 66, 121, 58, 137, 34);
        cairo_close_path(cr);
        gen::setColor(cr, film.withAlpha(0.28));
        // Keeps the path for the outline. The fill is mostly clear at 0.28, whereas the ruffle
        // above uses 0.55 so that it looks like gathered film.
        cairo_fill_preserve(cr);
        outlineOnly(cr, Color::hex("#7FB8E0").withAlpha(0.95), 3.5);
        // Ruffled top above the tie.
        cairo_move_to(cr, 66, 40);
        cairo_curve_to(cr, 40, 20, 44, 4, 62, 10);
        cairo_curve_to(cr, 74, 0, 86, 2, 90, 12);
        cairo_curve_to(cr, 96, 0, 110, 2, 118, 10);
        cairo_curve_to(cr, 136, 4, 140, 22, 115, 40);
        cairo_close_path(cr);
        gen::setColor(cr, film.withAlpha(0.55));
        cairo_fill_preserve(cr);
        outlineOnly(cr, Color::hex("#7FB8E0"), 3);
        Color tie = Color::hex("#FF6B6B");
        // Covers y = 36 to 48 and so hides the seam where the ruffle, ending at 40, overlaps the
        // body, which starts at 34.
        gen::roundedRectPath(cr, 64, 36, 53, 12, 6);
        gen::fillAndOutline(cr, tie, tie.darker(0.4), 2.5);
        // Shine on the film.
        line(cr, 22, 112, 22, 176, kWhite.withAlpha(0.75), 6);
        line(cr, 34, 98, 40, 104, kWhite.withAlpha(0.6), 5);
        line(cr, 156, 120, 156, 150, kWhite.withAlpha(0.5), 4);
        canvas.savePng(dir / "bag.png");
    }
    // State 1 is the button at rest and state 2 is pressed; the number becomes part of the file
    // name.
    for (int state = 1; state <= 2; ++state) {
        bool pressed = state == 2;
        Canvas canvas(82, 81);
        cairo_t* cr = canvas.cr();
        Color rim = p.scale;
        // The rim ends at y = 78 in both states (7 + 71 or 8 + 70) while the face moves down from
        // 3 to 7. The strip of rim below the face therefore shrinks from 8 pixels to 4, and the
        // button does not seem to jump.
        gen::roundedRectPath(cr, 4, pressed ? 8 : 7, 74, pressed ? 70 : 71, 18);
        gen::fillAndOutline(cr, rim.darker(0.3), rim.darker(0.5), 3);
        gen::roundedRectPath(cr, 4, pressed ? 7 : 3, 74, 67, 18);
        gen::fillAndOutline(cr, pressed ? Color::hex("#DCEFFF") : Color::hex("#FFFDF6"), rim.darker(0.35), 3.5);
        // Set 6 pixels inside the face and moved down by the same 4 when pressed.
        gen::roundedRectPath(cr, 10, pressed ? 13 : 9, 62, 55, 13);
        outlineOnly(cr, rim.withAlpha(0.6), 3);
        canvas.savePng(dir / ("scale_button" + std::to_string(state) + ".png"));
    }
    {
        // The printed strip as it leaves the printer.
        Canvas canvas(154, 62);
        cairo_t* cr = canvas.cr();
        cairo_move_to(cr, 3, 2);
        cairo_line_to(cr, 151, 2);
        cairo_line_to(cr, 151, 52);
        // The torn lower edge, cut from right to left in 12 teeth of 148 / 12, about 12.3 pixels,
        // with tips at y = 58. The last tooth ends at x = 3, directly below the starting point, so
        // closing the path draws the left side.
        for (int i = 0; i < 12; ++i) {
            double x = 151 - (i + 0.5) * 148.0 / 12;
            cairo_line_to(cr, x, 58);
            cairo_line_to(cr, 151 - (i + 1) * 148.0 / 12, 52);
        }
        cairo_close_path(cr);
        gen::fillAndOutline(cr, kWhite, Color::hex("#A8B0BC"), 2.5);
        barcode(cr, 12, 12, 56, 32);
        gen::roundedRectPath(cr, 80, 13, 60, 8, 4);
        fill(cr, Color::hex("#B8C0CC"));
        gen::roundedRectPath(cr, 80, 27, 44, 8, 4);
        fill(cr, Color::hex("#B8C0CC"));
        gen::ellipsePath(cr, 132, 40, 7, 7);
        fill(cr, Color::hex("#7BD389"));
        canvas.savePng(dir / "stamp2.png");
    }
    {
        // The weight sticker on the bag: a small tag in the picture's lower
        // right corner, so that stuck on the bag it leaves most of the
        // product in view.
        Canvas canvas(113, 84);
        cairo_t* cr = canvas.cr();
        Color sticker = Color::hex("#FFD35C");
        // The tag ends at x = 112 and y = 83, one pixel inside the 113 x 84 picture. Everything
        // inside the tag is placed from these four values, so it can be moved as a whole.
        const double left = 70, top = 50, w = 42, h = 33;
        gen::softBox(cr, left, top, w, h, 9, sticker, 3);
        gen::roundedRectPath(cr, left + 6, top + 5, w - 12, 17, 4);
        fill(cr, kWhite);
        // The box is 24 wide, so a pattern unit is 24 / 47, about half a pixel.
        barcode(cr, left + 9, top + 7, w - 18, 13);
        // A little weight: the scale has done its job.
        Color iron = sticker.darker(0.55);
        // The weight stands 4 pixels above the tag's lower edge, at y = 79. It is 16 wide at the
        // foot, 10 at the top and 7 high.
        double cx = left + w / 2, base = top + h - 4;
        cairo_move_to(cr, cx - 8, base);
        cairo_line_to(cr, cx - 5, base - 7);
        cairo_line_to(cr, cx + 5, base - 7);
        cairo_line_to(cr, cx + 8, base);
        cairo_close_path(cr);
        fill(cr, iron);
        canvas.savePng(dir / "stamp1.png");
    }
    {
        Canvas canvas(188, 301);
        cairo_t* cr = canvas.cr();
        Color c = p.trashcan;
        // The body narrows from 156 pixels at the top to 124 at the bottom.
        cairo_move_to(cr, 16, 46);
        cairo_line_to(cr, 172, 46);
        cairo_line_to(cr, 156, 296);
        cairo_line_to(cr, 32, 296);
        cairo_close_path(cr);
        gen::fillAndOutline(cr, c, c.darker(0.45), 6);
        for (double x : {58.0, 94.0, 130.0}) {
            gen::roundedRectPath(cr, x - 7, 76, 14, 196, 7);
            fill(cr, c.darker(0.18));
        }
        shine(cr, 42, 90, 8, 30, 0.3);
        // The knob comes before the lid. The lid spans y = 18 to 52, so it covers both the foot of
        // the knob, which ends at 24, and the top edge of the body at 46.
        gen::softBox(cr, 72, 2, 44, 22, 10, c.darker(0.1), 5);
        gen::softBox(cr, 6, 18, 176, 34, 16, c.lighter(0.15), 6);
        canvas.savePng(dir / "trashcan.png");
    }
    {
        Sheet s(kPrinterX - kPrinterW / 2, kPrinterY - kPrinterH / 2, kPrinterW, kPrinterH, 1);
        cairo_t* cr = s.cr;
        Color c = p.printer;
        // Centred at y = 448 and drawn before the body, which starts at 458 and hides the lower
        // part of the disc.
        gen::ellipsePath(cr, kPrinterX, 448, 30, 30);
        gen::fillAndOutline(cr, kWhite, Color::hex("#A8B0BC"), 4);
        gen::ellipsePath(cr, kPrinterX, 448, 9, 9);
        fill(cr, Color::hex("#C8CED8"));
        gen::softBox(cr, kPrinterX - 76, 458, 152, 152, 26, c, 5);
        shine(cr, kPrinterX - 44, 472, 16, 6, 0.4);
        // The slot is 156 wide, 2 units beyond the body on each side, so the 154 wide strip in
        // stamp2.png fits within it.
        gen::roundedRectPath(cr, kPrinterX - 78, kPrinterSlotY - 5, 156, 11, 5);
        fill(cr, c.darker(0.6));
        gen::ellipsePath(cr, kPrinterX - 42, 572, 11, 11);
        gen::fillAndOutline(cr, Color::hex("#7BE38C"), Color::hex("#3E9A4C"), 3);
        gen::ellipsePath(cr, kPrinterX + 40, 572, 16, 16);
        gen::fillAndOutline(cr, Color::hex("#FFD35C"), Color::hex("#B89A2E"), 4);
        s.save(dir / "printer.png");
    }
}

// The scale, in the department's colour.
void drawScale(const fs::path& res, const Theme& t) {
    {
        Sheet s(kScaleX - kScaleW / 2, kScaleY - kScaleH / 2, kScaleW, kScaleH, 1);
        cairo_t* cr = s.cr;
        Color c = t.register_, steel = Color::hex("#D5DDE6");
        // The post runs from y = 360 to 600. The head reaches down to 386 and the base starts at
        // 590; both are drawn after it and hide its ends.
        gen::softBox(cr, 960, 360, 38, 240, 12, steel.darker(0.1), 5);
        gen::softBox(cr, 700, 590, 290, 100, 24, Color::hex("#F4F7FB"), 5);
        // Traces the base again to put the department's colour over the edge that softBox drew.
        gen::roundedRectPath(cr, 700, 590, 290, 100, 24);
        outlineOnly(cr, c.darker(0.3), 5);
        gen::roundedRectPath(cr, 730, 640, 230, 14, 7);
        fill(cr, c.withAlpha(0.55));
        // Weighing plate.
        gen::roundedRectPath(cr, 712, kPlateTop - 2, 240, 24, 10);
        // The plate and its highlight follow kPlateTop, while the base and its coloured stripe are
        // at fixed heights. If the constant changes, the plate alone moves.
        gen::fillAndOutline(cr, steel, steel.darker(0.4), 4);
        cairo_rectangle(cr, 722, kPlateTop + 3, 220, 4);
        fill(cr, kWhite.withAlpha(0.7));
        // Head with the display and the three button wells.
        gen::softBox(cr, 654, 174, 352, 212, 32, c, 6);
        shine(cr, 700, 192, 26, 8, 0.4);
        gen::roundedRectPath(cr, 770, 186, 120, 42, 10);
        gen::fillAndOutline(cr, Color::hex("#1E2B2A"), Color::hex("#0A0F0E"), 3);
        // Three dashes at x = 790, 818 and 846, painted into the picture itself.
        for (int i = 0; i < 3; ++i) {
            gen::roundedRectPath(cr, 790 + i * 28, 204, 20, 7, 3);
            fill(cr, Color::hex("#5CFF8A"));
        }
        for (double bx : kScaleButtonXs) {
            // The wells are 98 units square, and the button pictures from drawWeighingPieces are
            // 82 x 81, which leaves about 8 units of well showing around a centred button.
            gen::roundedRectPath(cr, bx - 49, kScaleButtonY - 48, 98, 98, 22);
            gen::fillAndOutline(cr, c.darker(0.25), c.darker(0.45), 4);
        }
        s.save(res / themedPath(t, "scale.png"));
    }
}

// --- Card payment --------------------------------------------------------------

void drawPaymentPieces(const fs::path& res, const Palette& p, const gen::EmojiFont& emoji) {
    const fs::path dir = res / "assets/images/cc";
    // Refers to the palette's own payment theme, so the wall, the goods and the bag here do not
    // depend on a department.
    const Theme& room = p.payment;
    {
        Sheet s(0, 0, 1136, 768, 1);
        cairo_t* cr = s.cr;
        wall(cr, room, 1136, emoji, false);
        Theme desk = room;
        counter(cr, desk, 1136, 520);
        // The screen where the terminal's answer shows.
        Color frame = Color::hex("#3D4A7A");
        // The stand goes first, because the frame reaches down to y = 512 and covers its top.
        gen::softBox(cr, 553, 508, 30, 20, 6, frame, 4);
        gen::softBox(cr, 338, 372, 460, 140, 28, frame, 6);
        gen::roundedRectPath(cr, 354, 386, 428, 112, 18);
        gen::fillVerticalGradient(cr, 386, 498, Color::hex("#FFFFFF"), Color::hex("#EEF4FF"));
        outlineOnly(cr, frame.darker(0.3), 3);
        gen::ellipsePath(cr, 776, 504, 4, 4);
        fill(cr, Color::hex("#7BE38C"));
        // The customer's shopping bag, full of goods, waiting on the counter.
        for (size_t i = 0; i < room.shelf.size(); ++i)
            emojiAt(cr, emoji, room.shelf[i], 120 + 46.0 * double(i), 392 - (i % 2) * 18, 78);
        // Drawn after the goods so that they look as if they are inside. Their boxes end at y =
        // 431, or 413 for every second one, which sits 18 higher; the bag starts at 408 and hides
        // the part below that.
        gen::roundedRectPath(cr, 86, 408, 200, 170, 14);
        gen::fillAndOutline(cr, room.bag, room.bag.darker(0.4), 5);
        cairo_rectangle(cr, 89, 420, 194, 12);
        fill(cr, room.bag.darker(0.12));
        gen::ellipsePath(cr, 186, 500, 40, 40);
        gen::fillAndOutline(cr, kWhite, Color::hex("#FF6B6B"), 5);
        emojiAt(cr, emoji, "💳", 186, 500, 52);
        s.save(dir / "background.png");
    }
    // The terminal's back, the card and the terminal's front share this scale, so they keep their
    // relative sizes when stacked.
    const double k = kTermPx;
    {
        // The back, the card and the front are separate pictures centred on the same kTermX, so
        // the card can be moved on its own and still line up with the other two.
        Sheet s(kTermX - kBackW / 2, kBackY - kBackH / 2, kBackW, kBackH, k);
        cairo_t* cr = s.cr;
        Color c = p.terminal.darker(0.3);
        gen::softBox(cr, kTermX - kBackW / 2 + 4, kBackY - kBackH / 2 + 4, kBackW - 8, kBackH - 8, 36, c, 6);
        gen::roundedRectPath(cr, kTermX - 100, kBackY - kBackH / 2 + 20, 200, kBackH - 30, 26);
        fill(cr, c.darker(0.3));
        s.save(dir / "terminal_back.png");
    }
    {
        Sheet s(kTermX - kCardW / 2, kCardY - kCardH / 2, kCardW, kCardH, k);
        cairo_t* cr = s.cr;
        double l = kTermX - kCardW / 2, t = kCardY - kCardH / 2;
        Color c = p.card;
        // Inset by 3 so that the outline, which reaches 2.5 units outwards, stays within the
        // picture.
        gen::roundedRectPath(cr, l + 3, t + 3, kCardW - 6, kCardH - 6, 20);
        gen::fillVerticalGradient(cr, t, t + kCardH, c, Color::hex("#FFB347"));
        outlineOnly(cr, c.darker(0.4), 5);
        // A wave across the card.
        cairo_move_to(cr, l + 4, t + 170);
        // The upper edge of the ribbon runs left to right and the lower edge comes back, so
        // closing the path joins them at the left. The ends stop 4 units from the card's sides.
        cairo_curve_to(cr, l + 60, t + 130, l + 120, t + 210, l + kCardW - 4, t + 150);
        cairo_line_to(cr, l + kCardW - 4, t + 200);
        cairo_curve_to(cr, l + 120, t + 250, l + 60, t + 180, l + 4, t + 220);
        cairo_close_path(cr);
        fill(cr, kWhite.withAlpha(0.3));
        // Chip.
        Color gold = Color::hex("#FFD84D");
        gen::roundedRectPath(cr, l + 26, t + 30, 52, 40, 8);
        gen::fillAndOutline(cr, gold, gold.darker(0.45), 3);
        line(cr, l + 26, t + 50, l + 78, t + 50, gold.darker(0.45), 2);
        line(cr, l + 52, t + 30, l + 52, t + 70, gold.darker(0.45), 2);
        // Number dots.
        for (int g = 0; g < 4; ++g)
            for (int d = 0; d < 3; ++d) {
                // Four groups of three dots in two columns and two rows: g % 2 picks the column
                // and the whole-number g / 2 the row. The last dot, g = 3 and d = 2, lands at (l +
                // 116, t + 122).
                gen::ellipsePath(cr, l + 30 + d * 11 + (g % 2) * 64, t + 100 + (g / 2) * 22, 3.5, 3.5);
                fill(cr, kWhite);
            }
        // A star badge.
        cairo_save(cr);
        // Moves the origin to the badge's centre so that the points can be given as plain angles
        // and radii. The restore below undoes the move for anything drawn later.
        cairo_translate(cr, l + kCardW - 42, t + kCardH - 40);
        cairo_move_to(cr, 0, -20);
        // Steps of 36 degrees from the top point, with radius 9 for odd i and 20 for even i. i = 1
        // gives about (5.3, -7.3). The move above supplies point 0, so the loop adds nine more,
        // and closing the path draws the tenth edge.
        for (int i = 1; i < 10; ++i) {
            double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2) ? 9 : 20;
            cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
        }
        cairo_close_path(cr);
        gen::fillAndOutline(cr, kWhite, c.darker(0.3), 3);
        cairo_restore(cr);
        s.save(dir / "card.png");
    }
    {
        Sheet s(kTermX - kMachineW / 2, kMachineY - kMachineH / 2, kMachineW, kMachineH, k);
        cairo_t* cr = s.cr;
        double l = kTermX - kMachineW / 2, t = kMachineY - kMachineH / 2;
        Color c = p.terminal;
        gen::softBox(cr, l + 4, t + 4, kMachineW - 8, kMachineH - 8, 40, c, 6);
        shine(cr, l + 56, t + 40, 22, 8, 0.35);
        // Slot at the top where the card goes in, and the one it leaves by.
        gen::roundedRectPath(cr, kTermX - 104, t + 16, 208, 14, 7);
        fill(cr, c.darker(0.65));
        gen::roundedRectPath(cr, kTermX - 104, t + kMachineH - 28, 208, 12, 6);
        fill(cr, c.darker(0.55));
        // Screen with a card-and-arrow picture.
        gen::roundedRectPath(cr, l + 30, t + 52, kMachineW - 60, 100, 16);
        gen::fillAndOutline(cr, Color::hex("#DFF7E8"), c.darker(0.45), 4);
        gen::roundedRectPath(cr, kTermX - 52, t + 70, 40, 60, 6);
        gen::fillAndOutline(cr, p.card, p.card.darker(0.4), 3);
        Color arrow = Color::hex("#3E9A4C");
        // The shaft stops 4 units above the tip of the arrowhead. Both strokes are 7 wide with
        // round caps and joins, so they merge into one shape.
        line(cr, kTermX + 28, t + 72, kTermX + 28, t + 124, arrow, 7);
        cairo_move_to(cr, kTermX + 14, t + 110);
        cairo_line_to(cr, kTermX + 28, t + 128);
        cairo_line_to(cr, kTermX + 42, t + 110);
        outlineOnly(cr, arrow, 7);
        // Keys.
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col) {
                Color key = kWhite;
                // The bottom row is red, yellow and green from left to right; the other rows stay
                // white.
                if (row == 3) key = Color::hex(col == 0 ? "#FF6B6B" : col == 1 ? "#FECA57" : "#7BD389");
                // Keys are 48 wide in steps of 60, so the three columns span kTermX - 84 to kTermX
                // + 84 and stay centred on the terminal.
                gen::roundedRectPath(cr, kTermX - 84 + col * 60, t + 176 + row * 48, 48, 36, 12);
                gen::fillAndOutline(cr, key, c.darker(0.45), 3);
            }
        s.save(dir / "terminal.png");
    }
    {
        // The swipe arrow: points down along the card's way. It is drawn in
        // the right and upper part of its picture, so that beside the
        // terminal it stays clear of it, and at the far end of its slide
        // down it is still on the canvas.
        Canvas canvas(230, 754);
        cairo_t* cr = canvas.cr();
        Color c = Color::hex("#FFC233");
        // `shaft` and `head` are half widths measured from `mid`. The head reaches x = 222, and
        // with half of the 10 wide outline 227, just inside the 230 wide picture. The tip at y =
        // 494 leaves the lower third empty.
        const double mid = 170, shaft = 20, head = 52, top = 26, neck = 330, tip = 494;
        cairo_move_to(cr, mid - shaft, top);
        cairo_line_to(cr, mid + shaft, top);
        cairo_line_to(cr, mid + shaft, neck);
        cairo_line_to(cr, mid + head, neck);
        cairo_line_to(cr, mid, tip);
        cairo_line_to(cr, mid - head, neck);
        cairo_line_to(cr, mid - shaft, neck);
        cairo_close_path(cr);
        gen::fillAndOutline(cr, c, c.darker(0.45), 10);
        // The highlight runs from y = 42 to 306 and so ends above the neck at 330, staying within
        // the shaft.
        gen::roundedRectPath(cr, mid - shaft + 10, top + 16, 10, neck - top - 40, 5);
        fill(cr, kWhite.withAlpha(0.45));
        canvas.savePng(dir / "HS_ArrowDown1.png");
    }
}

}  // namespace checkout
