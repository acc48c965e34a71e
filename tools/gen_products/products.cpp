// Product pictures: every product of the catalogue, and the damaged form of
// the goods that turn up spoiled on the shelves (bruised, bitten, cracked,
// squashed, with a fly buzzing round them).
#include "catalogue.h"
#include "canvas.h"
#include "emoji.h"

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>

using gen::Color;

namespace {

// Used in drawDamaged to step round the jagged bite, where 2 * kPi is the full turn in radians
// that cairo's angles and std::cos and std::sin work in.
constexpr double kPi = 3.14159265358979323846;

// Draws an emoji fitted into a square box of side `side` centred on (cx, cy),
// keeping its aspect.
void drawEmoji(cairo_t* cr, cairo_surface_t* glyph, double cx, double cy, double side) {
    // One scale factor for both directions keeps the aspect, and the longer side decides it. A
    // glyph of 100 by 80 with side 62 gives k = 0.62, so it is drawn 62 by 49.6, with the spare
    // height split evenly above and below cy.
    double gw = cairo_image_surface_get_width(glyph);
    double gh = cairo_image_surface_get_height(glyph);
    double k = side / std::max(gw, gh);
    gen::drawSurface(cr, glyph, cx - gw * k / 2, cy - gh * k / 2, gw * k, gh * k);
}

// Each look calls this before its own shapes, because cairo paints in call order and the goods
// must cover the shadow wherever the two overlap. The low alpha keeps it a faint tint.
void groundShadow(cairo_t* cr, double cx, double cy, double rx, double ry) {
    gen::ellipsePath(cr, cx, cy, rx, ry);
    gen::setColor(cr, Color{0.25, 0.15, 0.1, 0.16});
    cairo_fill(cr);
}

// A white rounded label with the emoji on it.
void label(cairo_t* cr, cairo_surface_t* glyph, double cx, double cy, double w, double h,
           const Color& edge, double u) {
    // Corner and emoji sizes follow the shorter side, so a wide or a tall label still holds the
    // whole emoji. On a 200 pixel box the label is 100 by 92, which gives a corner radius of 23
    // and an emoji side of about 79. The picture size u only sets the outline width, here 4
    // pixels.
    gen::roundedRectPath(cr, cx - w / 2, cy - h / 2, w, h, std::min(w, h) * 0.25);
    gen::fillAndOutline(cr, Color{1, 1, 1, 1}, edge.darker(0.2), 0.02 * u);
    drawEmoji(cr, glyph, cx, cy, std::min(w, h) * 0.86);
}

void glassShine(cairo_t* cr, double x, double y, double w, double h) {
    // A radius of half the width turns the ends into half circles, which suits a strip that is
    // taller than it is wide.
    gen::roundedRectPath(cr, x, y, w, h, w / 2);
    gen::setColor(cr, Color{1, 1, 1, 0.45});
    cairo_fill(cr);
}

// Draws one product at pixel size u (square picture).
void drawProduct(cairo_t* cr, const shop::Product& p, cairo_surface_t* glyph, double u) {
    // Positions and line widths below are fractions of u, so the same drawing serves any picture
    // size a store asks for. Within a branch the shapes go from back to front, and reordering them
    // changes what hides what. The glyph is only borrowed: main keeps it for other products with
    // the same emoji.
    const Color c = p.color;
    const Color out = c.darker(0.4);
    const double lw = 0.03 * u;
    const double cx = u / 2;
    if (p.look == "plain") {
        groundShadow(cr, cx, 0.9 * u, 0.36 * u, 0.05 * u);
        drawEmoji(cr, glyph, cx, 0.48 * u, 0.88 * u);
    } else if (p.look == "plate") {
        groundShadow(cr, cx, 0.86 * u, 0.42 * u, 0.06 * u);
        // The rim spans 0.42 to 0.82 of the height and the well 0.47 to 0.73. The emoji is centred
        // at 0.45 with side 0.62, so a full-height glyph ends at 0.76 and appears to stand in the
        // dish.
        gen::ellipsePath(cr, cx, 0.62 * u, 0.44 * u, 0.2 * u);
        gen::fillAndOutline(cr, c.lighter(0.55), out, lw);
        gen::ellipsePath(cr, cx, 0.6 * u, 0.32 * u, 0.13 * u);
        gen::setColor(cr, c.lighter(0.25));
        cairo_fill(cr);
        drawEmoji(cr, glyph, cx, 0.45 * u, 0.62 * u);
    } else if (p.look == "box") {
        groundShadow(cr, cx, 0.92 * u, 0.4 * u, 0.05 * u);
        gen::roundedRectPath(cr, 0.14 * u, 0.16 * u, 0.72 * u, 0.74 * u, 0.07 * u);
        cairo_new_path(cr);
        gen::roundedRectPath(cr, 0.14 * u, 0.16 * u, 0.72 * u, 0.74 * u, 0.07 * u);
        // The stroke that follows has no path of its own and outlines the one still current after
        // the gradient fill. Nothing that clears or starts a path may come between them. The bag,
        // bottle and tube bodies are drawn in the same way.
        gen::fillVerticalGradient(cr, 0.16 * u, 0.9 * u, c.lighter(0.15), c);
        gen::setColor(cr, out);
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
        // The lid strip along the top.
        gen::roundedRectPath(cr, 0.12 * u, 0.12 * u, 0.76 * u, 0.14 * u, 0.05 * u);
        // The lid is 0.76 wide against 0.72 for the body, so it overhangs by 0.02 on each side, or
        // 4 pixels in a 200 pixel picture. It is painted after the body to cover its top edge.
        gen::fillAndOutline(cr, c.darker(0.15), out, lw);
        label(cr, glyph, cx, 0.58 * u, 0.5 * u, 0.46 * u, c, u);
    } else if (p.look == "bag") {
        groundShadow(cr, cx, 0.92 * u, 0.38 * u, 0.05 * u);
        cairo_move_to(cr, 0.2 * u, 0.22 * u);
        cairo_line_to(cr, 0.8 * u, 0.22 * u);
        // The control points lie outside the corners to make the bag look filled: halfway down the
        // curve the side reaches about 0.86, while its ends are at 0.8 and 0.82. The left side
        // mirrors these numbers about 0.5, so change both together.
        cairo_curve_to(cr, 0.86 * u, 0.5 * u, 0.9 * u, 0.8 * u, 0.82 * u, 0.9 * u);
        cairo_line_to(cr, 0.18 * u, 0.9 * u);
        cairo_curve_to(cr, 0.1 * u, 0.8 * u, 0.14 * u, 0.5 * u, 0.2 * u, 0.22 * u);
        cairo_close_path(cr);
        gen::fillVerticalGradient(cr, 0.22 * u, 0.9 * u, c.lighter(0.2), c);
        gen::setColor(cr, out);
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
        // Crimped top seal.
        cairo_move_to(cr, 0.18 * u, 0.1 * u);
        // Thirteen points make the zigzag, with even ones at height 0.12 and odd ones at 0.08.
        // Since 12 is even, the edge ends as low as it began. The seal then runs down to 0.24,
        // past the body's top at 0.22, so no gap shows.
        for (int i = 0; i <= 12; ++i)
            cairo_line_to(cr, (0.18 + 0.64 * i / 12.0) * u, (i % 2 ? 0.08 : 0.12) * u);
        cairo_line_to(cr, 0.82 * u, 0.24 * u);
        cairo_line_to(cr, 0.18 * u, 0.24 * u);
        cairo_close_path(cr);
        gen::fillAndOutline(cr, c.darker(0.2), out, lw);
        gen::ellipsePath(cr, cx, 0.57 * u, 0.26 * u, 0.24 * u);
        gen::fillAndOutline(cr, Color{1, 1, 1, 1}, out, 0.02 * u);
        drawEmoji(cr, glyph, cx, 0.57 * u, 0.4 * u);
    } else if (p.look == "jar") {
        groundShadow(cr, cx, 0.93 * u, 0.34 * u, 0.05 * u);
        gen::roundedRectPath(cr, 0.2 * u, 0.26 * u, 0.6 * u, 0.66 * u, 0.12 * u);
        // The body is a pale tint of the product colour and the lid has the full colour. The lid
        // comes later and reaches 0.28, over the body's top edge at 0.26.
        gen::fillAndOutline(cr, c.lighter(0.6).withAlpha(0.95), out, lw);
        glassShine(cr, 0.27 * u, 0.34 * u, 0.06 * u, 0.44 * u);
        gen::roundedRectPath(cr, 0.24 * u, 0.12 * u, 0.52 * u, 0.16 * u, 0.05 * u);
        gen::fillAndOutline(cr, c, out, lw);
        // Five ridges divide the lid into six equal parts, the first at 0.24 + 0.52 / 6, about
        // 0.327. They gather in one path, and a single stroke after the loop draws them all.
        for (int i = 1; i < 6; ++i) {
            double x = (0.24 + 0.52 * i / 6.0) * u;
            cairo_move_to(cr, x, 0.14 * u);
            cairo_line_to(cr, x, 0.26 * u);
        }
        gen::setColor(cr, out.withAlpha(0.5));
        cairo_set_line_width(cr, 0.012 * u);
        cairo_stroke(cr);
        label(cr, glyph, cx, 0.6 * u, 0.46 * u, 0.4 * u, c, u);
    } else if (p.look == "bottle") {
        groundShadow(cr, cx, 0.94 * u, 0.3 * u, 0.05 * u);
        // The outline runs clockwise from the left of the neck. Each point on the right has a
        // partner on the left at 1 minus its x, such as 0.58 and 0.42 or 0.76 and 0.24, so a
        // change to one side needs the same change on the other.
        cairo_move_to(cr, 0.42 * u, 0.18 * u);
        cairo_line_to(cr, 0.58 * u, 0.18 * u);
        cairo_line_to(cr, 0.58 * u, 0.3 * u);
        cairo_curve_to(cr, 0.74 * u, 0.34 * u, 0.76 * u, 0.42 * u, 0.76 * u, 0.5 * u);
        cairo_line_to(cr, 0.76 * u, 0.86 * u);
        cairo_curve_to(cr, 0.76 * u, 0.92 * u, 0.72 * u, 0.93 * u, 0.66 * u, 0.93 * u);
        cairo_line_to(cr, 0.34 * u, 0.93 * u);
        cairo_curve_to(cr, 0.28 * u, 0.93 * u, 0.24 * u, 0.92 * u, 0.24 * u, 0.86 * u);
        cairo_line_to(cr, 0.24 * u, 0.5 * u);
        cairo_curve_to(cr, 0.24 * u, 0.42 * u, 0.26 * u, 0.34 * u, 0.42 * u, 0.3 * u);
        cairo_close_path(cr);
        gen::fillVerticalGradient(cr, 0.2 * u, 0.93 * u, c.lighter(0.25), c);
        gen::setColor(cr, out);
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
        glassShine(cr, 0.3 * u, 0.46 * u, 0.05 * u, 0.36 * u);
        // The cap ends at 0.2 and the neck starts at 0.18, so painting the cap last hides the open
        // end of the neck.
        gen::roundedRectPath(cr, 0.38 * u, 0.06 * u, 0.24 * u, 0.14 * u, 0.04 * u);
        gen::fillAndOutline(cr, c.darker(0.25), out, lw);
        label(cr, glyph, cx, 0.66 * u, 0.42 * u, 0.36 * u, c, u);
    } else if (p.look == "tube") {
        groundShadow(cr, cx, 0.93 * u, 0.3 * u, 0.05 * u);
        // Crimped end at the top, cap standing at the bottom.
        cairo_move_to(cr, 0.24 * u, 0.12 * u);
        // The body narrows from 0.52 wide at the crimp to 0.24 at the cap. The crimp strip and the
        // cap are both wider than the end they meet, and they are painted afterwards to cover the
        // joins.
        cairo_line_to(cr, 0.76 * u, 0.12 * u);
        cairo_curve_to(cr, 0.72 * u, 0.4 * u, 0.66 * u, 0.6 * u, 0.62 * u, 0.76 * u);
        cairo_line_to(cr, 0.38 * u, 0.76 * u);
        cairo_curve_to(cr, 0.34 * u, 0.6 * u, 0.28 * u, 0.4 * u, 0.24 * u, 0.12 * u);
        cairo_close_path(cr);
        gen::fillVerticalGradient(cr, 0.12 * u, 0.76 * u, c.lighter(0.3), c);
        gen::setColor(cr, out);
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
        gen::roundedRectPath(cr, 0.22 * u, 0.06 * u, 0.56 * u, 0.08 * u, 0.02 * u);
        gen::fillAndOutline(cr, c.darker(0.15), out, lw);
        gen::roundedRectPath(cr, 0.36 * u, 0.76 * u, 0.28 * u, 0.16 * u, 0.04 * u);
        gen::fillAndOutline(cr, Color{1, 1, 1, 1}, out, lw);
        gen::ellipsePath(cr, cx, 0.38 * u, 0.17 * u, 0.17 * u);
        gen::fillAndOutline(cr, Color{1, 1, 1, 1}, out, 0.02 * u);
        drawEmoji(cr, glyph, cx, 0.38 * u, 0.27 * u);
    } else if (p.look == "tray") {
        groundShadow(cr, cx, 0.86 * u, 0.44 * u, 0.05 * u);
        cairo_move_to(cr, 0.04 * u, 0.5 * u);
        cairo_line_to(cr, 0.96 * u, 0.5 * u);
        cairo_line_to(cr, 0.88 * u, 0.82 * u);
        cairo_line_to(cr, 0.12 * u, 0.82 * u);
        cairo_close_path(cr);
        gen::fillAndOutline(cr, c.lighter(0.7), c.darker(0.2), lw);
        // The emoji goes over the tray and under the film, so the film's tint and shine fall on
        // the goods. The sticker comes last and stays untinted.
        drawEmoji(cr, glyph, cx, 0.5 * u, 0.74 * u);
        // Cling film: a faint cover with a shine.
        gen::roundedRectPath(cr, 0.06 * u, 0.2 * u, 0.88 * u, 0.6 * u, 0.1 * u);
        gen::setColor(cr, Color{0.85, 0.95, 1, 0.22});
        cairo_fill(cr);
        cairo_move_to(cr, 0.2 * u, 0.3 * u);
        cairo_line_to(cr, 0.34 * u, 0.24 * u);
        cairo_line_to(cr, 0.22 * u, 0.56 * u);
        cairo_line_to(cr, 0.12 * u, 0.6 * u);
        cairo_close_path(cr);
        gen::setColor(cr, Color{1, 1, 1, 0.5});
        cairo_fill(cr);
        // A price sticker on the tray.
        gen::roundedRectPath(cr, 0.66 * u, 0.66 * u, 0.2 * u, 0.1 * u, 0.03 * u);
        gen::fillAndOutline(cr, Color::hex("#ffeb3b"), Color::hex("#f9a825"), 0.015 * u);
    } else if (p.look == "wrap") {
        groundShadow(cr, cx, 0.8 * u, 0.4 * u, 0.05 * u);
        for (int side : {-1, 1}) {
            // The sign of side mirrors one drawing into both twisted ends: the right one runs from
            // 0.76 to 0.97 and the left one from 0.24 to 0.03. The body spans 0.2 to 0.8 and is
            // painted later, which hides the pointed inner tips.
            double x0 = cx + side * 0.26 * u, x1 = cx + side * 0.47 * u;
            cairo_move_to(cr, x0, 0.5 * u);
            cairo_line_to(cr, x1, 0.3 * u);
            // Both control points sit 0.05 towards the centre at mid height, which pulls the outer
            // edge in by 0.0375 at its middle and gives the paper a notched end.
            cairo_curve_to(cr, x1 - side * 0.05 * u, 0.5 * u, x1 - side * 0.05 * u, 0.5 * u,
                           x1, 0.7 * u);
            cairo_close_path(cr);
            gen::fillAndOutline(cr, c.lighter(0.2), out, lw);
        }
        gen::ellipsePath(cr, cx, 0.5 * u, 0.3 * u, 0.24 * u);
        gen::fillAndOutline(cr, c, out, lw);
        for (int i = -2; i <= 2; ++i) {
            cairo_move_to(cr, cx + i * 0.1 * u - 0.06 * u, 0.3 * u);
            cairo_line_to(cr, cx + i * 0.1 * u + 0.06 * u, 0.7 * u);
        }
        cairo_save(cr);
        gen::ellipsePath(cr, cx, 0.5 * u, 0.29 * u, 0.23 * u);
        cairo_clip(cr);
        gen::setColor(cr, c.lighter(0.45).withAlpha(0.8));
        cairo_set_line_width(cr, 0.035 * u);
        cairo_stroke(cr);
        cairo_restore(cr);
        cairo_new_path(cr);
        gen::ellipsePath(cr, cx, 0.5 * u, 0.15 * u, 0.15 * u);
        gen::fillAndOutline(cr, Color{1, 1, 1, 1}, out, 0.015 * u);
        drawEmoji(cr, glyph, cx, 0.5 * u, 0.24 * u);
    } else if (p.look == "can") {
        groundShadow(cr, cx, 0.93 * u, 0.32 * u, 0.05 * u);
        // The metal is the same for every can. Only the band from 0.28 to 0.78 takes the product
        // colour, leaving bare metal above and below it. The lid ellipse is as wide as the body
        // and hides its straight top edge.
        Color metal = Color::hex("#cfd8dc");
        gen::roundedRectPath(cr, 0.22 * u, 0.16 * u, 0.56 * u, 0.74 * u, 0.06 * u);
        gen::fillAndOutline(cr, metal, metal.darker(0.4), lw);
        cairo_rectangle(cr, 0.22 * u, 0.28 * u, 0.56 * u, 0.5 * u);
        gen::fillAndOutline(cr, c, out, lw);
        gen::ellipsePath(cr, cx, 0.17 * u, 0.28 * u, 0.06 * u);
        gen::fillAndOutline(cr, metal.lighter(0.3), metal.darker(0.4), lw);
        label(cr, glyph, cx, 0.53 * u, 0.36 * u, 0.34 * u, c, u);
    } else {
        // The loader accepts any look, so a misspelt one is first noticed here. This ends the
        // whole program, and pictures saved earlier in the run stay on disk. A new look in the
        // catalogue needs its own branch above.
        shop::fail(p.name + ": unknown look " + p.look);
    }
}

// A little cartoon fly: the unmistakable sign that food has gone off.
void fly(cairo_t* cr, double x, double y, double s) {
    // All sizes are multiples of s. The wings are drawn first so that the body covers their roots.
    // The fly reaches 0.87 s to the left but 1.6 s to the right because of the buzzing lines, so
    // leave room on that side when placing it.
    for (int side : {-1, 1}) {
        gen::ellipsePath(cr, x + side * 0.45 * s, y - 0.55 * s, 0.42 * s, 0.3 * s);
        gen::fillAndOutline(cr, Color{0.92, 0.97, 1, 0.85}, Color::hex("#78909c"), 0.08 * s);
    }
    gen::ellipsePath(cr, x, y, 0.42 * s, 0.55 * s);
    gen::fillAndOutline(cr, Color::hex("#37474f"), Color::hex("#1c2429"), 0.08 * s);
    // Buzzing lines.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 2; ++i) {
        cairo_move_to(cr, x + 0.9 * s, y + (0.1 + 0.4 * i) * s);
        cairo_curve_to(cr, x + 1.2 * s, y + (0.0 + 0.4 * i) * s, x + 1.3 * s,
                       y + (0.3 + 0.4 * i) * s, x + 1.6 * s, y + (0.2 + 0.4 * i) * s);
    }
    // One stroke draws both curves. The round cap set above stays on the context afterwards, which
    // does no harm while the fly is the last thing drawn on its picture.
    gen::setColor(cr, Color::hex("#546e7a"));
    cairo_set_line_width(cr, 0.1 * s);
    cairo_stroke(cr);
}

// The damaged form: the intact picture squashed and tilted, a bite or tear
// taken out of it, bruises and dirt on it, a crack across it and a fly.
void drawDamaged(cairo_t* cr, cairo_surface_t* intact, double u, std::mt19937& rng) {
    std::uniform_real_distribution<double> r01(0.0, 1.0);
    // Maps a draw from 0 to 1 onto the range a to b. Each call advances the generator that the
    // store's products share, so adding or removing a draw in this function changes the later
    // marks on this product and the damage of the products after it.
    auto rnd = [&](double a, double b) { return a + (b - a) * r01(rng); };

    // Squashed from above and leaning over.
    cairo_save(cr);
    // Cairo applies these steps to the picture in reverse order: the base point moves to the
    // origin, then come the squash, the tilt and the move back. The base therefore stays on the
    // ground. At u = 200 it is (100, 184), and a point at the top, 184 above it, drops to 147.2
    // above it before the tilt.
    cairo_translate(cr, u / 2, 0.92 * u);
    // The angle is 0.12 to 0.22 radians, about 7 to 13 degrees, and the second draw picks the side
    // it leans to.
    cairo_rotate(cr, rnd(-0.22, -0.12) * (r01(rng) < 0.5 ? -1 : 1));
    cairo_scale(cr, 1.08, 0.8);
    cairo_translate(cr, -u / 2, -0.92 * u);
    // The source must be set after the transform, because cairo fixes a source to the coordinates
    // in force when it is set. The filter belongs to that source, so it has to follow this call.
    cairo_set_source_surface(cr, intact, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);

    // A jagged bite or tear out of the upper edge.
    double bx = rnd(0.62, 0.74) * u, by = rnd(0.3, 0.38) * u, br = 0.14 * u;
    cairo_save(cr);
    // This operator erases what is already drawn in proportion to the alpha of the new paint. The
    // opaque colour set below therefore cuts a fully transparent hole, and its black never shows.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    for (int i = 0; i <= 18; ++i) {
        double a = 2 * kPi * i / 18;
        // The points are 20 degrees apart and alternate between a long and a short radius to make
        // teeth. At u = 200 the radius of 28 becomes 30.2 and 21.8. Point 18 falls on point 0
        // again and closes the ring.
        double rr = br * (i % 2 ? 0.78 : 1.08);
        if (i == 0) cairo_move_to(cr, bx + rr * std::cos(a), by + rr * std::sin(a));
        else cairo_line_to(cr, bx + rr * std::cos(a), by + rr * std::sin(a));
    }
    cairo_close_path(cr);
    gen::setColor(cr, Color{0, 0, 0, 1});
    // The path is kept because the pale edge is stroked along the same teeth.
    cairo_fill_preserve(cr);
    // The torn edge shows paler inside.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    gen::setColor(cr, Color::hex("#fff1d0"));
    // Only the outer half of this stroke shows, since ATOP paints nothing inside the hole just
    // cut. At u = 200 the line is 9 pixels wide and about 4.5 remain visible.
    cairo_set_line_width(cr, 0.045 * u);
    cairo_stroke(cr);
    cairo_restore(cr);

    // Marks painted only where the picture is (ATOP keeps them on the goods).
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    // Brown bruises.
    for (int i = 0; i < 4; ++i) {
        double x = rnd(0.3, 0.62) * u, y = rnd(0.45, 0.78) * u, rr = rnd(0.06, 0.1) * u;
        // The brown fades from 0.85 alpha at the centre to 0.6 at 70 percent of the radius and to
        // nothing at the full radius, so a bruise blends into the skin at its sides.
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, rr);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.33, 0.2, 0.08, 0.85);
        cairo_pattern_add_color_stop_rgba(g, 0.7, 0.4, 0.26, 0.1, 0.6);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.4, 0.26, 0.1, 0);
        cairo_set_source(cr, g);
        gen::ellipsePath(cr, x, y, rr, rr * 0.8);
        cairo_fill(cr);
        // The context holds its own reference to the pattern, so this releases only the one from
        // the create call. Without it each bruise would leak a pattern.
        cairo_pattern_destroy(g);
    }
    // Green mould specks.
    for (int i = 0; i < 7; ++i) {
        gen::ellipsePath(cr, rnd(0.25, 0.7) * u, rnd(0.4, 0.82) * u, 0.02 * u, 0.02 * u);
        gen::setColor(cr, Color{0.45, 0.6, 0.2, 0.9});
        cairo_fill(cr);
    }
    // A dark crack across the front.
    double x = rnd(0.3, 0.4) * u, y = 0.36 * u;
    cairo_move_to(cr, x, y);
    for (int i = 0; i < 5; ++i) {
        // Even steps go left by 0.4 of the drawn length and odd steps go right by all of it, so
        // the crack zigzags and drifts right. Five steps down take it from 0.36 to between 0.66
        // and 0.81 of the height.
        x += rnd(0.04, 0.08) * u * (i % 2 ? 1 : -0.4);
        y += rnd(0.06, 0.09) * u;
        cairo_line_to(cr, x, y);
    }
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    gen::setColor(cr, Color{0.2, 0.12, 0.06, 0.95});
    cairo_set_line_width(cr, 0.03 * u);
    cairo_stroke(cr);
    cairo_restore(cr);

    // Drawn after the restore, which brings back the normal operator. Under ATOP the fly would
    // vanish wherever this corner of the picture is empty.
    fly(cr, 0.17 * u, 0.17 * u, 0.1 * u);
}

}  // namespace

// Draws each product once and, for stores marked as damaged, makes the spoiled form from that
// finished picture, so the two always match.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <resources dir> <content dir>\n", argv[0]);
        return 1;
    }
    auto started = std::chrono::steady_clock::now();
    const std::filesystem::path resources = argv[1];
    // The catalogue is read and checked before any drawing. A failed check ends the program there,
    // with no picture written.
    const auto stores = shop::loadCatalogue(argv[2]);

    gen::EmojiFont font;
    std::map<std::string, cairo_surface_t*> glyphs;
    // Renders an emoji the first time it is asked for and hands out the same surface after that.
    // The map owns the surfaces, so callers must not destroy them.
    auto glyphOf = [&](const std::string& e) {
        auto it = glyphs.find(e);
        if (it == glyphs.end()) it = glyphs.emplace(e, font.render(e)).first;
        return it->second;
    };

    int written = 0;
    for (const auto& st : stores) {
        // Fixed seed per store so every build draws the same damage.
        std::mt19937 rng(std::hash<std::string>{}(st.key) & 0xffffffu);
        const double u = st.size;
        // The generator runs on from product to product, so a product's damage depends on its
        // place in the list. Appending one leaves the earlier pictures as they were. A change in
        // one store does not affect another, since each starts from its own seed.
        for (const auto& p : st.products) {
            gen::Canvas pic(st.size, st.size);
            drawProduct(pic.cr(), p, glyphOf(p.emoji), u);
            // Completes any pending drawing before the pixels are read, first for the PNG and then
            // as the source of the damaged form.
            cairo_surface_flush(pic.surface());
            pic.savePng(resources / st.imagePath(p));
            ++written;
            if (st.damaged) {
                gen::Canvas bad(st.size, st.size);
                // The intact picture must still exist here, so the damaged form is made within the
                // same pass of the loop.
                drawDamaged(bad.cr(), pic.surface(), u, rng);
                bad.savePng(resources / st.damagedPath(p));
                ++written;
            }
        }
    }
    // The surfaces can go only now, as any product up to the last may reuse one.
    for (auto& [e, s] : glyphs) cairo_surface_destroy(s);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("gen_products: %d pictures in %.2f s\n", written, secs);
    return 0;
}
