/*
 * Draws the hint hand in a group of its own and keeps it poking until it is cleared. Each new hand
 * first clears the old one, then starts a loop of two relative tweens, out and back. A target's
 * stage bounds go through placeBeside to a pose, which is mapped into the view before it is shown.
 * The hand_ pointer lets a running loop tell whether its picture is still the current one.
 */
#include "utility/pointingHand.h"

#include "main.h"

#include <functional>

namespace game {

namespace {
constexpr const char* kHandFile = "assets/images/buttons/button_hand.png";
constexpr double kPokeMs = 300;
}  // namespace

platform::ImagePtr makeHandImage(Game& game, const HandStyle& style) {
    auto hand = game.rt.newImage(kHandFile, 392, 539);
    hand->xScale = style.mirrored ? -0.25 : 0.25;
    hand->yScale = 0.25;
    hand->rotation = style.rotation;
    return hand;
}

PointingHand::PointingHand(Game& game, platform::Group& view, HandStyle style, std::string tag)
    : game_(game), view_(view), style_(style), tag_(std::move(tag)) {}

PointingHand::~PointingHand() { clear(); }

void PointingHand::showAt(double x, double y) {
    show(x, y, style_.rotation);
    poke(x, y, -kPokeDistance, 0);
}

void PointingHand::showPose(const HandPose& pose) {
    show(pose.x, pose.y, pose.rotation);
    // Replaces the hint scale makeHandImage set; a negative x scale keeps a mirrored hand flipped.
    hand_->xScale = (style_.mirrored ? -1 : 1) * pose.scale;
    hand_->yScale = pose.scale;
    poke(pose.x, pose.y, pose.pokeX, pose.pokeY);
}

void PointingHand::show(double x, double y, double rotation) {
    clear();
    group_ = std::make_shared<platform::Group>();
    group_->name = "hint";
    view_.insert(group_);
    HandStyle style = style_;
    style.rotation = rotation;
    hand_ = makeHandImage(game_, style);
    hand_->name = "pointing_hand";
    hand_->x = x;
    hand_->y = y;
    group_->insert(hand_);
}

void PointingHand::showBeside(const platform::DisplayObject& target,
                              const std::vector<platform::ObjectPtr>& neighbours) {
    auto box = target.contentBounds();
    // Without bounds nothing changes: a hand already showing stays, as only showPose leads to
    // clear().
    if (!box) return;
    std::vector<platform::Bounds> around;
    for (const auto& n : neighbours)
        if (auto b = n ? n->contentBounds() : std::nullopt) around.push_back(*b);
    HandPose pose = placeBeside(*box, around, W, H).pose;
    // Stage units to the view's own.
    if (auto toView = view_.stageTransform().inverse()) {
        auto p = toView->apply({pose.x, pose.y});
        pose.x = p.x;
        pose.y = p.y;
    }
    showPose(pose);
}

void PointingHand::poke(double startX, double startY, double dx, double dy) {
    auto hand = hand_;
    auto leg = [this](double x, double y, std::function<void()> then) {
        platform::TweenSpec spec;
        // With relative tweens a zero offset means no movement, so that axis is left out of the
        // spec.
        if (x != 0) spec.to.x = x;
        if (y != 0) spec.to.y = y;
        spec.delta = true;
        spec.time = kPokeMs;
        spec.tag = tag_;
        spec.onComplete = std::move(then);
        return spec;
    };
    game_.rt.tweens.to(hand, leg(dx, dy, [this, hand, startX, startY, dx, dy, leg] {
        game_.rt.tweens.to(hand, leg(-dx, -dy, [this, hand, startX, startY, dx, dy] {
            // A hand that was cleared or replaced ends its loop here instead of poking on.
            if (hand != hand_) return;
            // Back to the exact start, so that small errors of the relative legs cannot add up
            // over many pokes.
            hand->x = startX;
            hand->y = startY;
            poke(startX, startY, dx, dy);
        }));
    }));
}

void PointingHand::clear() {
    game_.rt.tweens.cancelTag(tag_);
    if (group_) group_->removeSelf();
    group_.reset();
    hand_.reset();
}

}  // namespace game
