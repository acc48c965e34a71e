/*
 * Paints the gas station's pictures with cairo, taking colours from a palette read from JSON and
 * positions largely from the header's constants. The drawings work from back to front, so the
 * order of calls decides what hides what. Small helpers build a path, then fill and outline it;
 * the larger drawings combine them with paths of their own. The palette has to be loaded first,
 * and after that nothing is shared between drawings but the cairo context, whose line width, cap
 * and colour stay as the last drawing left them.
 */
#include "gas_art.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace gas {

using gen::Color;

namespace {

constexpr double kLine = 4;  // outline width of the house style, in units

void box(cairo_t* cr, const Box& b, double r, const Color& fill, double line = kLine) {
    gen::softBox(cr, b.x, b.y, b.w, b.h, r, fill, line);
}

// Starts a new path because cairo_arc would otherwise draw a line from the current point to the
// start of the arc. Callers that want no visible outline pass a width of 0.01.
void circle(cairo_t* cr, double cx, double cy, double r, const Color& fill, double line = kLine) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    gen::fillAndOutline(cr, fill, fill.darker(), line);
}

// Fills whatever path is current and, as cairo_fill does, clears it, so the caller must build the
// shape just before and can't reuse it afterwards.
void fillOnly(cairo_t* cr, const Color& c) {
    gen::setColor(cr, c);
    cairo_fill(cr);
}

// A fuel drop standing on its round end, centred at (cx, cy), `h` tall.
void dropPath(cairo_t* cr, double cx, double cy, double h) {
    // The round part sits so that its lowest point is exactly h / 2 below cy. For h = 100 the
    // radius is 34 and its centre is cy + 16, so the bottom is at cy + 50.
    double r = h * 0.34;
    double by = cy + h / 2 - r;  // centre of the round part
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - h / 2);
    // The second control point lies straight above the end point, so the curve arrives vertically
    // and meets the arc without a corner. The left side mirrors it on the way back to the tip.
    cairo_curve_to(cr, cx + r * 0.35, cy - h / 2 + h * 0.25, cx + r, by - r * 0.6, cx + r, by);
    // With y pointing down, going from 0 to pi passes through the bottom, from the right side to
    // the left.
    cairo_arc(cr, cx, by, r, 0, M_PI);
    cairo_curve_to(cr, cx - r, by - r * 0.6, cx - r * 0.35, cy - h / 2 + h * 0.25, cx, cy - h / 2);
    cairo_close_path(cr);
}

void drop(cairo_t* cr, double cx, double cy, double h, const Color& fill, double line = kLine) {
    dropPath(cr, cx, cy, h);
    gen::fillAndOutline(cr, fill, fill.darker(), line);
    // A small shine.
    cairo_new_path(cr);
    gen::ellipsePath(cr, cx - h * 0.12, cy + h * 0.08, h * 0.06, h * 0.11);
    fillOnly(cr, Color{1, 1, 1, 0.55});
}

void cloud(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    const double puffs[][3] = {{-60, 10, 34}, {-20, -14, 44}, {30, -6, 40}, {66, 12, 30}, {0, 18, 36}};
    // All puffs go into one path and are filled once. Separate fills at 0.95 alpha would show the
    // overlaps as brighter patches, and without the new sub-path a line would join one puff to the
    // next.
    for (const auto& p : puffs) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + p[0] * s, cy + p[1] * s, p[2] * s, 0, 2 * M_PI);
    }
    gen::setColor(cr, Color{1, 1, 1, 0.95});
    cairo_fill(cr);
}

void tree(cairo_t* cr, double x, double groundY, double s, const Palette& p) {
    box(cr, {x - 9 * s, groundY - 70 * s, 18 * s, 70 * s}, 6 * s, Color::hex("#B07A4A"), 3);
    // The crown reaches from 54 to 146 units above the ground at scale 1, so it covers the top 16
    // units of the 70-unit trunk and must be drawn after it.
    circle(cr, x, groundY - 100 * s, 46 * s, p.hills.darker(0.1), 3);
    circle(cr, x - 22 * s, groundY - 120 * s, 8 * s, p.hills.lighter(0.3), 0.01);
}

}  // namespace

// Ends the program if the file can't be opened. Malformed JSON, a missing key or a value that
// isn't a string throws instead, so there are no default colours: a new palette field needs its
// key in the file too.
Palette Palette::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        std::exit(1);
    }
    auto j = nlohmann::json::parse(in);
    auto c = [&](const char* key) { return Color::hex(j.at(key).get<std::string>()); };
    Palette p;
    p.skyTop = c("sky_top");
    p.skyBottom = c("sky_bottom");
    p.hills = c("hills");
    p.hillsFar = c("hills_far");
    p.ground = c("ground");
    p.groundLine = c("ground_line");
    p.island = c("island");
    p.pumpBody = c("pump_body");
    p.pumpColumn = c("pump_column");
    p.pumpTrim = c("pump_trim");
    p.display = c("display");
    p.bezel = c("bezel");
    // Needs at least three entries, in the same order as the buttons in kGradeX; fewer make at()
    // throw, and extra ones are ignored.
    for (size_t i = 0; i < 3; ++i) p.grades[i] = Color::hex(j.at("grades").at(i).get<std::string>());
    p.carBody = c("car_body");
    p.carWindow = c("car_window");
    p.tyre = c("tyre");
    p.hub = c("hub");
    p.nozzle = c("nozzle");
    p.hose = c("hose");
    p.card = c("card");
    p.cardStripe = c("card_stripe");
    p.chip = c("chip");
    p.keypadPanel = c("keypad_panel");
    p.keyFace = c("key_face");
    p.keyText = c("key_text");
    p.enterKey = c("enter_key");
    p.receipt = c("receipt");
    p.light = c("light");
    p.homeButton = c("home_button");
    return p;
}

void drawBackground(cairo_t* cr, const Palette& p) {
    const double horizon = 590;
    cairo_new_path(cr);
    // The sky runs ten units below the horizon, and the forecourt painted later covers the
    // surplus, so no gap can show between them.
    cairo_rectangle(cr, 0, 0, W, horizon + 10);
    gen::fillVerticalGradient(cr, 0, horizon, p.skyTop, p.skyBottom);
    cairo_new_path(cr);

    // Sun with soft rays.
    cairo_save(cr);
    cairo_translate(cr, 870, 120);
    for (int k = 0; k < 12; ++k) {
        // The turns add up: twelve steps of 30 degrees make the full circle. The ray is drawn at
        // the same place in turned coordinates, from 66 to 96 units out, which clears the sun's
        // radius of 54. The surrounding save and restore keep the rotation from reaching the rest
        // of the scene.
        cairo_rotate(cr, M_PI / 6);
        gen::roundedRectPath(cr, 66, -7, 30, 14, 7);
        fillOnly(cr, Color::hex("#FFE27A"));
    }
    cairo_restore(cr);
    circle(cr, 870, 120, 54, Color::hex("#FFD84D"), 5);

    cloud(cr, 700, 96, 0.9);
    cloud(cr, 1010, 220, 0.7);
    cloud(cr, 240, 560, 0.6);

    // Rolling hills, far then near.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, horizon);
    cairo_curve_to(cr, 200, 470, 420, 470, 600, 540);
    cairo_curve_to(cr, 760, 600, 900, 450, 1136, 500);
    // The hill closes ten units under the horizon, so the forecourt hides the outline along its
    // bottom edge. The near hill does the same.
    cairo_line_to(cr, 1136, horizon + 10);
    cairo_line_to(cr, 0, horizon + 10);
    cairo_close_path(cr);
    gen::fillAndOutline(cr, p.hillsFar, p.hillsFar.darker(0.2), 3);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, horizon - 10);
    cairo_curve_to(cr, 300, 520, 600, 560, 800, 575);
    cairo_curve_to(cr, 950, 540, 1060, 530, 1136, 545);
    cairo_line_to(cr, 1136, horizon + 10);
    cairo_line_to(cr, 0, horizon + 10);
    cairo_close_path(cr);
    gen::fillAndOutline(cr, p.hills, p.hills.darker(0.2), 3);
    tree(cr, 700, 572, 0.8, p);
    tree(cr, 1090, 560, 1.0, p);
    tree(cr, 940, 560, 0.65, p);

    // The forecourt.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, horizon, W, H - horizon);
    gen::fillVerticalGradient(cr, horizon, H, p.ground.lighter(0.15), p.ground);
    cairo_new_path(cr);
    gen::setColor(cr, p.ground.darker(0.25));
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 0, horizon);
    cairo_line_to(cr, W, horizon);
    cairo_stroke(cr);
    // Dashes of 90 with gaps of 60, starting just right of the island's edge at 654. The last one
    // starts at 1110 and runs off the right side of the canvas.
    for (double x = 660; x < W; x += 150) {
        gen::roundedRectPath(cr, x, 744, 90, 12, 6);
        fillOnly(cr, p.groundLine);
    }

    // The pump island.
    box(cr, {14, 694, 640, 58}, 18, p.island, 5);
    gen::roundedRectPath(cr, 24, 700, 620, 16, 8);
    fillOnly(cr, p.island.lighter(0.35));
}

void drawPump(cairo_t* cr, const Palette& p) {
    // The hose column on the right, with the cradle the nozzle hangs in.
    box(cr, {446, 150, 166, 556}, 22, p.pumpColumn);
    box(cr, {432, 130, 194, 40}, 18, p.pumpBody);
    // Gives five grooves, at 420, 476, 532, 588 and 644; the last ends at 670, inside the column's
    // bottom edge at 706.
    for (double y = 420; y < 690; y += 56) {
        gen::roundedRectPath(cr, 470, y, 118, 26, 13);
        fillOnly(cr, p.pumpColumn.darker(0.08));
    }
    box(cr, {496, 292, 124, 60}, 18, p.bezel.lighter(0.35));
    gen::roundedRectPath(cr, 508, 300, 100, 14, 7);
    fillOnly(cr, p.bezel);

    // The pump body.
    box(cr, {60, 24, 384, 688}, 28, p.pumpBody, 5);
    gen::roundedRectPath(cr, 78, 34, 348, 34, 17);
    fillOnly(cr, p.pumpBody.lighter(0.25));
    drop(cr, 252, 51, 28, p.pumpTrim, 3);
    // Mirrors three dots about the body's centre line at 252, at distances of 48, 74 and 100.
    for (int side : {-1, 1}) {
        for (int k = 1; k <= 3; ++k) circle(cr, 252 + side * (22 + 26 * k), 51, 6, p.pumpTrim, 2);
    }

    // Three grade buttons, each with its light socket near the top.
    for (size_t i = 0; i < 3; ++i) {
        const Color& g = p.grades[i];
        // kGradeX and kGradeY are centres, so half the size is taken off to get the corner. The
        // first button is centred at 136.32 and spans 96.32 to 176.32.
        Box b{kGradeX[i] - kGradeW / 2, kGradeY - kGradeH / 2, kGradeW, kGradeH};
        box(cr, b, 18, g.lighter(0.6));
        drop(cr, b.cx(), kGradeY + 14, 58, g);
        for (size_t k = 0; k <= i; ++k) {
            // Button i gets i + 1 dots, centred as a row: one at 0, two at -7 and 7, three at -14,
            // 0 and 14. The casts matter, since unsigned whole numbers would wrap below zero and
            // lose the half.
            double x = b.cx() + (double(k) - double(i) / 2) * 14;
            circle(cr, x, kGradeY + 50, 5, g, 2);
        }
        // Only the unlit socket belongs to the pump; the glowing lamp is a picture of its own,
        // made by drawLight. kLightX is 11.36 units left of the button's centre, so the socket
        // follows it and not the button.
        circle(cr, kLightX[i], kLightY, 18, p.bezel, 3);
        circle(cr, kLightX[i], kLightY, 12, Color::hex("#2F6B3A"), 2);
    }

    // The status display.
    box(cr, {kDisplay.x - 12, kDisplay.y - 12, kDisplay.w + 24, kDisplay.h + 24}, 22, p.bezel);
    box(cr, kDisplay, 12, p.display, 3);
    cairo_new_path(cr);
    // A slanted glare, 80 wide at the top and 34 at the bottom, kept 3 units inside the display so
    // that it stays off the outline.
    cairo_move_to(cr, kDisplay.x + 30, kDisplay.y + 3);
    cairo_line_to(cr, kDisplay.x + 110, kDisplay.y + 3);
    cairo_line_to(cr, kDisplay.x + 40, kDisplay.y + kDisplay.h - 3);
    cairo_line_to(cr, kDisplay.x + 6, kDisplay.y + kDisplay.h - 3);
    cairo_close_path(cr);
    fillOnly(cr, Color{1, 1, 1, 0.25});

    // The receipt printer's mouth.
    box(cr, {kReceiptX - 66, kReceiptMouthY - 14, 132, 24}, 10, p.bezel.lighter(0.35), 3);
    // The slit is 4 units wider than the paper on both sides and spans 425 to 432, so a receipt
    // starting at kReceiptMouthY, 428, seems to come from inside it.
    gen::roundedRectPath(cr, kReceiptX - kReceiptW / 2 - 4, kReceiptMouthY - 3, kReceiptW + 8, 7, 3.5);
    fillOnly(cr, Color::hex("#1E232B"));

    // The card reader, its slot rimmed in green so it catches the eye.
    box(cr, {kCardSlotX - 84, kCardSlotY - 24, 168, 48}, 14, p.bezel.lighter(0.35), 3);
    // The rim shows because it is drawn first and larger: 6 units beyond the slot at the ends, 4
    // above and below.
    gen::roundedRectPath(cr, kCardSlotX - kCardSlotW / 2 - 6, kCardSlotY - 8, kCardSlotW + 12, 16, 8);
    fillOnly(cr, p.light.darker(0.2));
    gen::roundedRectPath(cr, kCardSlotX - kCardSlotW / 2, kCardSlotY - 4, kCardSlotW, 8, 4);
    fillOnly(cr, Color::hex("#1E232B"));

    // A smiling drop on the lower panel.
    box(cr, {80, 596, 344, 96}, 20, p.pumpBody.lighter(0.2), 3);
    drop(cr, 140, 640, 70, p.grades[2].lighter(0.2));
    circle(cr, 131, 650, 4, p.bezel, 0.01);
    circle(cr, 149, 650, 4, p.bezel, 0.01);
    cairo_new_path(cr);
    // Angles between 0 and pi lie in the lower half when y points down, which makes this a smile;
    // the 0.2 trimmed from both ends keeps it short of a half circle.
    cairo_arc(cr, 140, 656, 9, 0.2, M_PI - 0.2);
    gen::setColor(cr, p.bezel);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    for (int k = 0; k < 3; ++k) {
        gen::roundedRectPath(cr, 200, 614 + 24 * k, 200, 12, 6);
        fillOnly(cr, p.pumpTrim.withAlpha(0.7));
    }
}

void drawCar(cairo_t* cr, const Palette& p) {
    const Color& body = p.carBody;
    // Cabin.
    cairo_new_path(cr);
    // The cabin ends at 512 and the windows at 506, but the lower body starts at 500 and is
    // painted later, hiding their bottom outlines. Moving the body up in the order would expose
    // them.
    cairo_move_to(cr, 720, 512);
    cairo_curve_to(cr, 736, 450, 760, 392, 810, 388);
    cairo_line_to(cr, 960, 388);
    cairo_curve_to(cr, 1000, 392, 1030, 450, 1050, 512);
    cairo_close_path(cr);
    gen::fillAndOutline(cr, body.lighter(0.1), body.darker(), 5);
    // Windows.
    cairo_new_path(cr);
    cairo_move_to(cr, 748, 506);
    cairo_curve_to(cr, 760, 460, 776, 410, 818, 408);
    cairo_line_to(cr, 872, 408);
    cairo_line_to(cr, 872, 506);
    cairo_close_path(cr);
    gen::fillAndOutline(cr, p.carWindow, p.carWindow.darker(0.4), 4);
    cairo_new_path(cr);
    cairo_move_to(cr, 892, 506);
    cairo_line_to(cr, 892, 408);
    cairo_line_to(cr, 952, 408);
    cairo_curve_to(cr, 990, 410, 1006, 460, 1022, 506);
    cairo_close_path(cr);
    gen::fillAndOutline(cr, p.carWindow, p.carWindow.darker(0.4), 4);
    cairo_new_path(cr);
    cairo_move_to(cr, 790, 420);
    cairo_line_to(cr, 812, 420);
    cairo_line_to(cr, 778, 496);
    cairo_line_to(cr, 764, 496);
    cairo_close_path(cr);
    fillOnly(cr, Color{1, 1, 1, 0.5});

    // Lower body.
    box(cr, {648, 500, 480, 164}, 46, body, 5);
    gen::roundedRectPath(cr, 664, 512, 450, 22, 11);
    fillOnly(cr, body.lighter(0.3));
    // Door line and handle.
    cairo_new_path(cr);
    // The door line continues the middle of the pillar between the windows, whose edges are at 872
    // and 892.
    cairo_move_to(cr, 882, 512);
    cairo_line_to(cr, 882, 640);
    gen::setColor(cr, body.darker(0.3));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    gen::roundedRectPath(cr, 900, 548, 36, 10, 5);
    fillOnly(cr, body.darker(0.3));
    gen::roundedRectPath(cr, 826, 548, 36, 10, 5);
    fillOnly(cr, body.darker(0.3));
    // Lights and bumpers.
    box(cr, {652, 530, 26, 30}, 10, Color::hex("#FFE066"), 3);
    box(cr, {1104, 530, 20, 34}, 8, Color::hex("#FF6B6B"), 3);
    box(cr, {640, 618, 74, 28}, 14, p.hub, 3);
    box(cr, {1070, 618, 66, 28}, 14, p.hub, 3);

    // The filler: an open flap and the dark neck the spout goes into.
    box(cr, {kFiller.x + 16, kFiller.y - 18, 26, 36}, 8, body.lighter(0.2), 3);
    // The neck is centred at (1049, 580), which kFiller derives from the nozzle's place at the
    // car. The spout's tip lands 12 units further right, at 1061, so moving the nozzle or its tip
    // moves this hole with it.
    circle(cr, kFiller.x, kFiller.y, 19, body.darker(0.25), 3);
    circle(cr, kFiller.x, kFiller.y, 11, Color::hex("#1E232B"), 2);

    // Wheels in their arches.
    for (double x : {760.0, 1010.0}) {
        cairo_new_path(cr);
        // From pi to 2 pi is the upper half. The arch's top is at 598 and the tyre's at 610, which
        // leaves a dark band of 12 units over the wheel.
        cairo_arc(cr, x, 662, 64, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillOnly(cr, body.darker(0.55));
        circle(cr, x, 664, 54, p.tyre, 5);
        circle(cr, x, 664, 26, p.hub, 4);
        circle(cr, x, 664, 8, p.hub.darker(0.3), 2);
    }
}

void drawHome(cairo_t* cr, const Palette& p) {
    box(cr, kHome, 28, p.homeButton, 5);
    // The house reaches about 39 units above cy, counting half the roof's stroke, but only 30
    // below, so lowering cy by 4 nearly centres it in the button.
    double cx = kHome.cx(), cy = kHome.cy() + 4;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 34, cy - 4);
    cairo_line_to(cr, cx, cy - 34);
    cairo_line_to(cr, cx + 34, cy - 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 10);
    gen::setColor(cr, Color{1, 1, 1, 1});
    cairo_stroke(cr);
    gen::roundedRectPath(cr, cx - 24, cy - 10, 48, 40, 6);
    fillOnly(cr, Color{1, 1, 1, 1});
    gen::roundedRectPath(cr, cx - 8, cy + 6, 16, 24, 4);
    fillOnly(cr, p.homeButton.darker(0.2));
}

void drawNozzle(cairo_t* cr, const Palette& p) {
    // The hose, running from the handle down past the bottom of the picture.
    cairo_new_path(cr);
    cairo_move_to(cr, 62, 140);
    cairo_curve_to(cr, 48, 300, 86, 470, 70, 660);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    gen::setColor(cr, p.hose.darker(0.4));
    cairo_set_line_width(cr, 30);
    // Stroking the same curve again, narrower, leaves a dark edge 4 units wide on both sides of
    // the 22-unit hose. The preserve calls keep the path for the next stroke; a plain cairo_stroke
    // would clear it.
    cairo_stroke_preserve(cr);
    gen::setColor(cr, p.hose);
    cairo_set_line_width(cr, 22);
    cairo_stroke_preserve(cr);
    gen::setColor(cr, p.hose.lighter(0.3));
    cairo_set_line_width(cr, 5);
    cairo_save(cr);
    cairo_translate(cr, -5, 0);
    cairo_stroke(cr);
    cairo_restore(cr);

    // The spout.
    cairo_new_path(cr);
    cairo_move_to(cr, 136, 32);
    // The line stops short of kSpoutTip because the round cap adds half the 20-unit width. It then
    // ends within about 2 units of the tip at (196, 60).
    cairo_line_to(cr, kSpoutTip.x - 8, kSpoutTip.y - 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Color steel = Color::hex("#C9D1DA");
    gen::setColor(cr, steel.darker(0.35));
    cairo_set_line_width(cr, 20);
    cairo_stroke_preserve(cr);
    gen::setColor(cr, steel);
    cairo_set_line_width(cr, 13);
    cairo_stroke(cr);

    // Trigger guard and lever.
    cairo_new_path(cr);
    // The guard starts at a point under the grip and ends at one under the head, so both ends
    // vanish when those are painted below.
    cairo_move_to(cr, 86, 122);
    cairo_curve_to(cr, 120, 126, 148, 104, 146, 60);
    gen::setColor(cr, Color::hex("#5E6875"));
    cairo_set_line_width(cr, 10);
    cairo_stroke_preserve(cr);
    gen::setColor(cr, Color::hex("#A9B3BF"));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    box(cr, {92, 64, 44, 14}, 7, Color::hex("#8A96A3"), 3);

    // Grip and head.
    box(cr, {36, 36, 52, 120}, 22, p.nozzle);
    box(cr, {36, 4, 116, 60}, 26, p.nozzle);
    gen::roundedRectPath(cr, 50, 12, 86, 14, 7);
    fillOnly(cr, p.nozzle.lighter(0.45));
    // Covers the join between the grip, which ends at 156, and the hose coming out of it.
    box(cr, {40, 138, 44, 26}, 8, Color::hex("#8A96A3"), 3);
}

// Draws in the card's full 741 by 465 coordinates and lets cairo scale everything, line widths and
// text included. The outer save and restore give the caller's coordinates back.
void drawCard(cairo_t* cr, const Palette& p, double s) {
    cairo_save(cr);
    cairo_scale(cr, s, s);
    const double w = kCardW, h = kCardH;
    // An inset of 6 keeps the 10-unit outline, 5 of it outside the path, within the picture. The
    // stroke below uses this same path, so the gradient fill must leave it in place.
    gen::roundedRectPath(cr, 6, 6, w - 12, h - 12, 44);
    gen::fillVerticalGradient(cr, 0, h, p.card.lighter(0.2), p.card);
    gen::setColor(cr, p.card.darker());
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    // A wave across the card.
    cairo_save(cr);
    // The clip starts at 11, where the outline's inner edge lies (6 + 5), so the wave can run from
    // edge to edge without painting over the border. The restore lifts the clip for the later
    // details.
    gen::roundedRectPath(cr, 11, 11, w - 22, h - 22, 40);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 300);
    cairo_curve_to(cr, 200, 220, 420, 390, 741, 270);
    cairo_line_to(cr, 741, 345);
    cairo_curve_to(cr, 420, 460, 200, 300, 0, 370);
    cairo_close_path(cr);
    fillOnly(cr, p.cardStripe.withAlpha(0.8));
    cairo_restore(cr);
    // The chip.
    gen::softBox(cr, 80, 140, 120, 92, 18, p.chip, 6);
    gen::setColor(cr, p.chip.darker(0.3));
    cairo_set_line_width(cr, 4);
    // Both rows and the column are gathered in one path and stroked together, stopping 4 units
    // inside the chip's edges.
    for (double y : {170.0, 202.0}) {
        cairo_move_to(cr, 84, y);
        cairo_line_to(cr, 196, y);
    }
    cairo_move_to(cr, 140, 144);
    cairo_line_to(cr, 140, 228);
    cairo_stroke(cr);
    // Tap waves beside the chip.
    for (int k = 1; k <= 3; ++k) {
        cairo_new_path(cr);
        cairo_arc(cr, 232, 186, 14.0 * k, -0.9, 0.9);
        gen::setColor(cr, Color{1, 1, 1, 0.85});
        cairo_set_line_width(cr, 7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // A star in the corner.
    cairo_new_path(cr);
    // Ten points 36 degrees apart, starting straight up, alternate between radius 60 for the tips
    // and 26 for the notches, which gives five points.
    for (int k = 0; k < 10; ++k) {
        double a = -M_PI / 2 + k * M_PI / 5;
        double r = k % 2 ? 26 : 60;
        double x = 620 + r * std::cos(a), y = 112 + r * std::sin(a);
        if (k == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    gen::fillAndOutline(cr, Color::hex("#FFD84D"), Color::hex("#E0A800"), 6);
    // The number, as friendly dots and four digits.
    Color white{1, 1, 1, 1};
    Color shade = p.card.darker(0.45);
    for (int group = 0; group < 3; ++group) {
        for (int k = 0; k < 4; ++k) {
            cairo_new_path(cr);
            cairo_arc(cr, 92 + group * 150 + k * 30, 392, 10, 0, 2 * M_PI);
            fillOnly(cr, white);
        }
    }
    gen::drawCenteredText(cr, "1234", 610, 392, 64, white, &shade, 6);
    cairo_restore(cr);
}

void drawLight(cairo_t* cr, const Palette& p, double size) {
    double c = size / 2;
    // The glow fades to nothing at half the size, just where it meets the picture's sides. The
    // corners lie beyond the last stop and take its zero alpha, so no square edge shows.
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(glow, 0, p.light.r, p.light.g, p.light.b, 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 0.55, p.light.r, p.light.g, p.light.b, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, p.light.r, p.light.g, p.light.b, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    // The context holds its own reference to the pattern while it is the source, so this drops
    // only ours.
    cairo_pattern_destroy(glow);
    circle(cr, c, c, size * 0.3, p.light, 2);
    circle(cr, c - size * 0.08, c - size * 0.08, size * 0.08, Color{1, 1, 1, 0.9}, 0.01);
}

void drawKeypad(cairo_t* cr, const Palette& p) {
    const double c = kPadSize / 2;
    // The panel and its screen, where the digits appear.
    gen::roundedRectPath(cr, 84, 66, 860, 732, 48);
    fillOnly(cr, Color{0, 0, 0, 0.18});
    box(cr, {84, 60, 860, 732}, 48, p.keypadPanel, 6);
    gen::roundedRectPath(cr, 104, 80, 820, 30, 15);
    fillOnly(cr, p.keypadPanel.lighter(0.25));
    // The middle is at y = 154. The pad's top lies at 460.8 - 500 = -39.2 on the canvas and
    // kPinText at 115.2, which is 154.4 in pad pixels, so moving the pad or the text means moving
    // this box.
    Box screen{300, 104, 400, 100};  // the PIN text sits at its middle
    box(cr, {screen.x - 12, screen.y - 12, screen.w + 24, screen.h + 24}, 26, p.bezel, 4);
    box(cr, screen, 16, p.display, 3);

    // A padlock and four dots: four numbers open it.
    double lx = 745, ly = 370;
    cairo_new_path(cr);
    // The shackle's ends stop at ly - 40, while the lock's body starts at ly - 44 and is painted
    // over them.
    cairo_arc(cr, lx, ly - 40, 44, M_PI, 2 * M_PI);
    gen::setColor(cr, p.hub.darker(0.2));
    cairo_set_line_width(cr, 22);
    cairo_stroke_preserve(cr);
    gen::setColor(cr, p.hub);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    box(cr, {lx - 72, ly - 44, 144, 112}, 22, Color::hex("#FFC23A"), 6);
    circle(cr, lx, ly + 2, 14, p.bezel, 0.01);
    box(cr, {lx - 6, ly + 6, 12, 32}, 6, p.bezel, 0.01);
    for (int k = 0; k < 4; ++k) circle(cr, lx - 75 + 50 * k, 530, 15, p.keyFace, 4);

    for (const auto& k : keys()) {
        // Key offsets are measured from the pad's centre to the key's centre. For "1" that gives a
        // centre of (190, 315) and a box from (125, 265) to (255, 365).
        Box b{c + k.dx - k.w / 2, c + k.dy - k.h / 2, k.w, k.h};
        // The label only picks out this key and is never painted; a tick and "OK" stand in its
        // place.
        bool enter = k.label == "enter";
        const Color& face = enter ? p.enterKey : p.keyFace;
        gen::roundedRectPath(cr, b.x, b.y + 5, b.w, b.h, 20);
        fillOnly(cr, Color{0, 0, 0, 0.22});
        // Inset by 2, half the outline's width, so that the outline ends on the key's own box. The
        // shadow, 5 units lower, shows only beneath it.
        gen::roundedRectPath(cr, b.x + 2, b.y + 2, b.w - 4, b.h - 4, 19);
        gen::fillAndOutline(cr, face, face.darker(0.3), 4);
        if (enter) {
            Color white{1, 1, 1, 1};
            Color shade = face.darker(0.35);
            cairo_new_path(cr);
            cairo_move_to(cr, b.x + 70, b.cy() + 2);
            cairo_line_to(cr, b.x + 92, b.cy() + 24);
            cairo_line_to(cr, b.x + 132, b.cy() - 22);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            gen::setColor(cr, shade);
            cairo_set_line_width(cr, 20);
            cairo_stroke_preserve(cr);
            gen::setColor(cr, white);
            cairo_set_line_width(cr, 12);
            cairo_stroke(cr);
            gen::drawCenteredText(cr, "OK", b.x + 200, b.cy(), 60, white, &shade, 6);
        } else {
            gen::drawCenteredText(cr, k.label, b.cx(), b.cy(), 64, p.keyText);
        }
    }
}

void drawCardInSlot(cairo_t* cr, const Palette& p, double visible) {
    const double cw = 116, ch = 184;  // the card stood on its end
    cairo_save(cr);
    // Everything above the slot is cut away, as if it were still inside the reader. With 32
    // visible, the card spans 404 to 588 and the 152 units above 556 are hidden.
    cairo_rectangle(cr, kCardSlotX - cw, kCardSlotY, 2 * cw, ch + 20);
    cairo_clip(cr);
    double bottom = kCardSlotY + visible;
    // Rotate the flat card a quarter turn so its short side goes in first.
    cairo_translate(cr, kCardSlotX + cw / 2, bottom - ch);
    cairo_rotate(cr, M_PI / 2);
    // Fits the length of 741 into 184, which makes the height about 115.5, matching the 116 of cw.
    drawCard(cr, p, ch / kCardW);
    cairo_restore(cr);
    // The slot's shadow on the card.
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, kCardSlotY, 0, kCardSlotY + 14);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.45);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0);
    // Drawn after the restore, in plain canvas units, and no longer than the visible part, so the
    // shade can't fall on the pump below a short piece of card.
    cairo_rectangle(cr, kCardSlotX - cw / 2, kCardSlotY, cw, std::min(14.0, visible));
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

void drawReceipt(cairo_t* cr, const Palette& p, double length, bool last) {
    double x = kReceiptX - kReceiptW / 2, y = kReceiptMouthY;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + kReceiptW, y);
    cairo_line_to(cr, x + kReceiptW, y + length);
    if (last) {
        // A torn, zigzag end on the finished receipt.
        int teeth = 8;
        // Goes from right to left because the path is at the lower right corner. A tooth is 104 /
        // 8 = 13 wide and 7 deep, and the last point is the lower left corner, from which closing
        // the path draws the left side.
        for (int k = teeth - 1; k >= 0; --k) {
            double tx = x + kReceiptW * (k + 0.5) / teeth;
            cairo_line_to(cr, tx, y + length + 7);
            cairo_line_to(cr, x + kReceiptW * k / double(teeth), y + length);
        }
    } else {
        cairo_line_to(cr, x, y + length);
    }
    cairo_close_path(cr);
    gen::fillAndOutline(cr, p.receipt, Color::hex("#B8C0CC"), 3);
    // Printed lines, as far as the paper has come out.
    Color ink = Color::hex("#8E99A8");
    for (double ly = y + 14; ly < y + length - 6; ly += 14) {
        // The step equals the divisor, so the quotient grows by one per line and every third line
        // is short. From 428 the first short one is at 470, since 470 / 14 gives 33.
        double w = (int(ly) / 14) % 3 == 0 ? 56 : 76;
        gen::roundedRectPath(cr, x + 14, ly, w, 5, 2.5);
        fillOnly(cr, ink);
    }
    if (last) {
        // A happy star at the bottom of the finished receipt.
        double sx = kReceiptX + 28, sy = y + length - 16;
        cairo_new_path(cr);
        for (int k = 0; k < 10; ++k) {
            double a = -M_PI / 2 + k * M_PI / 5;
            double r = k % 2 ? 5 : 11;
            if (k == 0) cairo_move_to(cr, sx + r * std::cos(a), sy + r * std::sin(a));
            else cairo_line_to(cr, sx + r * std::cos(a), sy + r * std::sin(a));
        }
        cairo_close_path(cr);
        gen::fillAndOutline(cr, Color::hex("#FFD84D"), Color::hex("#E0A800"), 2);
    }
    // The paper's top is still in the printer's shade.
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, y, 0, y + 10);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.35);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0);
    // Limited to the paper's length, so a receipt shorter than 10 units casts no shade on the pump
    // below it.
    cairo_rectangle(cr, x, y, kReceiptW, std::min(10.0, length));
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

}  // namespace gas
