// The idle hint: when the child has touched nothing for a while (the setting
// IDLE_HINT_MS, counted on the game clock from the last touch), a pointing
// hand shows the next thing to do. The screen says what that is, at every
// moment, through a small function; it answers nothing while it shows a hint
// of its own, or while there is nothing to do but watch. Any touch hides the
// hand and starts the count again. The hand stands beside its target as
// placeHand finds, from the target's live bounds.
#pragma once

#include "platform/display.h"
#include "platform/event_bus.h"
#include "platform/tween.h"
#include "utility/handPlacement.h"
#include "utility/pointingHand.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace game {

class Game;

struct IdleTarget {
    platform::ObjectPtr object;
    // Things beside it that the hand must leave mostly in sight.
    std::vector<platform::ObjectPtr> neighbours;
};
using IdleTargetFinder = std::function<std::optional<IdleTarget>()>;

// The shown siblings of an object in its group, for IdleTarget::neighbours.
std::vector<platform::ObjectPtr> shownSiblings(const platform::ObjectPtr& object);
// Whether the object is shown and drawn wholly on the canvas, where a
// finger reaches all of it.
bool withinReach(const platform::ObjectPtr& object);

class IdleHint {
public:
    static constexpr const char* kTag = "idle_hint";
    static constexpr double kCheckMs = 200;

    IdleHint(Game& game, IdleTargetFinder finder);
    ~IdleHint();
    IdleHint(const IdleHint&) = delete;
    IdleHint& operator=(const IdleHint&) = delete;

    // What the hand would point at now, and where it would stand, were the
    // child idle: the screen's answer and the placement for it.
    struct Probe {
        IdleTarget target;
        HandPlacement placement;
    };
    std::optional<Probe> probe() const;

    bool isShowing() const { return hand_.isShowing(); }
    // The object the hand points at while it shows.
    const platform::ObjectPtr& target() const { return shownTarget_; }
    const platform::ImagePtr& hand() const { return hand_.hand(); }

private:
    void onTouch();
    void check();
    void scheduleCheck(double ms);
    void hide();
    bool modalOpen() const;

    Game& game_;
    IdleTargetFinder finder_;
    PointingHand hand_;
    platform::Listener touchListener_;
    platform::TweenHandle timer_ = 0;
    double lastTouchAt_ = 0;
    platform::ObjectPtr shownTarget_;
    platform::Point shownAt_;  // the target's centre when the hand came
};

}  // namespace game
