// The game in a window: a resizable 1136 by 768 window (or full screen)
// whose canvas stretches to fill it, mouse and finger as one touch, 60 frames
// a second on the real time between frames. Escape goes back, F11 and
// Alt+Enter toggle full screen, and a minimised or hidden window suspends the
// game until it returns.
#pragma once

#include "platform/runtime.h"

#include <functional>
#include <string>

namespace platform {

struct WindowOptions {
    bool fullscreen = false;
    std::string title = "Playshop";
    // Called every frame after the game's update and before drawing; the
    // window closes when it returns false.
    std::function<bool(Runtime&)> onFrame;
    // Called every frame right after it was presented.
    std::function<void(Runtime&)> onPresented;
};

// Runs until the window is closed (or onFrame says so). Draws with the
// runtime's graphics when they are SdlGraphics, with its own otherwise.
// Returns 0, or 1 when no window could be opened.
int runWindow(Runtime& runtime, const WindowOptions& options = {});

// Puts a key press (by its key name: "Escape", "F11", "Return") or a change of
// the window into the event queue as the system would, for tests of a window
// on SDL's dummy video driver. Only while a window runs.
void queueKey(const std::string& key, bool alt = false);
enum class WindowChange { Minimized, Hidden, Restored, Shown };
void queueWindowChange(WindowChange change);

}  // namespace platform
