// The gas station's pictures. Every drawing works in canvas units (the
// 1136 by 768 screen), so the pump, the car and the loose pieces that the
// screen places over them share one set of numbers.
#pragma once

#include "canvas.h"

#include <array>
#include <filesystem>
#include <string>

namespace gas {

constexpr double W = 1136;
constexpr double H = 768;

struct Box {
    double x, y, w, h;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
};

// Where the screen puts things (its fixed numbers), and where we draw the
// matching parts of the pump.
constexpr double kGradeY = 158, kGradeW = 80, kGradeH = 150;
constexpr std::array<double, 3> kGradeX = {0.12 * W, 0.22 * W, 0.32 * W};
constexpr double kLightY = 90;
constexpr std::array<double, 3> kLightX = {0.11 * W, 0.21 * W, 0.31 * W};
constexpr Box kDisplay = {86, 266, 320, 148};  // status text lines at 310, 342, 370
constexpr double kReceiptX = 385, kReceiptMouthY = 428, kReceiptW = 104;
struct Frame {
    double x, y;
};
constexpr std::array<Frame, 4> kReceiptFrames = {{{382, 495}, {382, 485}, {388, 520}, {395, 525}}};
constexpr std::array<double, 4> kReceiptLength = {28, 52, 78, 100};
constexpr double kCardSlotX = 386, kCardSlotY = 556, kCardSlotW = 140;
constexpr std::array<double, 4> kCardFrameY = {0.885 * H, 0.87 * H, 0.8 * H, 0.76 * H};
constexpr double kCardFrameX = 0.34 * W;
constexpr std::array<double, 4> kCardVisible = {184, 138, 82, 32};  // of a 116 by 184 card

// The nozzle image: handle at the top, the hose running down to its bottom.
// The screen hangs it 300 units below the finger, so the finger lands on the
// handle's top.
constexpr double kNozzleW = 200, kNozzleH = 640;
constexpr Frame kNozzleRest = {0.5 * W, 0.75 * H};
constexpr Frame kNozzleAtCar = {965, 840};
// The spout's tip in the nozzle image's own pixels.
constexpr Frame kSpoutTip = {196, 60};
// The filler on the car: the spout's tip disappears into it.
constexpr Frame kFiller = {kNozzleAtCar.x - kNozzleW / 2 + kSpoutTip.x - 12,
                           kNozzleAtCar.y - kNozzleH / 2 + kSpoutTip.y};
// The piece of the car drawn above the nozzle, covering the tip.
constexpr Box kMask = {kFiller.x - 2, kFiller.y - 40, 46, 80};

constexpr Box kPump = {30, 14, 600, 728};
constexpr Box kCar = {636, 330, 500, 400};
constexpr Box kHome = {1016, 14, 106, 106};

// The card: 741 by 465, drawn at half size.
constexpr double kCardW = 741, kCardH = 465;

// The PIN keypad: 1000 by 1000 at (0.5 W, 0.6 H); keys relative to its centre.
constexpr double kPadSize = 1000;
constexpr Frame kPadCentre = {0.5 * W, 0.6 * H};
struct Key {
    std::string label;
    double dx, dy, w, h;
};
inline const std::array<Key, 11>& keys() {
    static const std::array<Key, 11> k = {{{"1", -310, -185, 130, 100}, {"2", -160, -185, 130, 100},
                                           {"3", -10, -185, 130, 100},  {"4", -310, -60, 130, 100},
                                           {"5", -160, -60, 130, 100},  {"6", -10, -60, 130, 100},
                                           {"7", -310, 65, 130, 100},   {"8", -160, 65, 130, 100},
                                           {"9", -10, 65, 130, 100},    {"0", -160, 200, 130, 100},
                                           {"enter", 260, 200, 300, 100}}};
    return k;
}
constexpr Frame kPinText = {0.5 * W, 0.15 * H};

struct Palette {
    gen::Color skyTop, skyBottom, hills, hillsFar, ground, groundLine, island;
    gen::Color pumpBody, pumpColumn, pumpTrim, display, bezel;
    std::array<gen::Color, 3> grades;
    gen::Color carBody, carWindow, tyre, hub, nozzle, hose;
    gen::Color card, cardStripe, chip;
    gen::Color keypadPanel, keyFace, keyText, enterKey, receipt, light, homeButton;

    static Palette load(const std::filesystem::path& file);
};

// Drawings in canvas units (the caller translates for the image's box).
void drawBackground(cairo_t* cr, const Palette& p);
void drawPump(cairo_t* cr, const Palette& p);
void drawCar(cairo_t* cr, const Palette& p);
void drawHome(cairo_t* cr, const Palette& p);

// Drawings in the image's own pixels.
void drawNozzle(cairo_t* cr, const Palette& p);
void drawCard(cairo_t* cr, const Palette& p, double scale);  // at 741 by 465 times scale
void drawKeypad(cairo_t* cr, const Palette& p);
void drawLight(cairo_t* cr, const Palette& p, double size);

// A card hanging out of the slot, `visible` units of it showing; drawn in
// canvas units with the slot at (kCardSlotX, kCardSlotY).
void drawCardInSlot(cairo_t* cr, const Palette& p, double visible);
// The receipt coming out of the printer, `length` units of it.
void drawReceipt(cairo_t* cr, const Palette& p, double length, bool last);

}  // namespace gas
