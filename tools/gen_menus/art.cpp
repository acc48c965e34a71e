/*
 * Loads colours from JSON and paints menu art with cairo. A caller parses a content file with
 * readJson, builds a Palette from it, then lets picture open a canvas and pass its context to a
 * callback that calls the drawing pieces. Those pieces place their points as fractions of a radius
 * or half size around a given centre, so they scale freely, and they paint back to front, so the
 * order of steps decides what stays visible. Many leave their colour, line width, cap or join set
 * on the shared context, so code that strokes afterwards must set its own.
 */
#include "art.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace art {

// Expects a document with a "palette" object whose values are all strings; a missing key or
// another type throws from the JSON library, since readJson checks only the syntax.
Palette::Palette(const nlohmann::json& doc) {
    for (const auto& [name, value] : doc.at("palette").items())
        colors_[name] = Color::hex(value.get<std::string>());
}

// Uses find because the map's own operator[] is not const and would insert a default colour for an
// unknown name. A misspelt name ends the program with status 1 instead of painting a wrong colour.
Color Palette::operator[](const std::string& name) const {
    auto it = colors_.find(name);
    if (it == colors_.end()) {
        std::fprintf(stderr, "palette has no colour '%s'\n", name.c_str());
        std::exit(1);
    }
    return it->second;
}

nlohmann::json readJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::exit(1);
    }
    // The false turns off parse exceptions, so bad syntax, including an empty file, comes back as
    // a discarded value that the next check catches.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        std::fprintf(stderr, "%s is not valid JSON\n", path.c_str());
        std::exit(1);
    }
    return doc;
}

void picture(const std::filesystem::path& file, double w, double h, double scale,
             const std::function<void(cairo_t*)>& draw) {
    gen::Canvas canvas(int(std::lround(w * scale)), int(std::lround(h * scale)));
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    // The factors come from the rounded pixel size, not from `scale`, so the drawing fills the
    // picture to its edges. A width of 33 at scale 1.5 gives 49.5, rounded to 50 pixels, and a
    // factor of 50/33.
    cairo_scale(cr, canvas.width() / w, canvas.height() / h);
    draw(cr);
    cairo_restore(cr);
    canvas.savePng(file);
}

void emoji(cairo_t* cr, const gen::EmojiFont& font, const std::string& utf8, double cx, double cy,
           double size) {
    cairo_surface_t* s = font.render(utf8);
    double sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
    // One factor from the larger side keeps the proportions. A 128 by 64 surface at size 32 gives
    // k = 0.25, so it is drawn 32 by 16 with its corner at (cx - 16, cy - 8).
    double k = size / std::max(sw, sh);
    gen::drawSurface(cr, s, cx - sw * k / 2, cy - sh * k / 2, sw * k, sh * k);
    cairo_surface_destroy(s);
}

// The dark disc sits lower than the face and shows as a crescent beneath it. With r = 100 the lip
// is 9: the disc's bottom lies at cy + 107 and the face's at cy + 88.3, so the picture needs room
// below cy + r.
void roundButton(cairo_t* cr, double cx, double cy, double r, const Color& face) {
    double lip = r * 0.09;
    gen::ellipsePath(cr, cx, cy + lip, r - 2, r - 2);
    gen::setColor(cr, face.darker(0.45));
    cairo_fill(cr);
    gen::ellipsePath(cr, cx, cy - lip * 0.3, r - lip, r - lip);
    gen::fillAndOutline(cr, face, face.darker(0.4), r * 0.07);
    // gloss on the upper half
    cairo_save(cr);
    gen::ellipsePath(cr, cx, cy - r * 0.42, r * 0.62, r * 0.3);
    gen::setColor(cr, Color{1, 1, 1, 0.28});
    cairo_fill(cr);
    cairo_restore(cr);
}

void cardButton(cairo_t* cr, double x, double y, double w, double h, double radius,
                const Color& face) {
    // Unlike the round button, this one keeps its lip inside the given box. For 200 by 100 the lip
    // is 4.5 and the outline 3, so the face's path ends at y + 94 and the dark plate shows below
    // it down to y + 98.
    double lip = std::min(w, h) * 0.045;
    gen::roundedRectPath(cr, x + 2, y + lip + 2, w - 4, h - lip - 4, radius);
    gen::setColor(cr, face.darker(0.45));
    cairo_fill(cr);
    double lw = std::max(3.0, std::min(w, h) * 0.025);
    gen::roundedRectPath(cr, x + lw / 2, y + lw / 2, w - lw, h - lip - lw, radius);
    gen::fillAndOutline(cr, face, face.darker(0.4), lw);
}

void coin(cairo_t* cr, double cx, double cy, double r) {
    Color gold = Color::hex("#ffc83d");
    gen::ellipsePath(cr, cx, cy, r, r);
    gen::fillAndOutline(cr, gold, gold.darker(0.45), r * 0.12);
    gen::ellipsePath(cr, cx, cy, r * 0.72, r * 0.72);
    gen::setColor(cr, gold.darker(0.18));
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    // A line width of 0 selects the star's plain fill, without an outline.
    star(cr, cx, cy, r * 0.45, gold.lighter(0.45), 0);
    gen::ellipsePath(cr, cx - r * 0.35, cy - r * 0.4, r * 0.18, r * 0.12);
    gen::setColor(cr, Color{1, 1, 1, 0.6});
    cairo_fill(cr);
}

void star(cairo_t* cr, double cx, double cy, double r, const Color& fill, double lineWidth) {
    // With the path cleared, the loop's first cairo_line_to acts as a move, so no stray line leads
    // into the star.
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Ten points, 36 degrees apart, alternate between the outer and inner radius. The start at
        // -90 degrees points up because y grows downwards: i = 0 lands on (cx, cy - r).
        double a = -M_PI / 2 + i * M_PI / 5;
        double rr = (i % 2 == 0) ? r : r * 0.48;
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    if (lineWidth > 0) {
        gen::fillAndOutline(cr, fill, fill.darker(0.4), lineWidth);
    } else {
        gen::setColor(cr, fill);
        cairo_fill(cr);
    }
}

void houseIcon(cairo_t* cr, double cx, double cy, double s, const Color& ink) {
    double h = s / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - h);
    cairo_line_to(cr, cx + h, cy - h * 0.05);
    cairo_line_to(cr, cx + h * 0.72, cy - h * 0.05);
    cairo_line_to(cr, cx + h * 0.72, cy + h * 0.8);
    cairo_line_to(cr, cx - h * 0.72, cy + h * 0.8);
    cairo_line_to(cr, cx - h * 0.72, cy - h * 0.05);
    cairo_line_to(cr, cx - h, cy - h * 0.05);
    cairo_close_path(cr);
    gen::setColor(cr, ink);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, s * 0.08);
    // The fill keeps the path so that the stroke can follow it in the same ink, which rounds the
    // corners and thickens the shape by half the line width: 4 units for s = 100.
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    // door
    gen::roundedRectPath(cr, cx - h * 0.22, cy + h * 0.25, h * 0.44, h * 0.55, h * 0.12);
    // Translucent black makes the door a darker shade of whatever ink was given.
    gen::setColor(cr, Color{0, 0, 0, 0.22});
    cairo_fill(cr);
}

void arrowIcon(cairo_t* cr, double cx, double cy, double s, bool right, const Color& ink) {
    // The sign d mirrors every x offset, so one outline serves both directions: the tip lies at cx
    // + h for right and cx - h for left.
    double d = right ? 1 : -1, h = s / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx + d * h, cy);
    cairo_line_to(cr, cx + d * h * 0.05, cy - h * 0.85);
    cairo_line_to(cr, cx + d * h * 0.05, cy - h * 0.38);
    cairo_line_to(cr, cx - d * h * 0.85, cy - h * 0.38);
    cairo_line_to(cr, cx - d * h * 0.85, cy + h * 0.38);
    cairo_line_to(cr, cx + d * h * 0.05, cy + h * 0.38);
    cairo_line_to(cr, cx + d * h * 0.05, cy + h * 0.85);
    cairo_close_path(cr);
    gen::setColor(cr, ink);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, s * 0.1);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void noteIcon(cairo_t* cr, double cx, double cy, double s, const Color& ink) {
    double h = s / 2;
    gen::setColor(cr, ink);
    gen::ellipsePath(cr, cx - h * 0.45, cy + h * 0.55, h * 0.32, h * 0.25);
    cairo_fill(cr);
    gen::ellipsePath(cr, cx + h * 0.5, cy + h * 0.38, h * 0.32, h * 0.25);
    cairo_fill(cr);
    cairo_set_line_width(cr, h * 0.16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // One open line runs up the left stem, across the top and down the right stem. The stems lie
    // just inside the heads' right edges: the left head ends at -0.45h + 0.32h = -0.13h and its
    // stem is at -0.17h.
    cairo_move_to(cr, cx - h * 0.17, cy + h * 0.55);
    cairo_line_to(cr, cx - h * 0.17, cy - h * 0.55);
    cairo_line_to(cr, cx + h * 0.78, cy - h * 0.75);
    cairo_line_to(cr, cx + h * 0.78, cy + h * 0.38);
    cairo_stroke(cr);
    cairo_set_line_width(cr, h * 0.24);
    cairo_move_to(cr, cx - h * 0.17, cy - h * 0.45);
    cairo_line_to(cr, cx + h * 0.78, cy - h * 0.65);
    cairo_stroke(cr);
}

void speakerIcon(cairo_t* cr, double cx, double cy, double s, const Color& ink, bool waves) {
    double h = s / 2;
    // The body is shifted left to leave room for the waves, and stays there without them, so both
    // states line up when swapped.
    double x0 = cx - h * 0.35;
    cairo_new_path(cr);
    cairo_move_to(cr, x0 - h * 0.55, cy - h * 0.28);
    cairo_line_to(cr, x0 - h * 0.15, cy - h * 0.28);
    cairo_line_to(cr, x0 + h * 0.35, cy - h * 0.7);
    cairo_line_to(cr, x0 + h * 0.35, cy + h * 0.7);
    cairo_line_to(cr, x0 - h * 0.15, cy + h * 0.28);
    cairo_line_to(cr, x0 - h * 0.55, cy + h * 0.28);
    cairo_close_path(cr);
    gen::setColor(cr, ink);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, h * 0.12);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
    if (!waves) return;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, h * 0.14);
    for (int i = 1; i <= 2; ++i) {
        cairo_new_path(cr);
        // The radii are 0.62h and 0.94h, each arc spanning about 56 degrees either side of the
        // horizontal. The outer one reaches x0 + 1.34h, which is cx + 0.99h.
        cairo_arc(cr, x0 + h * 0.4, cy, h * (0.3 + 0.32 * i), -M_PI / 3.2, M_PI / 3.2);
        cairo_stroke(cr);
    }
}

void playIcon(cairo_t* cr, double cx, double cy, double s, const Color& ink) {
    double h = s / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - h * 0.55, cy - h * 0.8);
    cairo_line_to(cr, cx + h * 0.85, cy);
    cairo_line_to(cr, cx - h * 0.55, cy + h * 0.8);
    cairo_close_path(cr);
    gen::setColor(cr, ink);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, s * 0.12);
    cairo_fill_preserve(cr);
    cairo_stroke(cr);
}

void padlockIcon(cairo_t* cr, double cx, double cy, double s, bool open) {
    double h = s / 2;
    Color metal = Color::hex("#ffd43b");
    Color steel = Color::hex("#adb5bd");
    cairo_new_path(cr);
    // When open, the shackle moves right and the body left. The left leg, at cx - 0.07h, still
    // ends behind the body, whose right edge is cx + 0.32h, while the right leg at cx + 0.77h
    // hangs free and is cut shorter.
    double sx = open ? cx + h * 0.35 : cx;
    cairo_arc(cr, sx, cy - h * 0.2, h * 0.42, M_PI, 2 * M_PI);
    if (open) cairo_line_to(cr, sx + h * 0.42, cy - h * 0.05);
    else cairo_line_to(cr, sx + h * 0.42, cy + h * 0.1);
    cairo_move_to(cr, sx - h * 0.42, cy - h * 0.2);
    cairo_line_to(cr, sx - h * 0.42, cy + h * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, h * 0.22);
    gen::setColor(cr, steel.darker(0.4));
    // Stroking the same path twice, 0.22h dark and then 0.12h light, leaves a dark rim of 0.05h on
    // each side. The body is painted later and hides the leg ends.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, h * 0.12);
    gen::setColor(cr, steel);
    cairo_stroke(cr);
    double bx = open ? cx - h * 0.3 : cx;
    gen::roundedRectPath(cr, bx - h * 0.62, cy, h * 1.24, h * 0.95, h * 0.22);
    gen::fillAndOutline(cr, metal, metal.darker(0.45), h * 0.1);
    gen::ellipsePath(cr, bx, cy + h * 0.4, h * 0.12, h * 0.14);
    gen::setColor(cr, metal.darker(0.5));
    cairo_fill(cr);
}

void cartIcon(cairo_t* cr, double cx, double cy, double s, const Color& body) {
    double h = s / 2;
    Color dark = body.darker(0.45);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // handle
    cairo_new_path(cr);
    cairo_move_to(cr, cx - h * 0.95, cy - h * 0.7);
    cairo_line_to(cr, cx - h * 0.7, cy - h * 0.7);
    cairo_line_to(cr, cx - h * 0.45, cy + h * 0.35);
    cairo_line_to(cr, cx + h * 0.7, cy + h * 0.35);
    gen::setColor(cr, dark);
    cairo_set_line_width(cr, h * 0.13);
    cairo_stroke(cr);
    // basket
    cairo_new_path(cr);
    cairo_move_to(cr, cx - h * 0.65, cy - h * 0.45);
    cairo_line_to(cr, cx + h * 0.95, cy - h * 0.45);
    cairo_line_to(cr, cx + h * 0.75, cy + h * 0.2);
    cairo_line_to(cr, cx - h * 0.5, cy + h * 0.2);
    cairo_close_path(cr);
    gen::fillAndOutline(cr, body, dark, h * 0.1);
    cairo_set_line_width(cr, h * 0.06);
    for (int i = 1; i <= 3; ++i) {
        // The ribs divide the wide top edge and the narrower bottom edge in equal proportions, so
        // they lean with the basket's sides. For i = 2 the line runs from cx + 0.15h to cx +
        // 0.125h.
        double t = i / 4.0;
        cairo_move_to(cr, cx - h * 0.65 + t * h * 1.6, cy - h * 0.45);
        cairo_line_to(cr, cx - h * 0.5 + t * h * 1.25, cy + h * 0.2);
    }
    cairo_stroke(cr);
    for (double wx : {-0.35, 0.55}) {
        gen::ellipsePath(cr, cx + h * wx, cy + h * 0.62, h * 0.17, h * 0.17);
        gen::fillAndOutline(cr, Color::hex("#495057"), Color::hex("#212529"), h * 0.06);
    }
}

void registerIcon(cairo_t* cr, double cx, double cy, double s, const Color& body) {
    double h = s / 2;
    Color dark = body.darker(0.4);
    // display on a stalk
    gen::roundedRectPath(cr, cx + h * 0.05, cy - h * 0.95, h * 0.75, h * 0.42, h * 0.1);
    gen::fillAndOutline(cr, Color::hex("#63e6be"), Color::hex("#0ca678"), h * 0.07);
    gen::roundedRectPath(cr, cx + h * 0.33, cy - h * 0.55, h * 0.18, h * 0.3, h * 0.05);
    gen::fillAndOutline(cr, body.darker(0.2), dark, h * 0.05);
    // body with keys
    cairo_new_path(cr);
    cairo_move_to(cr, cx - h * 0.8, cy - h * 0.05);
    cairo_line_to(cr, cx + h * 0.85, cy - h * 0.3);
    cairo_line_to(cr, cx + h * 0.95, cy + h * 0.4);
    cairo_line_to(cr, cx - h * 0.95, cy + h * 0.4);
    cairo_close_path(cr);
    gen::fillAndOutline(cr, body, dark, h * 0.08);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) {
            // Each column steps 0.36h right and 0.04h up, roughly following the body's slanted
            // top. Row 1, column 3 starts at (cx + 0.57h, cy - 0.02h).
            double kx = cx - h * 0.55 + col * h * 0.36 + row * h * 0.04;
            double ky = cy + h * 0.02 - row * h * 0.12 + col * (-0.04 * h) + row * h * 0.2;
            gen::roundedRectPath(cr, kx, ky, h * 0.24, h * 0.13, h * 0.04);
            gen::setColor(cr, body.lighter(0.6));
            cairo_fill(cr);
        }
    // drawer
    gen::roundedRectPath(cr, cx - h * 1.0, cy + h * 0.4, h * 2.0, h * 0.5, h * 0.1);
    // Painted after the body, so the drawer's upper rim covers the body's bottom edge, which lies
    // at the same height.
    gen::fillAndOutline(cr, body.darker(0.15), dark, h * 0.08);
    gen::roundedRectPath(cr, cx - h * 0.25, cy + h * 0.58, h * 0.5, h * 0.12, h * 0.06);
    gen::setColor(cr, dark);
    cairo_fill(cr);
}

// Call it after the icon it crosses out, with no unfinished path on the context, because the line
// is added to whatever path is there.
void slash(cairo_t* cr, double cx, double cy, double s) {
    double h = s / 2;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - h * 0.75, cy - h * 0.75);
    cairo_line_to(cr, cx + h * 0.75, cy + h * 0.75);
    gen::setColor(cr, Color::hex("#ffffff"));
    cairo_set_line_width(cr, h * 0.34);
    // The wide white stroke leaves a border of 0.07h on each side of the red one, which separates
    // the bar from the icon beneath.
    cairo_stroke_preserve(cr);
    gen::setColor(cr, Color::hex("#e03131"));
    cairo_set_line_width(cr, h * 0.2);
    cairo_stroke(cr);
}

void label(cairo_t* cr, const std::string& text, double cx, double cy, double size,
           const Color& fill, const Color& outline, double outlineWidth) {
    // The text helper takes its outline by pointer; the address of the reference is enough here
    // because it stays valid throughout the call.
    gen::drawCenteredText(cr, text, cx, cy, size, fill, &outline, outlineWidth);
}

}  // namespace art
