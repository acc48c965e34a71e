// playshop in a web page: the game on the canvas, played by touch, with its
// documents in the browser's storage; and the script driver for the page's
// own checks, on a game of its own that runs headless on exact frame steps.

#include "automation/scriptDriver.h"
#include "automation/tripReplay.h"
#include "main.h"
#include "platform/backends/mixer_audio.h"
#include "platform/backends/sdl_graphics.h"
#include "platform/backends/sdl_window.h"
#include "platform/backends/simulated_ads.h"
#include "platform/backends/virtual_audio.h"
#include "platform/backends/web_page.h"
#include "platform/runtime.h"

#include <emscripten.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

// The rest of the content (beyond the title screen's) is still arriving.
bool contentArriving = true;

struct Page {
    std::unique_ptr<platform::Runtime> runtime;
    std::unique_ptr<game::Game> game;
    // Answers questions about the game on the page (scene, find, save...).
    std::unique_ptr<automation::ScriptDriver> asker;
    std::ostringstream answers;
    std::unique_ptr<platform::GameWindow> window;
    // A benchmark's trip, played once all the content is in.
    std::unique_ptr<automation::TripReplay> trip;
    double lastFrame = 0;
    bool hidden = false;
};
Page* page = nullptr;

// A long pause (a page in the background) counts as this much, so the game
// resumes where it was.
constexpr double kMaxFrameMs = 100;

// The page's address can ask for a fixed seed and no advertising
// (index.html?seed=N&ads=none), which reach here as arguments; and, for
// bench/web_frames.sh, a trip played on exact frame steps (trip=shift, or
// trip=idle:MS), with each frame's drawing finished within its time
// (finish=1) and drawn N times over (passes=N).
struct PageOptions {
    std::optional<uint32_t> seed;
    bool ads = true;
    std::string trip;
    bool finishDrawing = false;
    int drawPasses = 1;
};

PageOptions pageOptions(int argc, char** argv) {
    PageOptions o;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i], value = argv[i + 1];
        if (name == "--seed") {
            char* end = nullptr;
            unsigned long n = std::strtoul(value.c_str(), &end, 10);
            if (end && *end == '\0' && !value.empty()) o.seed = uint32_t(n);
        } else if (name == "--ads") {
            o.ads = value != "none";
        } else if (name == "--trip") {
            o.trip = value;
        } else if (name == "--finish-drawing") {
            o.finishDrawing = value == "1";
        } else if (name == "--draw-passes") {
            o.drawPasses = std::clamp(std::atoi(value.c_str()), 1, 100);
        }
    }
    return o;
}

platform::RuntimeServices pageServices(const PageOptions& o) {
    platform::RuntimeServices s;
    s.graphics = std::make_unique<platform::SdlGraphics>(platform::web::kResources);
    s.audio = std::make_unique<platform::MixerAudio>();
    if (o.ads)
        s.ads = std::make_unique<platform::SimulatedAds>();
    else
        s.ads = std::make_unique<platform::NoAds>();
    s.urls = std::make_unique<platform::web::TabUrlOpener>();
    return s;
}

std::unique_ptr<automation::TripReplay> tripFor(const std::string& name) {
    auto touch = [](platform::Phase phase, platform::Point p) { page->window->pushTouch(phase, p.x, p.y); };
    if (name == "shift") return automation::TripReplay::supermarketShift(*page->runtime, touch);
    if (name.rfind("idle:", 0) == 0)
        return automation::TripReplay::idle(*page->runtime, touch, std::max(1.0, std::atof(name.c_str() + 5)));
    return nullptr;
}

// One frame of the trip: exactly one frame step, whatever the frame took,
// as the desktop's benchmark plays it. Its end goes to the page's script.
void playTripFrame() {
    if (page->trip->beforeFrame()) {
        page->window->frame(platform::kFrameMs);
        const auto& t = page->window->lastFrame();
        if (!t.suspended) page->trip->afterFrame(t.update + t.draw + t.present);
        return;
    }
    std::string failure = page->trip->failure();
    platform::web::announceTrip(failure.empty() ? page->trip->report() : "failed " + failure + "\n");
    page->trip.reset();
    page->lastFrame = emscripten_get_now();
}

}  // namespace

extern "C" {

// The page calls this when every data package has been unpacked.
EMSCRIPTEN_KEEPALIVE void playshop_content_ready() {
    contentArriving = false;
    if (page) page->runtime->resourcesArrived();
}

// The page hidden (another tab, the screen off) is the game's suspend.
EMSCRIPTEN_KEEPALIVE void playshop_page_hidden(int hidden) {
    if (!page || page->hidden == bool(hidden)) return;
    page->hidden = hidden;
    page->runtime->lifecycle(hidden ? "applicationSuspend" : "applicationResume");
}

// Runs one line of the script driver on the game on the page and returns its
// answers (empty when the line was bad; the reason goes to the console).
EMSCRIPTEN_KEEPALIVE const char* playshop_ask(const char* line) {
    static std::string result;
    if (!page) return "";
    page->answers.str("");
    page->asker->runLine(line ? line : "", 1);
    result = page->answers.str();
    return result.c_str();
}

// Runs a script as `playshop --headless --seed SEED [--ads none] --script`
// would, with a documents folder of its own, and returns the exit status on
// the first line, then the answers. The text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* playshop_run_script(const char* script, int seed, int ads) {
    static std::string result;
    static int runs = 0;
    std::filesystem::path documents = "/tmp/script-documents-" + std::to_string(++runs);
    std::error_code ec;
    std::filesystem::remove_all(documents, ec);
    std::filesystem::create_directories(documents, ec);

    std::ostringstream answers;
    int status = 0;
    {
        platform::RuntimeServices s;
        s.graphics = std::make_unique<platform::SdlGraphics>(platform::web::kResources);
        s.audio = std::make_unique<platform::VirtualAudio>();
        if (ads)
            s.ads = std::make_unique<platform::SimulatedAds>();
        else
            s.ads = std::make_unique<platform::NoAds>();
        s.urls = std::make_unique<platform::UrlOpener>();
        platform::Runtime rt(platform::web::kResources, documents, uint32_t(seed), std::move(s));
        game::Game g(rt);
        g.start();
        rt.frame(0);
        automation::ScriptDriver driver(rt, g, answers, std::cerr);
        std::istringstream in(script ? script : "");
        status = driver.run(in);
    }
    std::filesystem::remove_all(documents, ec);
    result = std::to_string(status) + "\n" + answers.str();
    return result.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    PageOptions options = pageOptions(argc, argv);
    page = new Page;  // lives as long as the page
    page->runtime = std::make_unique<platform::Runtime>(platform::web::kResources, platform::web::kDocuments,
                                                        options.seed, pageServices(options));
    page->runtime->files.onDocumentsChanged = platform::web::persistDocuments;
    page->runtime->files.setMoreResourcesComing(true);
    page->game = std::make_unique<game::Game>(*page->runtime);
    page->asker = std::make_unique<automation::ScriptDriver>(*page->runtime, *page->game, page->answers, std::cerr);
    page->game->start();
    page->runtime->frame(0);

    platform::WindowOptions window;
    window.finishDrawing = options.finishDrawing;
    window.drawPasses = options.drawPasses;
    window.holdTouches = [] { return contentArriving; };
    // The page says at once when it is hidden; the window's own word comes
    // only with the next frame, after the page is back.
    window.suspendWhenHidden = false;
    window.onPresented = [first = true](platform::Runtime&) mutable {
        if (first) platform::web::announceFirstFrame();
        first = false;
    };
    page->window = std::make_unique<platform::GameWindow>(*page->runtime, window);
    if (!page->window->isOpen()) return 1;
    if (!options.trip.empty()) {
        page->trip = tripFor(options.trip);
        platform::web::announceRenderer(page->window->rendererName());
        if (!page->trip) platform::web::announceTrip("failed no trip called " + options.trip + "\n");
    }
    page->lastFrame = emscripten_get_now();
    // The browser runs the frames, one at each of its animation frames.
    emscripten_set_main_loop([] {
        if (page->trip && !contentArriving) return playTripFrame();
        double now = emscripten_get_now();
        double elapsed = std::min(now - page->lastFrame, kMaxFrameMs);
        page->lastFrame = now;
        page->window->frame(elapsed);
        const auto& times = page->window->lastFrame();
        if (!times.suspended) platform::web::announceFrame(times.update + times.draw + times.present);
    }, 0, 0);
    return 0;
}
