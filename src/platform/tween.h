// Tweens and one-shot timers on the game clock.
//
// A tween moves properties of one object to target values, or by offsets
// ("delta"), over a duration after an optional delay, then calls its
// completion. A tween with no properties is a plain wait. Tweens carry an
// optional tag and can be cancelled by handle, by tag or all at once; a
// cancelled tween calls nothing. A tween on an object that has been removed
// ends quietly. Completion fires in the frame in which its time is reached,
// and the final values are set exactly.
#pragma once

#include "display.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class Easing { Linear, InQuad, OutQuad, InOutQuad, OutBack };
double ease(Easing easing, double t);

struct TweenProps {
    std::optional<double> x, y, xScale, yScale, rotation, alpha;
    bool empty() const { return !x && !y && !xScale && !yScale && !rotation && !alpha; }
};

struct TweenSpec {
    TweenProps to;
    double time = 500;     // milliseconds
    double delay = 0;      // milliseconds
    bool delta = false;    // the values are offsets from where the object is when the tween starts
    Easing easing = Easing::Linear;
    std::string tag;
    std::function<void()> onComplete;
};

using TweenHandle = unsigned long;

class Tweens {
public:
    // obj may be null for a plain wait.
    TweenHandle to(const ObjectPtr& obj, TweenSpec spec);
    // Calls fn once after ms; a timer owned by an object ends quietly when
    // that object is removed.
    TweenHandle after(double ms, std::function<void()> fn, const std::string& tag = "",
                      const ObjectPtr& owner = nullptr);

    void cancel(TweenHandle handle);
    // The empty tag cancels nothing.
    void cancelTag(const std::string& tag);
    void cancelAll();

    bool isRunning(TweenHandle handle) const;
    size_t count() const;
    size_t countTag(const std::string& tag) const;

    // Advances every tween to the time now (milliseconds of the game clock).
    void update(double now);
    double now() const { return now_; }

private:
    struct Running {
        TweenHandle handle;
        std::weak_ptr<DisplayObject> object;
        bool hasObject = false;
        TweenSpec spec;
        double startAt = 0;
        bool started = false;
        TweenProps from, target;
        bool cancelled = false;
    };
    void begin(Running& t);
    void apply(Running& t, double progress);

    double now_ = 0;
    TweenHandle next_ = 1;
    std::vector<std::shared_ptr<Running>> running_;
};

}  // namespace platform
