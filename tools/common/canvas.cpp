/*
 * Draws shapes, gradients, text and scaled pictures with cairo, and saves the result as PNG. A
 * Canvas owns a surface and the context drawing on it, while the free functions take a bare
 * context. The path functions leave their path in the context for the fill functions to use:
 * fillVerticalGradient keeps it, so fillAndOutline can follow, and that one consumes it. Failures
 * to create a folder or write a picture end the process with status 1.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace gen {

// Pairs of hex digits become fractions of 255: "#ff8000" gives 1, 128 / 255 (about 0.50) and 0.
// Alpha is 1 unless a fourth pair follows. A pair that does not start with a number makes
// std::stoi throw.
Color Color::hex(const std::string& text) {
    std::string s = text[0] == '#' ? text.substr(1) : text;
    auto part = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0; };
    Color c{part(0), part(2), part(4), 1.0};
    if (s.size() >= 8) c.a = part(6);
    return c;
}

// With the default 0.35 a channel of 0.8 becomes 0.52. Alpha is kept.
Color Color::darker(double amount) const {
    return {r * (1 - amount), g * (1 - amount), b * (1 - amount), a};
}

// Closes the given share of each channel's gap to 1: by default 0.6 becomes 0.74. An amount
// between 0 and 1 keeps the channels in range.
Color Color::lighter(double amount) const {
    return {r + (1 - r) * amount, g + (1 - g) * amount, b + (1 - b) * amount, a};
}

Color Color::withAlpha(double alpha) const { return {r, g, b, alpha}; }

// Members are initialised in the order they are declared, so surface_ exists when cairo_create
// needs it.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

// Pointers handed out by cr() and surface() are borrowed and must not be used after this, unless
// the user took a cairo reference.
Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::savePng(const std::filesystem::path& path) const {
    makeDirs(path.parent_path());
    // Finishes pending drawing before the pixels are read.
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void setColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // A radius over half the shorter side would make the corners overlap: a 100 by 40 box asked
    // for 30 gets 20, which makes its ends half circles.
    double r = std::min(radius, std::min(w, h) / 2);
    // Without a new sub-path, cairo would draw a line from the current point to the first arc.
    cairo_new_sub_path(cr);
    // The corners run clockwise from the top right, as y points down; cairo adds the straight
    // sides between the arcs.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// A unit circle is drawn under a scaled matrix. The matrix is restored before any stroke, so the
// outline keeps an even width; the path itself survives cairo_restore. Neither radius may be zero,
// since cairo rejects that scale.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// The stroke comes second and is centred on the edge, so a width of 6 reaches 3 outside the shape.
void fillAndOutline(cairo_t* cr, const Color& fill, const Color& outline, double lineWidth) {
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    setColor(cr, outline);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void softBox(cairo_t* cr, double x, double y, double w, double h, double radius,
             const Color& fill, double lineWidth) {
    roundedRectPath(cr, x, y, w, h, radius);
    fillAndOutline(cr, fill, fill.darker(), lineWidth);
}

void fillVerticalGradient(cairo_t* cr, double y0, double y1, const Color& top, const Color& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this drops only the local one.
    cairo_pattern_destroy(p);
}

void drawCenteredText(cairo_t* cr, const std::string& text, double cx, double cy, double size,
                      const Color& fill, const Color* outline, double outlineWidth, bool bold) {
    cairo_save(cr);
    cairo_select_font_face(cr, "Quicksand", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Centres the ink, not the advance width: with cx 100, a width of 40 and a bearing of 2, the
    // text starts at 78 and its ink covers 80 to 120.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, text.c_str());
    // The outline goes under the fill, which covers its inner half, so about half of outlineWidth
    // stays visible.
    if (outline) {
        setColor(cr, *outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawSurface(cairo_t* cr, cairo_surface_t* src, double x, double y, double w, double h) {
    double sw = cairo_image_surface_get_width(src);
    double sh = cairo_image_surface_get_height(src);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // A 200 by 100 picture in a 50 by 50 box is scaled by 0.25 and 0.5, so proportions are not
    // kept. The source must not be empty.
    cairo_scale(cr, w / sw, h / sh);
    cairo_set_source_surface(cr, src, 0, 0);
    // The filter belongs to the source pattern, so it can be set only after the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
}

void makeDirs(const std::filesystem::path& dir) {
    std::error_code ec;
    // A folder that already exists is no error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        std::exit(1);
    }
}

}  // namespace gen
