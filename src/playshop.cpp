// playshop: starts the game in a window, or headless under the script driver.

#include "automation/scriptDriver.h"
#include "automation/scriptRecorder.h"
#include "main.h"
#include "platform/backends/mixer_audio.h"
#include "platform/backends/process_clock.h"
#include "platform/backends/sdl_graphics.h"
#include "platform/backends/sdl_url_opener.h"
#include "platform/backends/sdl_window.h"
#include "platform/backends/simulated_ads.h"
#include "platform/backends/virtual_audio.h"
#include "platform/runtime.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// What the command line and the environment ask for. An empty optional or path means the option
// was not given: main then picks a seed if it records, and chooseFolders fills in the folders.
struct Options {
    bool headless = false;
    bool fullscreen = false;
    bool simulator = false;
    bool ads = true;
    bool reportStartup = false;
    std::optional<int> frames;
    std::optional<std::string> script;
    std::optional<std::string> record;
    std::optional<uint32_t> seed;
    fs::path documents;
    fs::path resources;
    game::Settings settings;
};

const char* kUsage =
    "usage: playshop [options]\n"
    "  --headless            no window and no sound device; the clock moves in exact frame steps\n"
    "  --script FILE         run a script of the driver (FILE '-' reads standard input); implies --headless\n"
    "  --record FILE         write the window's session (touches and waits) to FILE as a script that\n"
    "                        replays it headless to the same frames; complete when the window closes\n"
    "  --seed N              fix the random generator so a run can be replayed (0 to 4294967295)\n"
    "  --documents DIR       folder of the saved progress (default: the user's data folder)\n"
    "  --resources DIR       folder of the game's content (default: found beside the program)\n"
    "  --simulator           run as the development environment (a fresh save every launch)\n"
    "  --fullscreen          open full screen\n"
    "  --ads none|simulated  switch the advertising service off, or use the simulated one (default)\n"
    "  --frames N            run N frames and exit (in a window: N presented frames; headless: N\n"
    "                        frame steps after start-up, unless a --script runs instead)\n"
    "  --report-startup      print on standard error the milliseconds from the process start to the\n"
    "                        first presented frame with every sound loaded (headless: to the end of\n"
    "                        the first frame)\n"
    "  --help, --version\n"
    "Each option is given at most once.\n"
    "Settings from the environment: PLAYSHOP_MORE_GAMES_LINK, PLAYSHOP_DEMO_GAME_URL,\n"
    "PLAYSHOP_AD_APP_ID, PLAYSHOP_AD_REWARD_VIDEO_ZONE; PLAYSHOP_VOICES=off keeps the game from speaking;\n"
    "PLAYSHOP_IDLE_HINT_MS (default 6000, 0 for none) is how long a child may touch nothing before a hand\n"
    "shows the next thing to do.\n";

fs::path executableDir(const char* argv0) {
    std::error_code ec;
    // The link leads to the program file itself, so content beside it is found even when the
    // program was started through a symbolic link. Where the link cannot be read, argv0 is made
    // absolute against the current folder.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::absolute(argv0, ec);
    return self.parent_path();
}

std::optional<unsigned long> wholeNumber(const std::string& text) {
    // std::stoul would skip leading spaces and accept a sign, turning "-1" into a huge number, so
    // the first character must be a digit.
    if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
    try {
        size_t used = 0;
        unsigned long n = std::stoul(text, &used);
        // Rejects trailing characters: "12ab" stops after 2 of its 4 characters. A number too
        // large for the type throws and ends up as nullopt as well.
        if (used != text.size()) return std::nullopt;
        return n;
    } catch (...) {
        return std::nullopt;
    }
}

void settingsFromEnvironment(game::Settings& s) {
    auto take = [](const char* name, std::string& field) {
        // A variable that is set but empty counts as not set, so the default stays.
        if (const char* v = std::getenv(name); v && *v) field = v;
    };
    take("PLAYSHOP_MORE_GAMES_LINK", s.MORE_GAMES_LINK);
    take("PLAYSHOP_DEMO_GAME_URL", s.DEMO_GAME_URL);
    take("PLAYSHOP_AD_APP_ID", s.AD_APP_ID);
    take("PLAYSHOP_AD_REWARD_VIDEO_ZONE", s.AD_REWARD_VIDEO_ZONE);
    if (const char* v = std::getenv("PLAYSHOP_VOICES"); v && *v) {
        std::string value = v;
        if (value == "off" || value == "0" || value == "no") s.VOICES = false;
        else if (value == "on" || value == "1" || value == "yes") s.VOICES = true;
        else std::cerr << "playshop: PLAYSHOP_VOICES is on or off, not " << value << "; voices stay on\n";
    }
    if (const char* v = std::getenv("PLAYSHOP_IDLE_HINT_MS"); v && *v) {
        auto ms = wholeNumber(v);
        // At most an hour (3600000 ms). Anything above that, or not a plain number, is reported
        // and leaves the setting as it was.
        if (ms && *ms <= 3600000) s.IDLE_HINT_MS = double(*ms);
        else std::cerr << "playshop: PLAYSHOP_IDLE_HINT_MS takes milliseconds (0 for no hints), not " << v << "\n";
    }
}


// Returns an exit status when the program should stop at once.
std::optional<int> parse(int argc, char** argv, Options& o) {
    // Holds the options seen so far. Values never get in, because value() steps past them, so a
    // file name that begins with two dashes is not mistaken for a repeated option.
    std::set<std::string> given;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Which of two values was meant cannot be known: neither is taken.
        if (a.rfind("--", 0) == 0 && !given.insert(a).second) {
            std::cerr << "playshop: " << a << " is given twice; give it once\n";
            return 2;
        }
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            // Takes the next argument as it stands, which lets "-" name standard input, and moves
            // i so the loop does not read it as an option.
            return std::string(argv[++i]);
        };
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            // Ends the program successfully at once: arguments after this one are not looked at,
            // while a mistake before it has already returned 2.
            return 0;
        } else if (a == "--version") {
            std::cout << "playshop " << PLAYSHOP_VERSION << "\n";
            return 0;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--simulator") {
            o.simulator = true;
        } else if (a == "--report-startup") {
            o.reportStartup = true;
        } else if (a == "--script" || a == "--seed" || a == "--documents" || a == "--resources" || a == "--ads" ||
                   a == "--frames" || a == "--record") {
            auto v = value();
            if (!v) {
                std::cerr << "playshop: " << a << " needs a value\n" << kUsage;
                return 2;
            }
            if (a == "--script") {
                o.script = *v;
                // Set here so that the later checks need to ask only about headless. It is also
                // why --record together with --script is refused.
                o.headless = true;
            } else if (a == "--record") {
                o.record = *v;
            } else if (a == "--seed") {
                auto n = wholeNumber(*v);
                // Checked before the narrowing below, where 4294967296 would silently become 0.
                if (!n || *n > std::numeric_limits<uint32_t>::max()) {
                    std::cerr << "playshop: --seed takes a whole number from 0 to "
                              << std::numeric_limits<uint32_t>::max() << " in decimal digits, not " << *v << "\n";
                    return 2;
                }
                o.seed = uint32_t(*n);
            } else if (a == "--frames") {
                auto n = wholeNumber(*v);
                // The upper bound keeps the number within an int for the conversion below.
                if (!n || *n < 1 || *n > 1000000000) {
                    std::cerr << "playshop: --frames takes a whole number of at least 1, not " << *v << "\n";
                    return 2;
                }
                o.frames = int(*n);
            } else if (a == "--documents") {
                o.documents = *v;
            } else if (a == "--resources") {
                o.resources = *v;
            } else if (*v == "none" || *v == "simulated") {
                // Of the options that take a value, only --ads is left here.
                o.ads = *v == "simulated";
            } else {
                std::cerr << "playshop: --ads takes none or simulated\n";
                return 2;
            }
        } else {
            std::cerr << "playshop: unknown option " << a << "\n" << kUsage;
            return 2;
        }
    }
    return std::nullopt;
}

bool chooseFolders(Options& o, const char* argv0) {
    // A folder given on the command line wins, then one found from the program's own folder, then
    // the build's folder if one was compiled in.
    if (o.resources.empty()) o.resources = platform::Files::findResources(executableDir(argv0));
#ifdef PLAYSHOP_BUILD_RESOURCES
    if (o.resources.empty() && fs::is_directory(fs::path(PLAYSHOP_BUILD_RESOURCES) / "assetData"))
        o.resources = PLAYSHOP_BUILD_RESOURCES;
#endif
    // Applies to a folder given with --resources as well: it must hold assetData, or the program
    // stops before any service is made.
    if (o.resources.empty() || !fs::is_directory(o.resources / "assetData")) {
        std::cerr << "playshop: cannot find the game's content (assetData/); give it with --resources DIR\n";
        return false;
    }
    if (o.documents.empty()) o.documents = platform::Files::defaultDocuments();
    std::error_code ec;
    fs::create_directories(o.documents, ec);
    return true;
}

// Picks the device services for this run; the Runtime takes ownership of them. Must come after
// chooseFolders, because the graphics service is given the resource folder.
platform::RuntimeServices services(const Options& o) {
    platform::RuntimeServices s;
    // In a window the pictures are decoded ahead, while the video starts and
    // as screens are built; headless only what is drawn.
    s.graphics = std::make_unique<platform::SdlGraphics>(o.resources, !o.headless);
    if (o.headless)
        s.audio = std::make_unique<platform::VirtualAudio>();
    else
        s.audio = std::make_unique<platform::MixerAudio>();
    if (o.ads)
        s.ads = std::make_unique<platform::SimulatedAds>();
    else
        s.ads = std::make_unique<platform::NoAds>();
    if (o.headless)
        s.urls = std::make_unique<platform::UrlOpener>();
    else
        s.urls = std::make_unique<platform::SdlUrlOpener>();
    return s;
}

// One line, so a benchmark can pick the figure out of the rest of the log.
void reportStartup(const char* upTo) {
    // May come back empty, in which case -1.0 is printed, so the line keeps its form for whoever
    // parses it.
    auto sinceStart = platform::msSinceProcessStart();
    std::fprintf(stderr, "playshop: startup %.1f ms from the process start to %s (%.1f ms after loading)\n",
                 sinceStart ? *sinceStart : -1.0, upTo, platform::msSinceProgramLoaded());
}

int runFrames(platform::Runtime& rt, int frames) {
    // Nothing waits between frames, so game time is not tied to real time: 60 frames are 1000 ms
    // on the game clock however quickly they run.
    for (int i = 0; i < frames; ++i) rt.frame(platform::kFrameMs);
    return 0;
}

// A type that a signal handler may write to. The handler does nothing but set this flag, and the
// recorded window's frame callback reads it and ends the loop normally, so the script can still be
// finished.
volatile std::sig_atomic_t terminated = 0;
extern "C" void onTerminate(int) { terminated = 1; }

// What a replay needs to know, as the script's first comment lines.
std::vector<std::string> recordingHeader(platform::Runtime& rt, const Options& o) {
    // The seed must be set by now; main sees to that for every recording. With seed 7 and the
    // defaults this gives "--headless --seed 7 --ads simulated".
    std::string flags = "--headless --seed " + std::to_string(*o.seed) + " --ads " + (o.ads ? "simulated" : "none");
    if (o.simulator) flags += " --simulator";
    std::vector<std::string> header = {
        "playshop " PLAYSHOP_VERSION " recorded this session in the window: its touches and waits, in frame steps.",
        "Replay it to the same frames with:",
        "  playshop " + flags + " --documents DIR --script THIS_FILE",
    };
    auto saved = [&](const char* file) {
        auto text = rt.files.read(file, platform::Folder::Documents);
        if (!text) return;
        std::string oneLine = *text;
        // Each header entry is one comment line of the script, so a line break inside the saved
        // text would spill the rest out of the comment.
        for (char& c : oneLine)
            if (c == '\n' || c == '\r') c = ' ';
        header.push_back("where DIR/" + std::string(file) + " holds at the start: " + oneLine);
    };
    // The simulator starts from a fresh save at every launch, so there is no earlier progress for
    // a replay to put back.
    if (!o.simulator) saved(game::FileParsing::kSaveFile);
    saved(game::parentSettings::kFile);
    return header;
}

// The window with its session written as a script; the script is complete
// when the window closes or the process is asked to end (SIGTERM).
int runRecordedWindow(platform::Runtime& rt, const Options& o, platform::WindowOptions window) {
    // Opened before the window, so a path that cannot be written ends the run before anyone has
    // played.
    std::ofstream file(*o.record);
    if (!file) {
        std::cerr << "playshop: cannot write the recording " << *o.record << "\n";
        return 2;
    }
    automation::ScriptRecorder recorder(file, recordingHeader(rt, o));
    rt.watchInput(&recorder);
    std::signal(SIGTERM, onTerminate);
    // A headless replay moves the clock in exact frame steps, so the recorded session has to
    // advance in whole steps too.
    window.wholeFrameSteps = true;
    // The earlier callback is copied into the new one before it is replaced, so a --frames limit
    // still ends a recorded session. Without one, the window runs until it is closed or SIGTERM
    // arrives.
    window.onFrame = [inner = window.onFrame](platform::Runtime& r) {
        if (terminated) return false;
        return !inner || inner(r);
    };
    int status = platform::runWindow(rt, window);
    // The recorder is local to this function while the runtime lives on in main, so it must be
    // detached before returning. Detaching first also means nothing more can reach it once finish
    // is called.
    rt.watchInput(nullptr);
    recorder.finish();
    std::cerr << "playshop: the session is recorded in " << *o.record << "\n";
    return status;
}

int runScript(platform::Runtime& rt, game::Game& g, const std::string& script) {
    automation::ScriptDriver driver(rt, g, std::cout, std::cerr);
    if (script == "-") return driver.run(std::cin);
    std::ifstream in(script);
    if (!in) {
        std::cerr << "playshop: cannot read the script " << script << "\n";
        return 2;
    }
    return driver.run(in);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    settingsFromEnvironment(o.settings);
    // A status is either 0, after --help or --version, or 2 for a command line that cannot be
    // used; none means go on.
    if (auto status = parse(argc, argv, o)) return *status;
    if (o.record && o.headless) {
        std::cerr << "playshop: --record records a session in the window; a headless run is a script already\n";
        return 2;
    }
    // A recording names its seed, so one is chosen now when none was given.
    if (o.record && !o.seed) o.seed = std::random_device{}();
    platform::traceStartup("main");
    if (!chooseFolders(o, argv[0])) return 2;
    platform::traceStartup("options read");

    platform::Runtime rt(o.resources, o.documents, o.seed, services(o));
    rt.device.simulator = o.simulator;
    platform::traceStartup("services made");
    // Declared after the runtime it refers to, so it is destroyed before it.
    game::Game g(rt, o.settings);
    auto startGame = [&] {
        // Every way of running goes through this one function, so a replay begins with the same
        // start-up steps as the session it repeats.
        g.start();
        platform::traceStartup("title built");
        // The first frame of the title screen.
        rt.frame(0);
        platform::traceStartup("first frame stepped");
    };

    if (o.headless) {
        startGame();
        if (o.reportStartup) reportStartup("the end of the first frame");
        // A script takes precedence: when --frames is given too, it is ignored here.
        if (o.script) return runScript(rt, g, *o.script);
        if (o.frames) return runFrames(rt, *o.frames);
        std::cerr << "playshop: --headless needs a --script or --frames to run\n";
        return 2;
    }
    platform::WindowOptions window;
    window.fullscreen = o.fullscreen;
    if (o.frames) {
        // The callback keeps its own countdown. With --frames 3 it answers true, true, false, and
        // since the frame answered with false is still presented, exactly 3 are shown.
        int left = *o.frames;
        // The frame for which this says false is still drawn and presented.
        window.onFrame = [left](platform::Runtime&) mutable { return --left > 0; };
    }
    // Called for later frames too, but acts only on the first. The flag lives in the callback
    // itself, which is why the lambda is mutable.
    window.onPresented = [first = true, report = o.reportStartup](platform::Runtime& r) mutable {
        if (!first) return;
        first = false;
        if (report) {
            // The figure counts every sound as loaded, too.
            r.audio().finishLoading();
            reportStartup("the first presented frame, every sound loaded");
        }
        // The screens the title may lead to are prepared once it shows: until
        // then their pictures would only slow the start.
        r.prepareScreensAhead();
    };
    if (!o.record) {
        // The game starts while the window opens.
        window.whileOpening = startGame;
        return platform::runWindow(rt, window);
    }
    // A recording notes the save as the game's start-up leaves it.
    startGame();
    // The watcher is attached only in here, so the start-up frame above is not recorded. A
    // headless replay makes that frame itself before its script runs, and would otherwise step it
    // twice.
    return runRecordedWindow(rt, o, window);
}
