// The game in a window: a resizable 1136 by 768 window (or full screen)
// whose canvas stretches to fill it, mouse and finger as one touch, 60 frames
// a second on the real time between frames. Escape goes back, F11 and
// Alt+Enter toggle full screen, and a minimised or hidden window suspends the
// game until it returns.
#pragma once

#include "platform/runtime.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

struct WindowOptions {
    bool fullscreen = false;
    // The clock moves only in whole frame steps of 1000/60 ms: as many as
    // the real time since the last frame holds, the rest carried on. A
    // recording of such a window replays headless to the same frames.
    bool wholeFrameSteps = false;
    std::string title = "Playshop";
    // Called every frame after the game's update and before drawing; the
    // window closes when it returns false.
    std::function<bool(Runtime&)> onFrame;
    // Called every frame right after it was presented.
    std::function<void(Runtime&)> onPresented;
    // While this says true, touches wait (in order) instead of reaching the
    // game; for content that is still arriving.
    std::function<bool()> holdTouches;
    // Work that needs no window (the game's start-up and its first step),
    // done on a thread of its own while SDL's video starts and the window and
    // its renderer open, which takes most of the time to the first frame. The
    // window touches the runtime only once it is done; whatever it throws is
    // thrown on by the window's constructor.
    std::function<void()> whileOpening;
    // Whether a minimised or hidden window suspends the game. Off where the
    // surroundings say so themselves (a web page tells when it is hidden).
    bool suspendWhenHidden = true;
    // For benchmarks: read one pixel back before presenting, so that the
    // frame's drawing is done within the frame's measured time (a GPU, or a
    // browser's GPU process, otherwise finishes it later, unseen).
    bool finishDrawing = false;
    // For checking a benchmark's measure: the stage drawn this many times a
    // frame, a deliberately heavy frame with the same picture.
    int drawPasses = 1;
};

// How long the parts of the last frame took, in milliseconds of real time.
struct FrameTimes {
    double update = 0;   // events, touches and the game's update
    double draw = 0;     // the stage drawn into the renderer
    double present = 0;  // the picture handed to the screen
    double upload = 0;   // after presenting: pictures decoded ahead made textures
    bool suspended = false;  // nothing moved or was drawn: the game is suspended
};

// The window and its renderer, one frame at a time. Draws with the runtime's
// graphics when they are SdlGraphics, with its own otherwise. One at a time:
// it starts SDL's video and stops it again.
class GameWindow {
public:
    GameWindow(Runtime& runtime, const WindowOptions& options = {});
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // False when no window could be opened (the reason is on stderr).
    bool isOpen() const;
    // One frame: the events, the game's update by ms, drawing and
    // presenting. False when the window is to close (the frame for which
    // onFrame says false is still drawn and presented).
    bool frame(double ms);
    const FrameTimes& lastFrame() const;
    // The renderer SDL picked, and for OpenGL the driver's own name of it.
    std::string rendererName() const;
    // A touch phase at a point of the canvas, queued as the mouse event a
    // real mouse would raise in the window: it is read with the events of
    // the next frame, through the same path.
    void pushTouch(Phase phase, double x, double y);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// Runs until the window is closed (or onFrame says so), at 60 frames a
// second on the real time between frames. Returns 0, or 1 when no window
// could be opened.
int runWindow(Runtime& runtime, const WindowOptions& options = {});

// Puts a key press (by its key name: "Escape", "F11", "Return") or a change of
// the window into the event queue as the system would, for tests of a window
// on SDL's dummy video driver. Only while a window runs.
void queueKey(const std::string& key, bool alt = false);
enum class WindowChange { Minimized, Hidden, Restored, Shown };
void queueWindowChange(WindowChange change);

}  // namespace platform
