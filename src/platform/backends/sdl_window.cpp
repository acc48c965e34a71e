#include "platform/backends/sdl_window.h"

#include "platform/backends/picture_store.h"
#include "platform/backends/process_clock.h"
#include "platform/backends/sdl_graphics.h"
#include "platform/backends/stage_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {

// A long pause (a suspended game, a dragged window) counts as this much, so
// the game resumes where it was.
constexpr double kMaxFrameMs = 100;
// How long a suspended window sleeps between looks at its events.
[[maybe_unused]] constexpr int kSuspendedWaitMs = 100;

// The one touch: the mouse or a single finger, whichever began first.
class TouchMapper {
public:
    explicit TouchMapper(Runtime& runtime) : runtime_(runtime) {}

    void handle(const SDL_Event& event, SDL_Window* window) {
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
                if (active_ == Source::None) begin(Source::Mouse, 0, fromWindow(window, event.button.x, event.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which == SDL_TOUCH_MOUSEID || active_ != Source::Mouse) return;
                send(Phase::Moved, fromWindow(window, event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
                if (active_ == Source::Mouse) end(fromWindow(window, event.button.x, event.button.y));
                break;
            case SDL_FINGERDOWN:
                if (active_ == Source::None) begin(Source::Finger, event.tfinger.fingerId, fromFinger(event));
                break;
            case SDL_FINGERMOTION:
                if (active_ == Source::Finger && event.tfinger.fingerId == finger_) send(Phase::Moved, fromFinger(event));
                break;
            case SDL_FINGERUP:
                if (active_ == Source::Finger && event.tfinger.fingerId == finger_) end(fromFinger(event));
                break;
            default: break;
        }
    }

    // The system took the touch away (the window went to the background).
    void cancel() {
        if (active_ == Source::None) return;
        active_ = Source::None;
        runtime_.touch(Phase::Cancelled, lastX_, lastY_);
    }

private:
    enum class Source { None, Mouse, Finger };

    static Point fromWindow(SDL_Window* window, int x, int y) {
        int w = 1, h = 1;
        SDL_GetWindowSize(window, &w, &h);
        return {x * kCanvasWidth / std::max(1, w), y * kCanvasHeight / std::max(1, h)};
    }
    static Point fromFinger(const SDL_Event& event) {
        return {event.tfinger.x * kCanvasWidth, event.tfinger.y * kCanvasHeight};
    }

    void begin(Source source, SDL_FingerID finger, Point p) {
        active_ = source;
        finger_ = finger;
        send(Phase::Began, p);
    }
    void end(Point p) {
        active_ = Source::None;
        send(Phase::Ended, p);
    }
    void send(Phase phase, Point p) {
        lastX_ = p.x;
        lastY_ = p.y;
        runtime_.touch(phase, p.x, p.y);
    }

    Runtime& runtime_;
    double lastX_ = 0, lastY_ = 0;
    Source active_ = Source::None;
    SDL_FingerID finger_ = 0;
};

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;

    ~Window() { close(); }
    void close() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        renderer = nullptr;
        window = nullptr;
    }
};

bool openWindow(Window& out, const WindowOptions& options) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    out.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  int(kCanvasWidth), int(kCanvasHeight), flags);
    if (!out.window) return false;
    traceStartup("window made");
    out.renderer = SDL_CreateRenderer(out.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!out.renderer) out.renderer = SDL_CreateRenderer(out.window, -1, SDL_RENDERER_SOFTWARE);
    // A renderer may build the window anew, hiding and showing it: that is
    // no suspend.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    return out.renderer != nullptr;
}

// Where the window's pixels are: the canvas stretched over the whole drawable
// size (which is larger than the window on high-density displays).
Affine canvasToOutput(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return Affine::scale(std::max(1, w) / kCanvasWidth, std::max(1, h) / kCanvasHeight);
}

// Output pixels per canvas unit: pictures are kept sharp for the denser of
// the two sides.
double pixelDensity(const Affine& view) { return std::max(view.a, view.d); }

void setFullscreen(SDL_Window* window, Runtime& runtime, bool on) {
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        std::cerr << "cannot change to " << (on ? "full screen" : "a window") << ": " << SDL_GetError() << "\n";
    runtime.device.fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// The keys people expect of a desktop game: Escape (or a device's back
// button) goes back, F11 and Alt+Enter toggle full screen.
void handleKey(const SDL_KeyboardEvent& key, SDL_Window* window, Runtime& runtime) {
    if (key.repeat) return;
    SDL_Keycode sym = key.keysym.sym;
    bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) {
        runtime.back();
    } else if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
        setFullscreen(window, runtime, !runtime.device.fullscreen);
    }
}

// A minimised or hidden window is the game's suspend, its return the resume,
// exactly as the system's own background and foreground events.
void handleWindowChange(const SDL_WindowEvent& change, TouchMapper& touches, Runtime& runtime) {
    switch (change.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            touches.cancel();
            runtime.lifecycle("applicationSuspend");
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: runtime.lifecycle("applicationResume"); break;
        default: break;
    }
}

// Reading a pixel back waits until everything drawn before it is done.
void waitForDrawing(SDL_Renderer* renderer) {
    SDL_Rect one{0, 0, 1, 1};
    Uint32 pixel = 0;
    if (SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, sizeof pixel) != 0)
        std::cerr << "cannot read the drawing back: " << SDL_GetError() << "\n";
}

std::string openGlRenderer() {
    using GetString = const unsigned char* (*)(unsigned);
    void* address = SDL_GL_GetProcAddress("glGetString");
    if (!address) return "";
    GetString getString = nullptr;
    std::memcpy(&getString, &address, sizeof getString);
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    return name ? reinterpret_cast<const char*>(name) : "";
}

double msBetween(Uint64 from, Uint64 to) {
    return double(to - from) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

}  // namespace

void queueKey(const std::string& key, bool alt) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDL_GetKeyFromName(key.c_str());
    event.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    SDL_PushEvent(&event);
}

void queueWindowChange(WindowChange change) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    switch (change) {
        case WindowChange::Minimized: event.window.event = SDL_WINDOWEVENT_MINIMIZED; break;
        case WindowChange::Hidden: event.window.event = SDL_WINDOWEVENT_HIDDEN; break;
        case WindowChange::Restored: event.window.event = SDL_WINDOWEVENT_RESTORED; break;
        case WindowChange::Shown: event.window.event = SDL_WINDOWEVENT_SHOWN; break;
    }
    SDL_PushEvent(&event);
}

struct GameWindow::Parts {
    Runtime& runtime;
    WindowOptions options;
    bool videoStarted = false;
    Window win;
    std::unique_ptr<SdlGraphics> ownGraphics;
    SdlGraphics* graphics = nullptr;
    std::unique_ptr<StageRenderer> stageRenderer;
    std::unique_ptr<TouchMapper> touches;
    std::vector<SDL_Event> heldTouches;
    FrameTimes times;
    double carried = 0;  // real time not yet stepped, with wholeFrameSteps
    bool presentedOnce = false;

    bool holding() const { return options.holdTouches && options.holdTouches(); }

    Parts(Runtime& rt, const WindowOptions& o) : runtime(rt), options(o) {}
    ~Parts() {
        // The renderer's textures go before the renderer and the window.
        stageRenderer.reset();
        win.close();
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

namespace {

// Without a display SDL falls back on a driver that draws nowhere: a window
// there runs unseen until killed. Only a run that asked for it by name gets it.
const char* withoutDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return "there is no video driver";
    std::string name = driver;
    if (name != "offscreen" && name != "dummy") return nullptr;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && name == asked) return nullptr;
    return "there is no display (no DISPLAY or WAYLAND_DISPLAY here)";
}

// The application icon, generated beside the resource folder: share/icons
// beside share/playshop once installed. Without it the window keeps SDL's.
void setWindowIcon(SDL_Window* window, const std::filesystem::path& resources) {
    auto file = resources / ".." / "icons" / "hicolor" / "64x64" / "apps" / "playshop.png";
    SDL_Surface* icon = IMG_Load(file.string().c_str());
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Runs a piece of work on a thread of its own from its construction, and
// joins it at finish() or, on any early return, at its destruction.
class AlongsideWork {
public:
    explicit AlongsideWork(const std::function<void()>& work) {
        if (!work) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        // A page without threads does it first.
        run(work);
#else
        prepareSdlForWorkers();
        thread_ = std::thread([this, work] {
            run(work);
            // SDL keeps an error message per thread; threads it did not
            // start must hand theirs back.
            SDL_TLSCleanup();
        });
#endif
    }
    ~AlongsideWork() {
        if (thread_.joinable()) thread_.join();
    }
    AlongsideWork(const AlongsideWork&) = delete;
    AlongsideWork& operator=(const AlongsideWork&) = delete;

    // Waits for the work; what it threw is thrown here.
    void finish() {
        if (thread_.joinable()) thread_.join();
        if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    }

private:
    void run(const std::function<void()>& work) {
        try {
            work();
        } catch (...) {
            failure_ = std::current_exception();
        }
    }

    std::thread thread_;
    std::exception_ptr failure_;
};

}  // namespace

GameWindow::GameWindow(Runtime& runtime, const WindowOptions& options)
    : parts_(std::make_unique<Parts>(runtime, options)) {
    // Hints first: SDL does not guard them against a thread reading them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    std::string problem;
    bool triedWindow = false;
    {
        AlongsideWork alongside(options.whileOpening);
        parts_->videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        traceStartup("video started");
        if (!parts_->videoStarted) {
            problem = std::string("cannot start the video: ") + SDL_GetError();
        } else if (const char* why = withoutDisplay()) {
            problem = std::string("cannot open a window: ") + why +
                      "; start it where there is a display, or drive it headless: playshop --headless --script FILE";
        } else {
            triedWindow = true;
            if (!openWindow(parts_->win, options)) problem = std::string("cannot open the window: ") + SDL_GetError();
        }
        traceStartup("renderer made");
        // From here on the runtime (and standard error) are the window's too.
        alongside.finish();
        traceStartup("the work beside the window done");
    }
    if (triedWindow) runtime.device.fullscreen = options.fullscreen;
    if (!problem.empty()) {
        std::cerr << problem << "\n";
        return;
    }
    setWindowIcon(parts_->win.window, runtime.files.resources());
    auto* graphics = dynamic_cast<SdlGraphics*>(&runtime.graphics());
    if (!graphics) {
        parts_->ownGraphics = std::make_unique<SdlGraphics>(runtime.files.resources());
        graphics = parts_->ownGraphics.get();
    }
    parts_->graphics = graphics;
    graphics->setPictureFormat(fastestPictureFormat(parts_->win.renderer));
    // Pictures asked for before the window opened are asked again where
    // its pixels are denser than the canvas.
    graphics->setPixelDensity(pixelDensity(canvasToOutput(parts_->win.renderer)));
    parts_->stageRenderer = std::make_unique<StageRenderer>(parts_->win.renderer, *graphics);
    parts_->touches = std::make_unique<TouchMapper>(runtime);
    traceStartup("window ready");
}

GameWindow::~GameWindow() = default;

bool GameWindow::isOpen() const { return parts_->stageRenderer != nullptr; }

const FrameTimes& GameWindow::lastFrame() const { return parts_->times; }

std::string GameWindow::rendererName() const {
    SDL_RendererInfo info{};
    if (!isOpen() || SDL_GetRendererInfo(parts_->win.renderer, &info) != 0) return "none";
    std::string name = info.name;
    if (name.rfind("opengl", 0) == 0) {
        std::string gl = openGlRenderer();
        if (!gl.empty()) name += " (" + gl + ")";
    }
    return name;
}

bool GameWindow::frame(double ms) {
    if (!isOpen()) return false;
    Parts& p = *parts_;
    Uint64 start = SDL_GetPerformanceCounter();
    bool running = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: running = false; break;
            case SDL_APP_WILLENTERBACKGROUND:
                p.touches->cancel();
                p.runtime.lifecycle("applicationSuspend");
                break;
            case SDL_APP_DIDENTERFOREGROUND: p.runtime.lifecycle("applicationResume"); break;
            case SDL_KEYDOWN: handleKey(event.key, p.win.window, p.runtime); break;
            case SDL_WINDOWEVENT:
                if (p.options.suspendWhenHidden) handleWindowChange(event.window, *p.touches, p.runtime);
                break;
            default:
                if (!p.heldTouches.empty() || p.holding())
                    p.heldTouches.push_back(event);
                else
                    p.touches->handle(event, p.win.window);
                break;
        }
    }
    if (!running) return false;
    if (!p.heldTouches.empty() && !p.holding()) {
        for (const SDL_Event& held : p.heldTouches) p.touches->handle(held, p.win.window);
        p.heldTouches.clear();
    }

    if (p.runtime.suspended()) {
        // Nothing moves and nothing is drawn; the clock holds until the
        // window comes back.
        bool goOn = !p.options.onFrame || p.options.onFrame(p.runtime);
#ifndef __EMSCRIPTEN__
        // (A page cannot sleep: its frames simply keep coming.)
        SDL_WaitEventTimeout(nullptr, kSuspendedWaitMs);
#endif
        p.times = {};
        p.times.suspended = true;
        return goOn;
    }
    if (p.options.wholeFrameSteps) {
        for (p.carried += ms; p.carried >= kFrameMs; p.carried -= kFrameMs) p.runtime.frame(kFrameMs);
    } else {
        p.runtime.frame(ms);
    }
    bool goOn = !p.options.onFrame || p.options.onFrame(p.runtime);
    Uint64 updated = SDL_GetPerformanceCounter();
    Affine view = canvasToOutput(p.win.renderer);
    p.graphics->setPixelDensity(pixelDensity(view));
    for (int pass = 0; pass < std::max(1, p.options.drawPasses); ++pass) p.stageRenderer->draw(p.runtime.stage, view);
    if (p.options.finishDrawing) waitForDrawing(p.win.renderer);
    Uint64 drawn = SDL_GetPerformanceCounter();
    if (!p.presentedOnce) traceStartup("first frame drawn");
    SDL_RenderPresent(p.win.renderer);
    if (!p.presentedOnce) traceStartup("first frame presented");
    p.presentedOnce = true;
    Uint64 presented = SDL_GetPerformanceCounter();
    p.times = {msBetween(start, updated), msBetween(updated, drawn), msBetween(drawn, presented), 0, false};
    if (p.options.onPresented) p.options.onPresented(p.runtime);
    // Pictures decoded ahead become textures in what is left of the frame.
    Uint64 uploading = SDL_GetPerformanceCounter();
    p.stageRenderer->uploadReady(StageRenderer::kUploadUntilMs - msBetween(start, uploading));
    p.times.upload = msBetween(uploading, SDL_GetPerformanceCounter());
    return goOn;
}

void GameWindow::pushTouch(Phase phase, double x, double y) {
    if (!isOpen()) return;
    int w = 1, h = 1;
    SDL_GetWindowSize(parts_->win.window, &w, &h);
    SDL_Event event{};
    int wx = int(std::lround(x * w / kCanvasWidth)), wy = int(std::lround(y * h / kCanvasHeight));
    Uint32 windowId = SDL_GetWindowID(parts_->win.window);
    if (phase == Phase::Moved) {
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = windowId;
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = wx;
        event.motion.y = wy;
    } else {
        bool down = phase == Phase::Began;
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = windowId;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = wx;
        event.button.y = wy;
    }
    SDL_PushEvent(&event);
}

int runWindow(Runtime& runtime, const WindowOptions& options) {
    GameWindow window(runtime, options);
    if (!window.isOpen()) return 1;
    Uint64 last = SDL_GetPerformanceCounter();
    while (true) {
        Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = msBetween(last, now);
        last = now;
        if (!window.frame(std::min(elapsed, kMaxFrameMs))) break;
        if (window.lastFrame().suspended) {
            last = SDL_GetPerformanceCounter();
            continue;
        }
        // Without vsync (or when it runs faster), hold the frame rate.
        double spent = msBetween(now, SDL_GetPerformanceCounter());
        if (spent < kFrameMs) SDL_Delay(Uint32(kFrameMs - spent));
    }
    return 0;
}

}  // namespace platform
