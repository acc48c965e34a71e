// The gas station: the pump, the car, the nozzle and its mask, the card and
// its slot frames, the PIN keypad, the grade light, the receipt frames, and
// the layout gameplay/gas.
#include "gas_art.h"
#include "layout_writer.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using gas::Box;

const std::string kFolder = "assets/images/gas/";

// Draws a canvas-unit drawing into a picture covering `b` of the canvas.
void saveRegion(const fs::path& res, const std::string& file, const Box& b,
                const std::function<void(cairo_t*)>& draw) {
    gen::Canvas canvas(int(std::lround(b.w)), int(std::lround(b.h)));
    cairo_translate(canvas.cr(), -b.x, -b.y);
    draw(canvas.cr());
    canvas.savePng(res / file);
}

void savePicture(const fs::path& res, const std::string& file, int w, int h,
                 const std::function<void(cairo_t*)>& draw) {
    gen::Canvas canvas(w, h);
    draw(canvas.cr());
    canvas.savePng(res / file);
}

// A picture centred on (x, y) whose top edge lies at `top`.
Box hangingFrom(double x, double y, double w, double top) {
    double h = std::round(2 * (y - top));
    return {x - w / 2, y - h / 2, w, h};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <resources dir> <content dir>\n", argv[0]);
        return 2;
    }
    fs::path res = argv[1];
    auto palette = gas::Palette::load(fs::path(argv[2]) / "gas_station.json");
    const auto& p = palette;

    const Box screen{0, 0, gas::W, gas::H};
    saveRegion(res, kFolder + "background.png", screen, [&](cairo_t* cr) { gas::drawBackground(cr, p); });
    saveRegion(res, kFolder + "pump.png", gas::kPump, [&](cairo_t* cr) { gas::drawPump(cr, p); });
    saveRegion(res, kFolder + "car.png", gas::kCar, [&](cairo_t* cr) { gas::drawCar(cr, p); });
    saveRegion(res, kFolder + "button_home.png", gas::kHome, [&](cairo_t* cr) { gas::drawHome(cr, p); });
    // The mask is the car itself, cut to the patch around the filler, so it
    // matches the car exactly and only hides the spout's tip.
    saveRegion(res, kFolder + "mask.png", gas::kMask, [&](cairo_t* cr) {
        const Box& m = gas::kMask;
        cairo_rectangle(cr, m.x, m.y, m.w, m.h);
        cairo_clip(cr);
        gas::drawCar(cr, p);
    });
    savePicture(res, kFolder + "nozzle.png", int(gas::kNozzleW), int(gas::kNozzleH),
                [&](cairo_t* cr) { gas::drawNozzle(cr, p); });

    savePicture(res, kFolder + "card.png", int(gas::kCardW), int(gas::kCardH),
                [&](cairo_t* cr) { gas::drawCard(cr, p, 1.0); });
    for (size_t k = 0; k < 4; ++k) {
        Box b = hangingFrom(gas::kCardFrameX, gas::kCardFrameY[k], 140, gas::kCardSlotY);
        saveRegion(res, kFolder + "card" + std::to_string(k + 1) + ".png", b,
                   [&](cairo_t* cr) { gas::drawCardInSlot(cr, p, gas::kCardVisible[k]); });
    }
    for (size_t k = 0; k < 4; ++k) {
        const auto& f = gas::kReceiptFrames[k];
        Box b = hangingFrom(f.x, f.y, 140, gas::kReceiptMouthY);
        saveRegion(res, kFolder + "recipt" + std::to_string(k + 1) + ".png", b,
                   [&](cairo_t* cr) { gas::drawReceipt(cr, p, gas::kReceiptLength[k], k == 3); });
    }
    savePicture(res, kFolder + "pinpad/atm_pin.png", int(gas::kPadSize), int(gas::kPadSize),
                [&](cairo_t* cr) { gas::drawKeypad(cr, p); });
    savePicture(res, kFolder + "greenlight.png", 40, 40, [&](cairo_t* cr) { gas::drawLight(cr, p, 40); });

    // The layout: scenery first, then the nozzle, the mask above it, and the
    // home button on top.
    gen::Layout layout;
    layout.image("background", kFolder + "background.png", screen.cx(), screen.cy(), screen.w, screen.h);
    layout.image("car", kFolder + "car.png", gas::kCar.cx(), gas::kCar.cy(), gas::kCar.w, gas::kCar.h);
    layout.image("pump", kFolder + "pump.png", gas::kPump.cx(), gas::kPump.cy(), gas::kPump.w, gas::kPump.h);
    layout.image("nozzle", kFolder + "nozzle.png", gas::kNozzleRest.x, gas::kNozzleRest.y, gas::kNozzleW,
                 gas::kNozzleH);
    layout.image("mask", kFolder + "mask.png", gas::kMask.cx(), gas::kMask.cy(), gas::kMask.w, gas::kMask.h);
    layout.oneStateButton("button_home", kFolder + "button_home.png", gas::kHome.cx(), gas::kHome.cy(),
                          gas::kHome.w, gas::kHome.h, "home_hit");
    layout.write(res, "gameplay/gas");
    return 0;
}
