/*
 * Plays one visit to the pump as a chain of callbacks, where the end of each tween, timer or
 * accepted touch sets up the input for the next step. Progress is held in a few members (the typed
 * PIN, the two flags for enter and grade, and the nozzle leg), which also turn away input that
 * comes too early or twice. The idle hint reads the same members to choose what to point at, so a
 * new step has to be added there too. Timers run under the screen's tag, except the blinking
 * lights, which have their own so they can be stopped alone.
 */
#include "scenes/scene_gas.h"

#include "utility/credits.h"
#include "utility/factory.h"
#include "utility/pulse.h"

#include <filesystem>
#include <iterator>

namespace game {

namespace {

constexpr double kCardScale = 0.5;
constexpr double kCardPulse = 0.1;
constexpr double kNozzlePulse = 0.025;
constexpr double kArriveMs = 400;
constexpr double kKeypadGrowMs = 400;
constexpr double kNozzleSettleMs = 300;
constexpr double kCardFrameMs = 100;
constexpr double kReceiptFrameMs = 200;
constexpr double kBlinkMs = 600;
// The pump sound and the nozzle's pulse both run for this long; finishFuelling ends them together.
constexpr double kFuellingMs = 5000;
constexpr double kAwardAfterReceiptMs = 200;
// The frames hand on as long after the last one as each one shows.
static_assert(kAwardAfterReceiptMs == kReceiptFrameMs);
constexpr double kAlertAfterAwardMs = 300;
constexpr double kTinyScale = 0.01;
constexpr double kHotAreaAlpha = 0.01;

constexpr double kCardSlotX = 420;
// The nozzle hangs below the finger, so the child holds it by its handle.
constexpr double kNozzleBelowFinger = 300;
// Compared with the finger, not with the nozzle's own position, which is kNozzleBelowFinger lower.
// A finger at (860, 480) counts as arrived while the nozzle stands at (860, 780).
constexpr double kCarTargetX = 850, kCarTargetY = 470;
constexpr double kReturnLineX = 678;

constexpr platform::Point kCardStart{1.5 * W, 0.5 * H};
constexpr platform::Point kCardRest{0.6 * W, 0.5 * H};
constexpr platform::Point kKeypadCentre{0.5 * W, 0.6 * H};
constexpr platform::Point kPinAt{0.5 * W, 0.15 * H};
constexpr platform::Point kNozzleAtCar{965, 840};
constexpr platform::Point kNozzleOnPump{0.5 * W, 0.75 * H};
constexpr platform::Point kStatusAt{246, 342};
constexpr platform::Point kDoneAt{246, 310};
constexpr platform::Point kReturnAt{246, 370};
constexpr platform::Point kCardHint{0.235 * W, 630};
constexpr platform::Point kToCarHint{730, 430};
constexpr platform::Point kBackHint{480, 268};

constexpr double kDigitKeyWidth = 130, kDigitKeyHeight = 100;
constexpr double kEnterKeyWidth = 300, kEnterKeyHeight = 100;
constexpr double kGradeWidth = 80, kGradeHeight = 150, kGradeY = 158, kLightY = 90;
constexpr double kGradeX[] = {0.12 * W, 0.22 * W, 0.32 * W};
// Must keep as many entries as kGradeX and in the same order, because chooseGrade lights the lamp
// whose index equals the chosen button's.
constexpr double kLightX[] = {0.11 * W, 0.21 * W, 0.31 * W};

// Digit key centres from the keypad's centre, as the keypad picture draws them.
struct DigitKey {
    int digit;
    double dx, dy;
};
// Columns are 150 apart and rows 125 or 135, while a hot area is 130 by 100. That leaves a gap of
// 20 across and at least 25 down, so a tap never lands on two digits.
constexpr DigitKey kDigitKeys[] = {{1, -310, -185}, {2, -160, -185}, {3, -10, -185}, {4, -310, -60},
                                   {5, -160, -60},  {6, -10, -60},   {7, -310, 65},  {8, -160, 65},
                                   {9, -10, 65},    {0, -160, 200}};
constexpr platform::Point kEnterKey{260, 200};
// Caps the typed digits, is required by enter, and tells the idle hint when to move from the
// digits to the enter key.
constexpr size_t kPinLength = 4;

const platform::Color kBlack{0, 0, 0, 1};
const platform::Color kPinGreen{34 / 255.0, 139 / 255.0, 34 / 255.0, 1};

const char* const kCardFile = "assets/images/gas/card.png";
const char* const kKeypadFile = "assets/images/gas/pinpad/atm_pin.png";
const char* const kLightFile = "assets/images/gas/greenlight.png";

}  // namespace

void GasScreen::create(const platform::Fields&) {
    assets_ = getAssets(game, "gameplay/gas", *view);
    // Either object may be absent from the layout, so both pointers can stay null. Uses of the
    // mask are guarded, and without a nozzle no leg is ever armed.
    if (auto it = assets_.find("nozzle"); it != assets_.end()) nozzle_ = it->second.object;
    if (auto it = assets_.find("mask"); it != assets_.end()) mask_ = it->second.object;
    hint_ = std::make_unique<PointingHand>(game, *view, HandStyle{true, -270});
    if (nozzle_) nozzle_->addListener("touch", [this](platform::TouchEvent& e) { return onNozzleTouch(e); });
    bringInCard();
}

void GasScreen::showDid(const platform::Fields&) {
    leadsTo("scene_menu");
    game.rt.bus.dispatch("gas_music");
    watchIdle([this] { return nextThingToDo(); });
    bind("home_hit", [this](const platform::Event&) {
        game.rt.bus.dispatch("button_sound");
        game.changeScene("scene_menu");
    });
}

// Clearing alive_ tells a pending alert not to change scenes. The pump sound is stopped by name if
// the screen goes in the middle of fuelling, and the blink is cancelled because its callback uses
// this screen and keeps rearming itself.
void GasScreen::onDestroy() {
    *alive_ = false;
    if (fuelling_) game.rt.bus.dispatch("stop_sound", platform::Fields().set("sound", "gas_pump_sound"));
    fuelling_ = false;
    game.rt.tweens.cancelTag(kBlinkTag);
    hint_.reset();
}

// The next step at the pump: the card, the next PIN key or enter, a fuel
// grade, the nozzle.
std::optional<IdleTarget> GasScreen::nextThingToDo() const {
    // No suggestion while the hand is already pointing somewhere or an object holds the touch
    // focus, as the card and nozzle do during a drag.
    if (hint_->isShowing() || game.rt.stage.focus()) return std::nullopt;
    // The touch listener marks the card's turn: it is added when the card has arrived and removed
    // when the card goes into the slot.
    if (card_ && card_->hasListeners("touch")) return IdleTarget{card_, {}};
    // Picks the named object as the target and gathers the other keys or grade buttons as its
    // neighbours. Other children, such as the keypad picture, are skipped, and a missing target
    // gives no hint.
    auto among = [](const std::vector<platform::ObjectPtr>& objects, const std::string& name) {
        IdleTarget next;
        for (const auto& o : objects) {
            if (o->name == name) next.object = o;
            else if (o->name.rfind("key_", 0) == 0 || o->name.rfind("grade", 0) == 0) next.neighbours.push_back(o);
        }
        return next.object ? std::optional<IdleTarget>(next) : std::nullopt;
    };
    // Suggests the digits in counting order whatever was typed: with two digits in, the size is 2
    // and the hint is key_3. After four digits it is the enter key.
    if (keypad_ && !keypad_->isRemoved() && !enterUsed_)
        return among(keypad_->children(),
                     pin_.size() < kPinLength ? "key_" + std::to_string(pin_.size() + 1) : "key_enter");
    if (!lights_.empty() && !gradeChosen_) return among(view->children(), "grade2");
    if (leg_ && nozzle_) return IdleTarget{nozzle_, {}};
    return std::nullopt;
}

// --- the card ----------------------------------------------------------------

void GasScreen::bringInCard() {
    card_ = game.rt.newImage(kCardFile, 741, 465);
    card_->name = "card";
    card_->xScale = card_->yScale = kCardScale;
    card_->x = kCardStart.x;
    card_->y = kCardStart.y;
    cardRest_ = kCardRest;
    view->insert(card_);
    // The touch listener is added only once the card has arrived, so a finger and this tween never
    // both move the card.
    platform::TweenSpec arrive;
    arrive.to.x = cardRest_.x;
    arrive.to.y = cardRest_.y;
    arrive.time = kArriveMs;
    arrive.tag = tag;
    arrive.onComplete = [this] {
        startPulse(game.rt.tweens, card_, tag, kCardPulse);
        card_->addListener("touch", [this](platform::TouchEvent& e) { return onCardTouch(e); });
    };
    game.rt.tweens.to(card_, std::move(arrive));
}

// Handles one drag of the card. Touching it takes the focus and centres the card on the finger;
// later phases count only while the card still holds that focus.
bool GasScreen::onCardTouch(platform::TouchEvent& e) {
    auto& stage = game.rt.stage;
    if (e.phase == platform::Phase::Began) {
        stage.setFocus(card_);
        card_->x = e.x;
        card_->y = e.y;
        hint_->showAt(kCardHint.x, kCardHint.y);
        return true;
    }
    if (stage.focus() != card_) return false;
    if (e.phase == platform::Phase::Moved) {
        card_->x = e.x;
        card_->y = e.y;
        // The card goes in during the move, without waiting for the finger to lift. A finger at x
        // 419 inserts it, one at 420 does not yet.
        if (e.x < kCardSlotX) insertCard();
        return true;
    }
    // Reached when the finger lifts or the touch is cancelled short of the slot. The listener
    // stays, so the child can try again.
    stage.setFocus(nullptr);
    card_->x = cardRest_.x;
    card_->y = cardRest_.y;
    hint_->clear();
    return true;
}

// Ends the drag itself, since the rest of the touch will no longer reach the card's handler. The
// card is hidden rather than removed, and the keypad opens once the four 100 ms frames have
// played, 400 ms later.
void GasScreen::insertCard() {
    game.rt.stage.setFocus(nullptr);
    card_->x = cardRest_.x;
    card_->y = cardRest_.y;
    card_->isVisible = false;
    card_->removeListeners("touch");
    stopPulse(game.rt.tweens, card_);
    hint_->clear();
    game.rt.bus.dispatch("card_insert_sound");
    playFrames({{"assets/images/gas/card1.png", {0.34 * W, 0.885 * H}},
                {"assets/images/gas/card2.png", {0.34 * W, 0.87 * H}},
                {"assets/images/gas/card3.png", {0.34 * W, 0.8 * H}},
                {"assets/images/gas/card4.png", {0.34 * W, 0.76 * H}}},
               kCardFrameMs, false, [this] { showKeypad(); });
}

// --- the PIN keypad ----------------------------------------------------------

void GasScreen::showKeypad() {
    // The picture and its hot areas share one group, so pressEnter can take the whole keypad away
    // with a single removal.
    keypad_ = std::make_shared<platform::Group>();
    keypad_->name = "keypad";
    view->insert(keypad_);
    keypadPicture_ = game.rt.newImage(kKeypadFile, 1000, 1000);
    keypadPicture_->name = "atm_pin";
    keypadPicture_->x = kKeypadCentre.x;
    keypadPicture_->y = kKeypadCentre.y;
    keypadPicture_->xScale = keypadPicture_->yScale = kTinyScale;
    keypad_->insert(keypadPicture_);
    platform::TweenSpec grow;
    grow.to.xScale = grow.to.yScale = 1;
    grow.time = kKeypadGrowMs;
    grow.tag = tag;
    game.rt.tweens.to(keypadPicture_, std::move(grow));

    // The hot areas stay at full size while the picture grows, so the keys
    // answer from the start.
    for (const auto& key : kDigitKeys) {
        int digit = key.digit;
        addKey(*keypad_, key.dx, key.dy, kDigitKeyWidth, kDigitKeyHeight, "key_" + std::to_string(digit),
               [this, digit] { pressDigit(digit); });
    }
    addKey(*keypad_, kEnterKey.x, kEnterKey.y, kEnterKeyWidth, kEnterKeyHeight, "key_enter",
           [this] { pressEnter(); });
}

// Adds one nearly transparent rectangle over a key in the picture. The offsets are measured from
// kKeypadCentre, so moving the keypad means changing that one constant.
void GasScreen::addKey(platform::Group& keypad, double dx, double dy, double width, double height,
                       const std::string& name, std::function<void()> onTap) {
    auto key = game.rt.newRect(width, height);
    key->name = name;
    key->alpha = kHotAreaAlpha;
    key->x = kKeypadCentre.x + dx;
    key->y = kKeypadCentre.y + dy;
    key->addListener("tap", [onTap = std::move(onTap)](platform::TouchEvent&) {
        onTap();
        return true;
    });
    keypad.insert(key);
}

// Every tap beeps, but digits beyond the fourth are dropped. Any four digits will do: nothing
// compares them with an expected PIN, and there is no key to delete one.
void GasScreen::pressDigit(int digit) {
    game.rt.bus.dispatch("atm_beep");
    if (pin_.size() >= kPinLength) return;
    pin_ += std::to_string(digit);
    showPin();
}

void GasScreen::showPin() {
    if (pinText_) pinText_->removeSelf();
    pinText_ = addText(pin_, 48, kPinAt, kPinGreen);
    pinText_->name = "pin_text";
}

// Enter with fewer than four digits only beeps. The flag is set before the shrinking starts, so a
// second tap during those 400 ms cannot start it again and offer the grades twice.
void GasScreen::pressEnter() {
    game.rt.bus.dispatch("atm_beep");
    if (enterUsed_ || pin_.size() != kPinLength) return;
    enterUsed_ = true;
    platform::TweenSpec shrink;
    shrink.to.xScale = shrink.to.yScale = kTinyScale;
    shrink.time = kKeypadGrowMs;
    shrink.tag = tag;
    shrink.onComplete = [this] {
        keypad_->removeSelf();
        if (pinText_) pinText_->removeSelf();
        offerGrades();
    };
    game.rt.tweens.to(keypadPicture_, std::move(shrink));
}

// --- the fuel grades ---------------------------------------------------------

void GasScreen::offerGrades() {
    for (size_t i = 0; i < std::size(kGradeX); ++i) {
        auto button = game.rt.newRect(kGradeWidth, kGradeHeight);
        button->name = "grade" + std::to_string(i + 1);
        button->alpha = kHotAreaAlpha;
        button->x = kGradeX[i];
        button->y = kGradeY;
        button->addListener("tap", [this, i](platform::TouchEvent&) {
            chooseGrade(i);
            return true;
        });
        view->insert(button);
    }
    // Filling lights_ is also what lets the idle hint move on to the grades, since it tests for a
    // list that is not empty.
    for (size_t i = 0; i < std::size(kLightX); ++i) {
        auto light = game.rt.newImage(kLightFile);
        light->name = "greenlight" + std::to_string(i + 1);
        light->x = kLightX[i];
        light->y = kLightY;
        view->insert(light);
        lights_.push_back(light);
    }
    blink(false);
}

// Sets all lamps at once and schedules the opposite state, beeping only when they come on. Started
// dark, they light after 600 ms and go dark at 1200 ms, until the tag is cancelled.
void GasScreen::blink(bool lit) {
    for (auto& light : lights_) light->isVisible = lit;
    if (lit) game.rt.bus.dispatch("beep_sound");
    game.rt.tweens.after(kBlinkMs, [this, lit] { blink(!lit); }, kBlinkTag);
}

// Only the first choice counts; the buttons stay on screen, so the flag has to refuse later taps.
// The blink is cancelled before the chosen lamp is lit, or its next turn would switch all three
// together again.
void GasScreen::chooseGrade(size_t grade) {
    if (gradeChosen_) return;
    gradeChosen_ = true;
    game.rt.bus.dispatch("atm_beep");
    game.rt.tweens.cancelTag(kBlinkTag);
    for (size_t i = 0; i < lights_.size(); ++i) lights_[i]->isVisible = i == grade;
    setStatus("Begin Fueling");
    if (!nozzle_) return;
    // Where the nozzle stands now is where it returns if it is dropped on the way. It must be
    // recorded before the leg is armed.
    nozzleRest_ = {nozzle_->x, nozzle_->y};
    leg_ = NozzleLeg{kToCarHint, [](double x, double y) { return x > kCarTargetX && y > kCarTargetY; },
                    kNozzleAtCar, true, [this] { startFuelling(); }};
}

// --- the nozzle --------------------------------------------------------------

bool GasScreen::onNozzleTouch(platform::TouchEvent& e) {
    if (!leg_) return false;
    auto& stage = game.rt.stage;
    auto follow = [&] {
        nozzle_->x = e.x;
        nozzle_->y = e.y + kNozzleBelowFinger;
    };
    if (e.phase == platform::Phase::Began) {
        stage.setFocus(nozzle_);
        follow();
        if (leg_->hideMask && mask_) mask_->isVisible = false;
        hint_->showAt(leg_->hint.x, leg_->hint.y);
        return true;
    }
    if (stage.focus() != nozzle_) return false;
    // Any phase other than a move counts as letting go here, so a cancelled touch puts the nozzle
    // back just as a lifted finger does.
    bool lifted = e.phase != platform::Phase::Moved;
    if (!lifted) {
        follow();
        if (!leg_->reached(e.x, e.y)) return true;
    }
    hint_->clear();
    if (mask_) mask_->isVisible = true;
    stage.setFocus(nullptr);
    // The leg stays armed, so the nozzle can be picked up again for another try.
    if (lifted) {  // short of the target: back where it stood
        nozzle_->x = nozzleRest_.x;
        nozzle_->y = nozzleRest_.y;
        return true;
    }
    // The leg is moved out and cleared before the tween starts, so a new touch cannot grab the
    // nozzle while it glides to its place. The local copy still supplies the target and the
    // callback that begins the next step.
    NozzleLeg done = std::move(*leg_);
    leg_.reset();
    platform::TweenSpec settle;
    settle.to.x = done.settle.x;
    settle.to.y = done.settle.y;
    settle.time = kNozzleSettleMs;
    settle.tag = tag;
    settle.onComplete = done.onSettled;
    game.rt.tweens.to(nozzle_, std::move(settle));
    return true;
}

// Sets fuelling_ for as long as the pump sound is on, so that onDestroy knows whether there is a
// sound to stop.
void GasScreen::startFuelling() {
    fuelling_ = true;
    setStatus("Fueling...");
    startPulse(game.rt.tweens, nozzle_, tag, kNozzlePulse);
    game.rt.bus.dispatch("gas_pump_sound", platform::Fields().set("loops", -1));
    after(kFuellingMs, [this] { finishFuelling(); });
}

void GasScreen::finishFuelling() {
    game.rt.bus.dispatch("stop_sound", platform::Fields().set("sound", "gas_pump_sound"));
    fuelling_ = false;
    stopPulse(game.rt.tweens, nozzle_);
    // The pulse changes the scale, so the nozzle is put back to its full size whatever point the
    // pulse had reached.
    nozzle_->xScale = nozzle_->yScale = 1;
    setStatus("Done Fueling");
    // Must follow setStatus, which builds a new text at y 342. Raising it to 310 makes room for
    // the second line at 370.
    statusText_->y = kDoneAt.y;
    returnText_ = addText("Return Nozzle", 36, kReturnAt, kBlack);
    returnText_->name = "return_text";
    hangUpNozzle();
}

void GasScreen::hangUpNozzle() {
    if (mask_) mask_->isVisible = true;
    // The nozzle has settled at the car by now, so a drop on the way back returns it there and not
    // to the pump.
    nozzleRest_ = {nozzle_->x, nozzle_->y};
    leg_ = NozzleLeg{kBackHint, [](double x, double) { return x < kReturnLineX; }, kNozzleOnPump, false,
                    [this] { printReceipt(); }};
}

// --- the receipt and the coins -----------------------------------------------

void GasScreen::printReceipt() {
    // The next status goes back to the usual height by itself, because setStatus makes a fresh
    // text instead of editing the raised one.
    if (returnText_) returnText_->removeSelf();
    returnText_.reset();
    setStatus("Printing Receipt", 32);
    game.rt.bus.dispatch("receipt_sound");
    playFrames({{"assets/images/gas/recipt1.png", {382, 495}},
                {"assets/images/gas/recipt2.png", {382, 485}},
                {"assets/images/gas/recipt3.png", {388, 520}},
                {"assets/images/gas/recipt4.png", {395, 525}}},
               kReceiptFrameMs, true, [this] { awardCoins(); });
}

// The balance on file at this moment, so coins earned elsewhere are kept.
void GasScreen::awardCoins() {
    // The coins are added before the alert is scheduled, so they do not depend on the player
    // answering it.
    addCredits(game, COINS_ON_COMPLETE_GAS);
    after(kAlertAfterAwardMs, [this] {
        std::string message =
            "You've received " + std::to_string(COINS_ON_COMPLETE_GAS) + " coins for completing this game mode!";
        // The callback holds the game and a weak flag instead of this screen, because the alert
        // may be answered after the screen is gone. It does nothing if the flag was freed or set
        // to false.
        std::weak_ptr<bool> alive = alive_;
        Game& g = game;
        game.rt.alerts.show({"Congratulations", message, {"Okay"}}, [alive, &g](int) {
            auto stillHere = alive.lock();
            if (!stillHere || !*stillHere) return;
            g.rt.bus.dispatch("showInterstitial");
            g.changeScene("scene_menu");
        });
    });
}

// --- small pieces ------------------------------------------------------------

// Every frame's time is counted from the start, so the frames keep their
// pace whatever the frame rate.
void GasScreen::playFrames(std::vector<Frame> frames, double ms, bool keepLast, std::function<void()> onDone) {
    // All images are created at once with only the first visible, and timers then reveal and
    // remove them. For the receipt, at 200 ms a frame, they appear at 0, 200, 400 and 600, the
    // last one stays, and onDone runs at 800.
    for (size_t k = 0; k < frames.size(); ++k) {
        auto image = game.rt.newImage(frames[k].file);
        image->name = std::filesystem::path(frames[k].file).stem().string();
        image->x = frames[k].at.x;
        image->y = frames[k].at.y;
        image->isVisible = k == 0;
        view->insert(image);
        if (k > 0) after(ms * double(k), [image] { image->isVisible = true; });
        bool last = k + 1 == frames.size();
        if (!(last && keepLast)) after(ms * double(k + 1), [image] { image->removeSelf(); });
    }
    after(ms * double(frames.size()), std::move(onDone));
}

void GasScreen::after(double ms, std::function<void()> fn) { game.rt.tweens.after(ms, std::move(fn), tag); }

platform::TextPtr GasScreen::addText(const std::string& text, double size, platform::Point at,
                                     platform::Color color) {
    auto t = newText(game, text, size, "Arial");
    t->fill = color;
    t->x = at.x;
    t->y = at.y;
    view->insert(t);
    return t;
}

// Replaces the text object, so earlier changes to its position or size do not carry over.
void GasScreen::setStatus(const std::string& text, double size) {
    if (statusText_) statusText_->removeSelf();
    statusText_ = addText(text, size, kStatusAt, kBlack);
    statusText_->name = "status_text";
}

}  // namespace game
