/*
 * Counts quiet time on the game clock and points a hand at whatever the finder names. A touch
 * hides the hand and restarts the one timer. When that runs out, check() asks probe() for a target
 * and a placement, shows, keeps or hides the hand, and sets the timer again at the short interval.
 */
#include "idleHint.h"

#include "main.h"

#include <algorithm>
#include <cmath>

namespace game {

using platform::ObjectPtr;

namespace {
constexpr double kFollowBeyond = 24;
}

std::vector<ObjectPtr> shownSiblings(const ObjectPtr& object) {
    std::vector<ObjectPtr> out;
    if (!object || !object->parent()) return out;
    for (const auto& sibling : object->parent()->children())
        if (sibling != object && !sibling->isRemoved() && sibling->isShown()) out.push_back(sibling);
    return out;
}

bool withinReach(const ObjectPtr& object) {
    if (!object || object->isRemoved() || !object->isShown()) return false;
    auto box = object->contentBounds();
    // Edges count as inside, so a box from 0 to W passes; an object without bounds does not.
    return box && box->xMin >= 0 && box->yMin >= 0 && box->xMax <= W && box->yMax <= H;
}

IdleHint::IdleHint(Game& game, IdleTargetFinder finder)
    : game_(game), finder_(std::move(finder)), hand_(game, *game.rt.stage.root(), {}, kTag) {
    touchListener_ = platform::makeListener([this](const platform::Event&) { onTouch(); });
    game_.rt.bus.add("stageTouch", touchListener_);
    lastTouchAt_ = game_.rt.clock.now();
    // With a setting of 0 or less no timer starts, here or in onTouch(), so check() never runs.
    if (game_.settings.IDLE_HINT_MS > 0) scheduleCheck(game_.settings.IDLE_HINT_MS);
}

IdleHint::~IdleHint() {
    // The listener and the timer's callback both hold this, so both must be gone before the object
    // is.
    game_.rt.bus.remove("stageTouch", touchListener_);
    game_.rt.tweens.cancel(timer_);
    hide();
}

void IdleHint::onTouch() {
    hide();
    lastTouchAt_ = game_.rt.clock.now();
    if (game_.settings.IDLE_HINT_MS > 0) scheduleCheck(game_.settings.IDLE_HINT_MS);
}

void IdleHint::scheduleCheck(double ms) {
    // Keeps at most one check pending; otherwise a check set before a touch would still run and
    // bring the hand too soon.
    game_.rt.tweens.cancel(timer_);
    timer_ = game_.rt.tweens.after(ms, [this] { check(); }, kTag);
}

bool IdleHint::modalOpen() const {
    for (const auto& o : game_.rt.stage.overlay()->children())
        if (!o->isRemoved() && o->isShown()) return true;
    return false;
}

std::optional<IdleHint::Probe> IdleHint::probe() const {
    if (modalOpen()) return std::nullopt;
    auto target = finder_ ? finder_() : std::nullopt;
    if (!target || !target->object || target->object->isRemoved() || !target->object->isShown())
        return std::nullopt;
    // What the child sees of them: the part on the canvas.
    auto seen = [](const ObjectPtr& o) -> std::optional<platform::Bounds> {
        auto b = o ? o->contentBounds() : std::nullopt;
        if (!b) return std::nullopt;
        platform::Bounds clipped{std::max(b->xMin, 0.0), std::max(b->yMin, 0.0), std::min(b->xMax, W),
                                 std::min(b->yMax, H)};
        // A target wholly off the canvas clips to an inverted box: 1200 to 1300 across becomes
        // 1200 to 1136, and gets no hand.
        if (clipped.xMax <= clipped.xMin || clipped.yMax <= clipped.yMin) return std::nullopt;
        return clipped;
    };
    auto box = seen(target->object);
    if (!box) return std::nullopt;
    std::vector<platform::Bounds> around;
    for (const auto& n : target->neighbours)
        if (auto b = seen(n)) around.push_back(*b);
    return Probe{*target, placeHand(*box, around, W, H)};
}

// Runs once the child has been idle long enough, and again every little
// while after, since the screen may move on by itself (a belt, a pump).
void IdleHint::check() {
    timer_ = 0;
    auto now = probe();
    if (!now) {
        hide();
    } else {
        // A pulsing target breathes; the hand follows only a real move.
        auto box = now->target.object->contentBounds();
        // probe() answers only for a target with bounds, so box is read without a test.
        platform::Point centre{box->centerX(), box->centerY()};
        // Measured from where the hand was last placed, not from the previous check, so slow drift
        // adds up: three steps of 10 units make 30, beyond 24, and the hand is placed anew.
        bool moved = std::abs(centre.x - shownAt_.x) > kFollowBeyond || std::abs(centre.y - shownAt_.y) > kFollowBeyond;
        if (!isShowing() || now->target.object != shownTarget_ || moved) {
            hand_.showPose(now->placement.pose);
            hand_.hand()->name = "idle_hand";
            // Says on the stage what the hand points at (the script driver's
            // find names a found object's parent).
            if (auto* group = hand_.hand()->parent()) group->name = "idle_hint_" + now->target.object->name;
            shownTarget_ = now->target.object;
            shownAt_ = centre;
        }
    }
    scheduleCheck(kCheckMs);
}

void IdleHint::hide() {
    hand_.clear();
    shownTarget_.reset();
}

}  // namespace game
