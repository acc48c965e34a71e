// A whole supermarket shift played from the title screen to the coins and
// back, the way a child plays it (the coin shop opened and closed on the
// way), with the time of every frame and the memory of the process, per
// screen. The trip itself is automation::TripReplay, which the web page
// plays too (bench/web_frames.sh compares the two).
//
//   bench_shift_replay --window      in a window: touches go in as mouse
//                                    events through the window's own path
//   bench_shift_replay --offscreen   headless, every frame drawn on the
//                                    software renderer into an offscreen canvas,
//                                    pictures decoded ahead as in a window
//   bench_shift_replay --headless    headless, nothing drawn (as the script
//                                    driver runs)
//   In a window also:
//     --finish-drawing   reads back a pixel before presenting, so that each
//                        frame's time holds all of its drawing
//     --draw-passes N    draws the stage N times a frame (a heavy frame)
//     --idle MS          the title screen untouched for MS instead of the shift
//
// The game clock moves in exact frame steps of 1/60 s whatever a frame
// takes, so every run plays the same shift. Prints one line per screen:
//   screen NAME entries N entry_worst MS frames N median MS p99 MS worst MS peak_rss MIB
// then "trip frames N median MS p99 MS worst MS" over all frames,
// "shift peak_rss MIB" (the process's high-water mark) and "shift ok"; in a
// window first "renderer NAME" (SDL's renderer and the GL renderer).
// In a window a frame's time is its whole work (events and update, drawing,
// presenting, then the textures made of pictures decoded ahead); offscreen it
// is the drawing and those textures; headless the update. In a window and
// offscreen the screens that may come next are prepared, as the game does in
// a window.
#include "automation/tripReplay.h"
#include "main.h"
#include "memory.h"
#include "platform/backends/mixer_audio.h"
#include "platform/backends/sdl_graphics.h"
#include "platform/backends/sdl_window.h"
#include "platform/backends/stage_renderer.h"
#include "platform/backends/simulated_ads.h"
#include "platform/backends/virtual_audio.h"
#include "platform/runtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using platform::Phase;
using platform::Point;
using bench::peakResidentMiB;
using bench::residentMiB;

namespace {

enum class Mode { Window, Offscreen, Headless };

struct Options {
    Mode mode = Mode::Window;
    fs::path resources = PLAYSHOP_RESOURCES_DIR;
    bool finishDrawing = false;
    int drawPasses = 1;
    double idleMs = 0;  // 0: the shift
};

// Moves the game one frame and measures it; the three modes differ only here.
class Player {
public:
    virtual ~Player() = default;
    virtual void touch(Phase phase, Point p) = 0;
    // One frame of exactly 1/60 s on the game clock; returns its time in ms.
    virtual double frame() = 0;
    virtual std::string rendererName() const { return "none"; }
};

platform::WindowOptions windowOptions(const Options& o) {
    platform::WindowOptions w;
    w.finishDrawing = o.finishDrawing;
    w.drawPasses = o.drawPasses;
    return w;
}

class WindowPlayer : public Player {
public:
    WindowPlayer(platform::Runtime& rt, const Options& o) : window_(rt, windowOptions(o)) {
        if (!window_.isOpen()) throw std::runtime_error("no window");
    }
    std::string rendererName() const override { return window_.rendererName(); }
    void touch(Phase phase, Point p) override { window_.pushTouch(phase, p.x, p.y); }
    double frame() override {
        window_.frame(platform::kFrameMs);
        const auto& t = window_.lastFrame();
        return t.update + t.draw + t.present + t.upload;
    }

private:
    platform::GameWindow window_;
};

class HeadlessPlayer : public Player {
public:
    HeadlessPlayer(platform::Runtime& rt, bool draw) : rt_(rt) {
        if (!draw) return;
        auto& graphics = dynamic_cast<platform::SdlGraphics&>(rt.graphics());
        // Pictures in the software renderer's own order, as a window on it
        // asks for them.
        graphics.setPictureFormat(platform::kSoftwarePictureFormat);
        canvas_ = std::make_unique<platform::SoftwareCanvas>(graphics);
    }
    // A touch is handled at once; its time counts in the next frame's update.
    void touch(Phase phase, Point p) override {
        auto start = std::chrono::steady_clock::now();
        rt_.touch(phase, p.x, p.y);
        touchesMs_ += msSince(start);
    }
    double frame() override {
        auto start = std::chrono::steady_clock::now();
        rt_.frame(platform::kFrameMs);
        double update = msSince(start) + touchesMs_;
        touchesMs_ = 0;
        if (!canvas_) return update;
        start = std::chrono::steady_clock::now();
        canvas_->draw(rt_.stage);
        // As a window does after presenting: pictures decoded ahead become
        // textures in what is left of the frame.
        canvas_->uploadReady(platform::StageRenderer::kUploadUntilMs - msSince(start));
        return msSince(start);
    }

private:
    static double msSince(std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    }
    platform::Runtime& rt_;
    std::unique_ptr<platform::SoftwareCanvas> canvas_;
    double touchesMs_ = 0;
};

int run(const Options& o, const fs::path& documents) {
    const Mode mode = o.mode;
    const fs::path& resources = o.resources;
    platform::RuntimeServices s;
    auto graphics = std::make_unique<platform::SdlGraphics>(resources, mode != Mode::Headless);
    // Offscreen draws with SDL's software renderer: its pixel format from the start.
    if (mode == Mode::Offscreen) graphics->setPictureFormat(platform::kSoftwarePictureFormat);
    s.graphics = std::move(graphics);
    if (mode == Mode::Window)
        s.audio = std::make_unique<platform::MixerAudio>();
    else
        s.audio = std::make_unique<platform::VirtualAudio>();
    s.ads = std::make_unique<platform::SimulatedAds>();
    s.urls = std::make_unique<platform::UrlOpener>();
    platform::Runtime rt(resources, documents, 1, std::move(s));
    if (mode != Mode::Headless) rt.prepareScreensAhead();
    game::Game game(rt);
    game.start();
    rt.frame(0);

    std::unique_ptr<Player> player;
    try {
        if (mode == Mode::Window)
            player = std::make_unique<WindowPlayer>(rt, o);
        else
            player = std::make_unique<HeadlessPlayer>(rt, mode == Mode::Offscreen);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "shift_replay: %s\n", e.what());
        return 2;
    }
    auto touch = [&player](Phase phase, Point p) { player->touch(phase, p); };
    auto trip = o.idleMs > 0 ? automation::TripReplay::idle(rt, touch, o.idleMs)
                             : automation::TripReplay::supermarketShift(rt, touch);
    while (trip->beforeFrame()) trip->afterFrame(player->frame(), residentMiB());
    if (!trip->failure().empty()) {
        std::fprintf(stderr, "shift_replay: the shift went wrong: %s\n", trip->failure().c_str());
        return 1;
    }
    if (mode == Mode::Window) std::printf("renderer %s\n", player->rendererName().c_str());
    std::fputs(trip->report().c_str(), stdout);
    std::printf("shift peak_rss %.1f\n", peakResidentMiB());
    std::printf("shift ok\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--window") o.mode = Mode::Window;
        else if (a == "--offscreen") o.mode = Mode::Offscreen;
        else if (a == "--headless") o.mode = Mode::Headless;
        else if (a == "--finish-drawing") o.finishDrawing = true;
        else if (a == "--draw-passes" && hasValue) o.drawPasses = std::max(1, std::atoi(argv[++i]));
        else if (a == "--idle" && hasValue) o.idleMs = std::max(1.0, std::atof(argv[++i]));
        else if (a == "--resources" && hasValue) o.resources = argv[++i];
        else {
            std::fprintf(stderr,
                         "usage: bench_shift_replay [--window|--offscreen|--headless] [--finish-drawing] "
                         "[--draw-passes N] [--idle MS] [--resources DIR]\n");
            return 2;
        }
    }
    fs::path documents = fs::temp_directory_path() / ("playshop-shift-" + std::to_string(getpid()));
    fs::create_directories(documents);
    int status = run(o, documents);
    std::error_code ec;
    fs::remove_all(documents, ec);
    return status;
}
