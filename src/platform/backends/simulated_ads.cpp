/*
 * Answers ad requests through timers on the runtime's tween clock and draws the ads as cards on
 * the stage's overlay. A load ends in a delayed call to the listener, and a filled interstitial
 * also adds to a stock that show draws down. The card on display is held in card_, which doubles
 * as the flag that an ad is up; the close button, a back request and the end of the countdown all
 * meet in close(). attach has to come before init, because a request made without a runtime
 * schedules nothing and gets no answer.
 */
#include "platform/backends/simulated_ads.h"

#include "platform/runtime.h"

#include <iostream>

namespace platform {

namespace {
constexpr double kPanelW = 760, kPanelH = 480;
constexpr double kCloseSize = 120;
const std::string kTimerTag = "simulated_ads";
const Color kPanelColor{0.96, 0.96, 0.98, 1};
const Color kInk{0.15, 0.15, 0.2, 1};
const Color kCloseColor{0.85, 0.25, 0.25, 1};

bool swallow(TouchEvent&) { return true; }
}  // namespace

SimulatedAds::SimulatedAds() : pacing_(Pacing{}) {}

SimulatedAds::~SimulatedAds() {
    // Without a runtime no timer or card was ever made. With one, it must still exist here, since
    // both are taken back through it.
    if (!runtime_) return;
    // Pending timers capture this, so they must not outlive the object.
    runtime_->tweens.cancelTag(kTimerTag);
    if (card_) card_->removeSelf();
}

void SimulatedAds::init(const std::string& appId, std::function<void(const AdPhase&)> listener) {
    std::cerr << "ads: simulated network, application " << appId << "\n";
    listener_ = std::move(listener);
    report(kInitDelayMs, {"init", ""});
}

// No zone means an interstitial. The fill is decided now, at the request, but the stock grows only
// when the answer arrives, so a show within the delay cannot use this load.
void SimulatedAds::load(const std::optional<std::string>& zone) {
    record("load", zone);
    if (!runtime_) return;
    bool interstitial = !zone;
    // The short circuit keeps rewarded loads out of fillInterstitial, so they neither wait for the
    // pacing nor use up its slot.
    bool filled = !interstitial || fillInterstitial();
    AdPhase answer{filled ? "loaded" : "failed", zone.value_or("")};
    runtime_->tweens.after(kLoadDelayMs, [this, answer, interstitial, filled] {
        if (interstitial && filled) ++interstitialsReady_;
        if (listener_) listener_(answer);
    }, kTimerTag);
}

// Spacing runs from fill to fill, whether or not the ad is shown. With the default pacing, a
// request at 130000 ms is filled, one at 300000 is refused (170000 < 180000), and one at 310000 is
// filled. A refusal leaves lastFillAt_ alone, so asking often does not push the next fill back.
bool SimulatedAds::fillInterstitial() {
    double now = runtime_->tweens.now();
    if (now < pacing_.quietAfterLaunchMs) return false;
    if (lastFillAt_ && now - *lastFillAt_ < pacing_.betweenFillsMs) return false;
    lastFillAt_ = now;
    return true;
}

void SimulatedAds::show(const std::optional<std::string>& zone) {
    record("show", zone);
    if (!runtime_ || card_) return;  // one card at a time
    if (zone) {
        showVideo(*zone);
    } else if (interstitialsReady_ > 0) {
        // Each loaded interstitial shows once; a show with none loaded shows nothing.
        --interstitialsReady_;
        showInterstitial();
    }
}

void SimulatedAds::report(double afterMs, AdPhase phase) {
    if (!runtime_) return;
    runtime_->tweens.after(afterMs, [this, phase] {
        if (listener_) listener_(phase);
    }, kTimerTag);
}

GroupPtr SimulatedAds::buildCard(const std::string& heading, const std::string& body) {
    Runtime& rt = *runtime_;
    auto card = std::make_shared<Group>();
    card->name = "ad_card";

    auto blocker = rt.newRect(kCanvasWidth, kCanvasHeight);
    blocker->fill = {0, 0, 0, 1};
    blocker->alpha = 0.6;
    blocker->x = kCanvasWidth / 2;
    blocker->y = kCanvasHeight / 2;
    card->insert(blocker);
    // Nothing beneath the card can be touched while it shows.
    card->addListener("touch", swallow);
    card->addListener("tap", swallow);

    auto panel = rt.newRect(kPanelW, kPanelH);
    panel->fill = kPanelColor;
    panel->x = kCanvasWidth / 2;
    panel->y = kCanvasHeight / 2;
    card->insert(panel);

    auto label = rt.newText(heading, "Arial", 48);
    label->name = "ad_label";
    label->fill = kInk;
    label->x = kCanvasWidth / 2;
    label->y = kCanvasHeight / 2 - kPanelH / 2 + 60;
    card->insert(label);

    auto message = rt.newText(body, "Arial", 32, kPanelW - 120);
    message->name = "ad_message";
    message->fill = kInk;
    message->x = kCanvasWidth / 2;
    message->y = kCanvasHeight / 2 - 40;
    card->insert(message);

    auto close = std::make_shared<Group>();
    close->name = "ad_close";
    // The button's centre lies 380 - 60 - 16 = 304 right of the canvas centre and, below, 240 - 60
    // - 16 = 164 above it, leaving a 16 margin to the panel's corner.
    double cx = kCanvasWidth / 2 + kPanelW / 2 - kCloseSize / 2 - 16;
    double cy = kCanvasHeight / 2 - kPanelH / 2 + kCloseSize / 2 + 16;
    auto back = rt.newRect(kCloseSize, kCloseSize);
    back->fill = kCloseColor;
    back->x = cx;
    back->y = cy;
    close->insert(back);
    auto cross = rt.newText("X", "Arial", 72);
    cross->fill = {1, 1, 1, 1};
    cross->x = cx;
    cross->y = cy;
    close->insert(cross);
    close->addListener("touch", swallow);
    close->addListener("tap", [this](TouchEvent&) {
        this->close();
        return true;
    });
    card->insert(close);
    return card;
}

void SimulatedAds::showInterstitial() {
    card_ = buildCard("Advertisement", "This is where an advertisement would be. Tap X to go back to the game.");
    card_->fields.set("kind", "interstitial");
    ++interstitialsShown_;
    runtime_->stage.overlay()->insert(card_);
    closeOnBack();
}

void SimulatedAds::showVideo(const std::string& zone) {
    card_ = buildCard("Advertisement - video", "Watch to the end to earn your reward.");
    card_->fields.set("kind", "rewarded");
    auto countdown = runtime_->newText(std::to_string(kVideoSeconds), "Arial", 96);
    countdown->name = "ad_countdown";
    countdown->fill = kInk;
    countdown->x = kCanvasWidth / 2;
    countdown->y = kCanvasHeight / 2 + kPanelH / 2 - 100;
    card_->insert(countdown);
    runtime_->stage.overlay()->insert(card_);
    closeOnBack();
    // Comes last because tick ties its timer to card_, which must already be set.
    tick(countdown, runtime_->tweens.now(), kVideoSeconds, zone);
}

// The countdown's timers belong to the card: closing it early ends them, and
// with them the reward. Each second is counted from the start, so late
// frames never stretch the video.
void SimulatedAds::tick(TextPtr countdown, double startedAt, int secondsLeft, std::string zone) {
    countdown->text = std::to_string(secondsLeft);
    runtime_->relayout(*countdown);
    if (secondsLeft == 0) {
        // The card goes before the report, so a listener that calls show at once is not turned
        // away by card_.
        close();
        if (listener_) listener_({"completed", zone});
        return;
    }
    // With 5 left the next tick is due at start + 1000, with 1 left at start + 5000. If a tick
    // runs at 1030, the next wait is 970.
    double nextAt = startedAt + double(kVideoSeconds - secondsLeft + 1) * 1000;
    runtime_->tweens.after(
        nextAt - runtime_->tweens.now(),
        [this, countdown, startedAt, secondsLeft, zone] { tick(countdown, startedAt, secondsLeft - 1, zone); },
        kTimerTag, card_);
}

// A back request is the close button.
void SimulatedAds::closeOnBack() {
    // The id is kept so that close() can withdraw the entry when the card is closed another way.
    closer_ = runtime_->closers.push(card_, [this] { close(); });
}

void SimulatedAds::close() {
    if (!card_) return;
    runtime_->closers.remove(closer_);
    closer_ = 0;
    // Emptying card_ first makes a nested close() return at once, while the local pointer keeps
    // the card alive through its own removal, even when its button's tap led here.
    auto card = std::move(card_);
    card_.reset();
    card->removeSelf();
}

}  // namespace platform
