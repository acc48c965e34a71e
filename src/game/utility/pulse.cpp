/*
 * Runs the pulse as a chain of half cycles, each tween starting the opposite one when it
 * completes. All state lives in the control's own fields: the rest scale, written once at the
 * start, and the handle of the latest tween, which stopping and the running test read. The chain
 * holds the control weakly and ends once it is gone or removed.
 */
#include "utility/pulse.h"

#include <memory>

namespace game {

namespace {

constexpr const char* kHandle = "handle";
constexpr const char* kRestX = "pulseRestXScale";
constexpr const char* kRestY = "pulseRestYScale";

// One half of the cycle: to the scale rest - depth (shrinking) or to rest,
// then the other half. The targets are absolute so that a thousand cycles
// end exactly where the first began.
void pulseHalf(platform::Tweens& tweens, const std::weak_ptr<platform::DisplayObject>& weak, std::string tag,
               double depth, bool shrinking) {
    auto control = weak.lock();
    if (!control || control->isRemoved()) return;
    double restX = control->fields.number(kRestX, 1), restY = control->fields.number(kRestY, 1);
    platform::TweenSpec spec;
    // With rest 1 and depth 0.15 the halves aim at 0.85, then 1, then 0.85 again.
    spec.to.xScale = shrinking ? restX - depth : restX;
    spec.to.yScale = shrinking ? restY - depth : restY;
    spec.time = kPulseHalfMs;
    spec.tag = tag;
    spec.onComplete = [&tweens, weak, tag, depth, shrinking] { pulseHalf(tweens, weak, tag, depth, !shrinking); };
    // Each half is a new tween with its own handle, so the stored one must be replaced every time.
    control->fields.set(kHandle, double(tweens.to(control, std::move(spec))));
}

}  // namespace

void startPulse(platform::Tweens& tweens, const platform::ObjectPtr& control, const std::string& tag,
                double depth) {
    // Stopping first restores the rest scale; otherwise a restart halfway down would record the
    // shrunken scale as rest.
    stopPulse(tweens, control);
    control->fields.set(kRestX, control->xScale);
    control->fields.set(kRestY, control->yScale);
    pulseHalf(tweens, control, tag, depth, true);
}

void stopPulse(platform::Tweens& tweens, const platform::ObjectPtr& control) {
    auto* handle = control->fields.get<double>(kHandle);
    // A control that is not pulsing keeps its scale untouched.
    if (!handle) return;
    tweens.cancel(platform::TweenHandle(*handle));
    control->fields.erase(kHandle);
    control->xScale = control->fields.number(kRestX, control->xScale);
    control->yScale = control->fields.number(kRestY, control->yScale);
}

bool isPulsing(const platform::Tweens& tweens, const platform::DisplayObject& control) {
    auto* handle = control.fields.get<double>(kHandle);
    return handle && tweens.isRunning(platform::TweenHandle(*handle));
}

}  // namespace game
