// The checkout generator: the weighing counter, the registers and the card
// terminal. Positions are canvas units (1136 by 768); the pictures are drawn
// to fit exactly where the layouts put them.
#pragma once

#include "canvas.h"
#include "emoji.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace checkout {

namespace fs = std::filesystem;
using gen::Color;

// One store's look: its wall, counter, register and bag colours, the picture
// on its sign and the goods on its wall shelf.
struct Theme {
    std::string key;
    Color wall, stripe, counter, register_, bag;
    std::vector<Color> flags;
    std::string sign;
    std::vector<std::string> shelf;
};

// Colours of the pieces every store shares.
struct Palette {
    std::vector<Color> keys;
    Color cartKey, totalKey, scale, printer, trashcan, terminal, card;
    Theme payment;  // the card screen's room (no sign, its shelf holds the bag's goods)
};

// --- Shared geometry -------------------------------------------------------

// The scenery is wider than the canvas: the register zoom shows up to x = 1210.
constexpr double kSceneW = 1216;

// Belt: runs in from the left edge; items stand on it with their bag's bottom
// at y = 0.7 H + 106.
constexpr double kBeltLeft = -20, kBeltRight = 490, kBeltTop = 535, kBeltBottom = 685;
constexpr int kBeltFrames = 4;
constexpr double kBeltPitch = 40;  // distance between the belt's slats

// Counter: top surface from kCounterTop, front face below it.
constexpr double kCounterTop = 588;

// Register: scanner under the scan spot, shopping bag with its opening near
// (390, 266), display and keypad inside the zoomed rectangle.
constexpr double kScanX = 627, kScanY = 490;
constexpr double kDisplayX = 954, kDisplayY = 274, kDisplayW = 230, kDisplayH = 80;
constexpr double kKeyCols[3] = {852, 918, 984};
constexpr double kKeyRows[4] = {358, 424, 490, 556};
constexpr double kSideKeyX = 1062, kCartKeyY = 391, kTotalKeyY = 523;
constexpr double kKeyPx = 112;                   // digit key picture, drawn at scale 0.5
constexpr double kSideKeyPxW = 112, kSideKeyPxH = 244;  // cart and total pictures
constexpr double kTotalScale = 0.7;

// Bag: back panel (behind the dropping item) and front panel (over it).
constexpr double kBagX = 390;
constexpr double kBagBackTop = 190, kBagBackBottom = 400, kBagBackW = 228;
constexpr double kBagFrontTop = 276, kBagFrontBottom = 576, kBagFrontW = 236;

// Register body.
constexpr double kRegLeft = 770, kRegRight = 1140, kRegTop = 130, kRegBottom = 700;

// Scanner picture box.
constexpr double kScannerX = 627, kScannerY = 545, kScannerW = 200, kScannerH = 230;

// Weighing: label printer and scale.
constexpr double kPrinterX = 570, kPrinterY = 515, kPrinterW = 160, kPrinterH = 200;
constexpr double kPrinterSlotY = 482;
constexpr double kScaleX = 830, kScaleY = 430, kScaleW = 360, kScaleH = 540;
constexpr double kScaleButtonXs[3] = {0.63 * 1136, 0.73 * 1136, 0.835 * 1136};
constexpr double kScaleButtonY = 0.38 * 768;
constexpr double kPlateTop = 572;

// Home button.
constexpr double kHomeX = 66, kHomeY = 62, kHomeSize = 96;

// Card terminal, in the terminal's own units (it is shown at scale 0.75, so
// its pictures are drawn at 1.5 times these sizes).
constexpr double kTermX = 0.85 * 1136;
constexpr double kMachineY = 420, kMachineW = 260, kMachineH = 420;
constexpr double kBackY = 125, kBackW = 230, kBackH = 270;
constexpr double kCardY = 150, kCardW = 180, kCardH = 284;
constexpr double kTermPx = 1.5;

// --- Pictures (pieces.cpp) ---------------------------------------------------

std::string themedPath(const Theme& t, const std::string& file);  // assets/images/checkout/<t>/<file>
const std::string kShared = "assets/images/checkout/";

void drawWall(const fs::path& res, const Theme& t, const gen::EmojiFont& emoji, bool withSign);
void drawCounter(const fs::path& res, const Theme& t);
void drawBag(const fs::path& res, const Theme& t, const gen::EmojiFont& emoji);
void drawRegister(const fs::path& res, const Theme& t);

void drawBelt(const fs::path& res);
void drawScanner(const fs::path& res);
void drawDisplay(const fs::path& res);
void drawKeys(const fs::path& res, const Palette& p);
void drawHomeButton(const fs::path& res);

void drawWeighingPieces(const fs::path& res, const Palette& p);
void drawScale(const fs::path& res, const Theme& t);
void drawPaymentPieces(const fs::path& res, const Palette& p, const gen::EmojiFont& emoji);

}  // namespace checkout
