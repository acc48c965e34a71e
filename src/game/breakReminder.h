// The play-time reminder: after the minutes of play a grown-up chose, counted
// on the game clock from launch, a calm "Time for a break" screen covers the
// game and swallows every touch. Only the grown-ups' gate takes it away; the
// next reminder then comes after the same minutes again.
#pragma once

#include "platform/back.h"
#include "platform/display.h"
#include "platform/tween.h"

namespace game {

class Game;

class BreakReminder {
public:
    static constexpr double kMinuteMs = 60000;

    explicit BreakReminder(Game& game) : game_(game) {}
    ~BreakReminder();
    BreakReminder(const BreakReminder&) = delete;
    BreakReminder& operator=(const BreakReminder&) = delete;

    // Sets the reminder to the minutes of play from launch, or, when that
    // time has passed already, from now; 0 switches it off. A break showing
    // stays until the gate is passed.
    void arm(int minutes);
    bool isShowing() const { return screen_ != nullptr; }
    // When the next break comes on the game clock; negative when none is due.
    double dueAt() const { return dueAt_; }
    // Takes the break screen away (the gate was passed).
    void dismiss();

private:
    void schedule(double at);
    void show();
    void askGrownUp();

    Game& game_;
    int minutes_ = 0;
    double dueAt_ = -1;
    platform::TweenHandle timer_ = 0;
    platform::GroupPtr screen_;
    platform::BackStack::Id closer_ = 0;
};

}  // namespace game
