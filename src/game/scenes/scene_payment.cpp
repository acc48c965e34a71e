#include "scenes/scene_payment.h"

#include "utility/credits.h"

#include <array>
#include <iostream>
#include <string>

namespace game {

namespace {

// What the terminal shows after the swipe, one every 300 ms; the coins are
// earned on the last.
const std::array<const char*, 5> kStatusTexts = {"authorizing", "authorizing.", "authorizing..",
                                                 "authorizing...", "Success!"};

std::string rewardMessage() {
    return "You've received " + std::to_string(COINS_ON_COMPLETE) + " coins for completing this game mode!";
}

}  // namespace

void PaymentScreen::create(const platform::Fields&) {
    assets_ = getAssets(game, "gameplay/payment", *view);
    buildTerminal();
    popUp();
}

void PaymentScreen::showDid(const platform::Fields&) {
    leadsTo("scene_menu");
    // The card, while it waits for its swipe.
    watchIdle([this]() -> std::optional<IdleTarget> {
        if (!arrow_ || !card_) return std::nullopt;
        return IdleTarget{card_, {}};
    });
    bind("home_hit", [this](const platform::Event&) {
        game.rt.bus.dispatch("button_sound");
        game.changeScene("scene_menu");
    });
    for (const char* key : {"numHit", "cartHit", "totalHit"})
        bind(key, [this](const platform::Event&) { game.rt.bus.dispatch("button_sound"); });
}

void PaymentScreen::onDestroy() { game.rt.tweens.cancelTag(kArrowTag); }

// The terminal is two groups: the outer one is placed and scaled, the inner
// one holds back, card and machine in their layout coordinates and is shifted
// once so that the middle of the assembled terminal sits on the outer group's
// origin. A group anchored by its content would follow the card's bounds and
// wander while the card slides in and out.
void PaymentScreen::buildTerminal() {
    terminal_ = newGroup();
    terminal_->name = "terminal";
    terminalPieces_ = newGroup();
    terminalPieces_->name = "terminal_pieces";
    terminal_->insert(terminalPieces_);
    for (const char* piece : {"back", "cc", "machine"}) {
        auto found = assets_.find(piece);
        if (found == assets_.end() || !found->second.object) {
            std::cerr << "gameplay/payment: no " << piece << " for the card terminal\n";
            continue;
        }
        terminalPieces_->insert(found->second.object);
    }
    if (auto found = assets_.find("cc"); found != assets_.end()) card_ = found->second.object;

    if (card_) card_->x = kCardInX;
    if (auto box = terminalPieces_->childrenBox()) {
        terminalPieces_->x = -box->centerX();
        terminalPieces_->y = -box->centerY();
    }
    if (card_) {
        card_->x = kCardStartX;
        card_->isVisible = false;
    }

    terminal_->x = kTerminalX;
    terminal_->y = kTerminalY;
    terminal_->xScale = terminal_->yScale = kTerminalStartScale;
    view->insert(terminal_);
}

void PaymentScreen::popUp() {
    platform::TweenSpec grow;
    grow.to.xScale = grow.to.yScale = kTerminalScale;
    grow.time = kPopUpMs;
    grow.tag = tag;
    grow.onComplete = [this] { slideCardIn(); };
    game.rt.tweens.to(terminal_, std::move(grow));
}

void PaymentScreen::slideCardIn() {
    if (!card_) return;
    card_->isVisible = true;
    platform::TweenSpec slide;
    slide.to.x = kCardInX;
    slide.time = kCardInMs;
    slide.tag = tag;
    slide.onComplete = [this] { promptSwipe(); };
    game.rt.tweens.to(card_, std::move(slide));
}

void PaymentScreen::promptSwipe() {
    arrow_ = game.rt.newImage("assets/images/cc/HS_ArrowDown1.png", kArrowWidth, kArrowHeight);
    arrow_->name = "swipe_arrow";
    arrow_->xScale = arrow_->yScale = kArrowScale;
    arrow_->x = kArrowX;
    arrow_->y = kArrowY;
    view->insert(arrow_);
    cycleArrow();

    // Any movement of a finger on the card swipes it, whichever way it goes;
    // a touch that only begins and ends there is no swipe.
    cardListener_ = card_->addListener("touch", [this](platform::TouchEvent& e) {
        if (e.phase == platform::Phase::Moved) swipe();
        return true;
    });
}

// Down, fade out, back to the rest point at full opacity, a pause, again.
void PaymentScreen::cycleArrow() {
    platform::TweenSpec down;
    down.to.y = kArrowY + kArrowDrop;
    down.time = kArrowStepMs;
    down.tag = kArrowTag;
    down.onComplete = [this] {
        platform::TweenSpec fade;
        fade.to.alpha = 0;
        fade.time = kArrowStepMs;
        fade.tag = kArrowTag;
        fade.onComplete = [this] {
            arrow_->y = kArrowY;
            arrow_->alpha = 1;
            platform::TweenSpec pause;
            pause.time = kArrowStepMs;
            pause.tag = kArrowTag;
            pause.onComplete = [this] { cycleArrow(); };
            game.rt.tweens.to(nullptr, std::move(pause));
        };
        game.rt.tweens.to(arrow_, std::move(fade));
    };
    game.rt.tweens.to(arrow_, std::move(down));
}

void PaymentScreen::swipe() {
    // The card answers one swipe only.
    card_->removeListener(cardListener_);
    game.rt.tweens.cancelTag(kArrowTag);
    arrow_->removeSelf();
    arrow_.reset();

    platform::TweenSpec through;
    through.to.y = kSwipeDrop;
    through.delta = true;
    through.time = kSwipeStepMs;
    through.tag = tag;
    through.onComplete = [this] {
        platform::TweenSpec fade;
        fade.to.alpha = 0;
        fade.time = kSwipeStepMs;
        fade.tag = tag;
        fade.onComplete = [this] { authorize(0); };
        game.rt.tweens.to(card_, std::move(fade));
    };
    game.rt.tweens.to(card_, std::move(through));
}

void PaymentScreen::authorize(size_t step) {
    if (!status_) {
        status_ = game.rt.newText(kStatusTexts[step], "Arial", kStatusSize);
        status_->name = "payment_status";
        status_->fill = {0, 0, 0, 1};
        status_->x = kStatusX;
        status_->y = kStatusY;
        view->insert(status_);
    } else {
        status_->text = kStatusTexts[step];
        game.rt.relayout(*status_);
    }

    if (step + 1 < kStatusTexts.size()) {
        wait(kStatusStepMs, [this, step] { authorize(step + 1); });
        return;
    }
    addCredits(game, COINS_ON_COMPLETE);
    wait(kStatusStepMs, [this] { showRewardAlert(); });
}

void PaymentScreen::showRewardAlert() {
    // The alert may outlive the screen, so its answer holds on to the game only.
    Game& g = game;
    game.rt.alerts.show({"Congratulations", rewardMessage(), {"Okay"}}, [&g](int button) {
        if (button != 1) return;
        g.rt.bus.dispatch("showInterstitial");
        g.changeScene("scene_menu");
    });
}

void PaymentScreen::wait(double ms, std::function<void()> then) {
    platform::TweenSpec pause;
    pause.time = ms;
    pause.tag = tag;
    pause.onComplete = std::move(then);
    game.rt.tweens.to(nullptr, std::move(pause));
}

}  // namespace game
