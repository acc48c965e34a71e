// The game clock, in milliseconds since the game started. Only the loop
// advances it; nothing above the platform reads the wall clock.
#pragma once

namespace platform {

class Clock {
public:
    double now() const { return now_; }
    void advance(double ms) { now_ += ms; }

private:
    double now_ = 0;
};

}  // namespace platform
