#include "utility/pointingHand.h"

#include "main.h"

namespace game {

namespace {
constexpr const char* kHandFile = "assets/images/buttons/button_hand.png";
constexpr double kPokeDistance = 60;
constexpr double kPokeMs = 300;
constexpr double kBesideGap = 130;
}  // namespace

platform::ImagePtr makeHandImage(Game& game, const HandStyle& style) {
    auto hand = game.rt.newImage(kHandFile, 392, 539);
    hand->xScale = style.mirrored ? -0.25 : 0.25;
    hand->yScale = 0.25;
    hand->rotation = style.rotation;
    return hand;
}

PointingHand::PointingHand(Game& game, platform::Group& view, HandStyle style)
    : game_(game), view_(view), style_(style) {}

PointingHand::~PointingHand() { clear(); }

void PointingHand::showAt(double x, double y) {
    clear();
    group_ = std::make_shared<platform::Group>();
    group_->name = "hint";
    view_.insert(group_);
    hand_ = makeHandImage(game_, style_);
    hand_->name = "pointing_hand";
    hand_->x = x;
    hand_->y = y;
    group_->insert(hand_);
    poke(x);
}

void PointingHand::showBeside(const platform::DisplayObject& target) {
    auto box = target.contentBounds();
    if (!box) return;
    // Stage units to the view's own.
    auto toView = view_.stageTransform().inverse();
    platform::Point p{box->xMax + kBesideGap, box->centerY()};
    if (toView) p = toView->apply(p);
    showAt(p.x, p.y);
}

void PointingHand::poke(double startX) {
    auto hand = hand_;
    platform::TweenSpec in;
    in.to.x = -kPokeDistance;
    in.delta = true;
    in.time = kPokeMs;
    in.tag = kPointTag;
    in.onComplete = [this, hand, startX] {
        platform::TweenSpec back;
        back.to.x = kPokeDistance;
        back.delta = true;
        back.time = kPokeMs;
        back.tag = kPointTag;
        back.onComplete = [this, hand, startX] {
            if (hand != hand_) return;
            hand->x = startX;
            poke(startX);
        };
        game_.rt.tweens.to(hand, back);
    };
    game_.rt.tweens.to(hand, in);
}

void PointingHand::clear() {
    game_.rt.tweens.cancelTag(kPointTag);
    if (group_) group_->removeSelf();
    group_.reset();
    hand_.reset();
}

}  // namespace game
