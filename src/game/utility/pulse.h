// The pulse: a control that waits for the player breathes, its scale going
// down by a depth over 600 ms and back over 600 ms, again and again. The
// running tween's handle is kept on the control (fields["handle"]) so the
// pulse can be stopped; stopping puts the control back to its rest scale.
#pragma once

#include "platform/display.h"
#include "platform/tween.h"

#include <string>

namespace game {

constexpr double kPulseDepth = 0.15;
constexpr double kPulseHalfMs = 600;

// Starts (or restarts) the pulse from the control's current scale, with the
// tweens under tag.
void startPulse(platform::Tweens& tweens, const platform::ObjectPtr& control, const std::string& tag,
                double depth = kPulseDepth);
void stopPulse(platform::Tweens& tweens, const platform::ObjectPtr& control);
bool isPulsing(const platform::Tweens& tweens, const platform::DisplayObject& control);

}  // namespace game
