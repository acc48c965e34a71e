// Loading the game's sounds at start-up: for SDL_mixer on its "dummy" driver
// (which decodes everything to PCM) one by one against side by side, and for
// the virtual channels (which only measure each file) as the floor. Peak memory is taken
// from a child process that does one load and nothing else.
//
// The game's own files are used when the resource folder has them; otherwise
// stand-ins of similar lengths are encoded once into a scratch folder.
#include "platform/backends/mixer_audio.h"
#include "platform/backends/virtual_audio.h"

#include <benchmark/benchmark.h>
#include <lame/lame.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::Audio;

namespace {

struct SoundFile {
    const char* name;
    double seconds;  // of the stand-in
};

const std::vector<SoundFile> kSounds = {
    {"button.mp3", 0.2},         {"bag_insert.mp3", 0.6},      {"beep.mp3", 0.3},
    {"cart_move.mp3", 1.8},      {"end_customer.mp3", 2.0},    {"end_customer2.mp3", 2.0},
    {"item_added.mp3", 0.4},     {"item_drop.mp3", 0.4},       {"receipt_print.mp3", 1.6},
    {"register_number_ding.mp3", 0.5}, {"register_open.mp3", 1.0}, {"scan_groceries.mp3", 0.4},
    {"atm_beep.mp3", 0.3},       {"card_insert.mp3", 0.8},     {"gas_pump.mp3", 2.0},
    {"ambience_store.mp3", 40},  {"bg_gaspump.mp3", 40},
};

void encodeStandIn(const fs::path& file, double seconds) {
    constexpr int kRate = 44100;
    int n = int(seconds * kRate);
    std::vector<float> pcm(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        pcm[size_t(i)] = float(0.3 * std::sin(2 * M_PI * 440 * t) * (0.6 + 0.4 * std::sin(2 * M_PI * 3 * t)));
    }
    lame_t lame = lame_init();
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_brate(lame, seconds > 10 ? 128 : 96);
    lame_set_bWriteVbrTag(lame, 1);
    lame_init_params(lame);
    std::vector<unsigned char> out(size_t(n) + 8192);
    int size = lame_encode_buffer_ieee_float(lame, pcm.data(), pcm.data(), n, out.data(), int(out.size()));
    size += lame_encode_flush(lame, out.data() + size, int(out.size()) - size);
    unsigned char tag[4096];
    size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    lame_close(lame);
    std::copy(tag, tag + tagSize, out.begin());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()), size);
}

constexpr const char* kFolderVariable = "PLAYSHOP_BENCH_SOUNDS";

// The resource folder to load from, with the sound paths inside it.
struct SoundSet {
    fs::path resources;
    std::vector<std::string> paths;
    bool standIns = false;

    SoundSet() {
        for (const auto& s : kSounds) paths.push_back(std::string("assets/sound/") + s.name);
        if (const char* given = std::getenv(kFolderVariable)) {  // a measuring child
            resources = given;
            return;
        }
        resources = PLAYSHOP_RESOURCES_DIR;
        bool complete = true;
        for (const auto& p : paths) complete = complete && fs::exists(resources / p);
        if (complete) return;

        standIns = true;
        resources = fs::temp_directory_path() / ("playshop-bench-audio-" + std::to_string(::getpid()));
        fs::create_directories(resources / "assets/sound");
        for (const auto& s : kSounds) encodeStandIn(resources / "assets/sound" / s.name, s.seconds);
    }
    ~SoundSet() {
        if (!standIns) return;
        std::error_code ec;
        fs::remove_all(resources, ec);
    }
};

const SoundSet& sounds() {
    static SoundSet set;
    return set;
}

enum class Backend { Virtual, Mixer };

std::unique_ptr<Audio> makeAudio(Backend backend) {
    if (backend == Backend::Virtual) return std::make_unique<platform::VirtualAudio>();
    return std::make_unique<platform::MixerAudio>();
}

// A resource folder lookup needs a runtime; the backends resolve paths
// relative to the working directory without one, so the loads run from the
// resource folder.
struct InResources {
    fs::path old = fs::current_path();
    InResources() { fs::current_path(sounds().resources); }
    ~InResources() { fs::current_path(old); }
};

void loadOnce(Audio& audio, bool parallel) {
    const auto& paths = sounds().paths;
    std::vector<platform::SoundId> ids;
    if (parallel) {
        ids = audio.loadAll(paths);
    } else {
        for (const auto& p : paths) ids.push_back(audio.load(p));
    }
    for (auto id : ids)
        if (id == 0) std::abort();
    // The mixer decodes on its loader thread: the load is done when that is.
    if (auto* mixer = dynamic_cast<platform::MixerAudio*>(&audio)) mixer->finishLoading();
    benchmark::DoNotOptimize(ids);
}

// Peak resident memory, in MiB, of a fresh run of this program that builds
// the backend and loads the sounds (or, with load false, only builds the
// backend). The child reads its own high-water mark: a parent's pages would
// count in a forked child's.
double childPeakMiB(Backend backend, bool parallel, bool load) {
    ::setenv(kFolderVariable, sounds().resources.c_str(), 1);
    std::string what = std::string(backend == Backend::Virtual ? "virtual" : "mixer") +
                       (parallel ? "-parallel" : "-sequential") + (load ? "" : "-empty");
    std::string command = fs::read_symlink("/proc/self/exe").string() + " --peak-of " + what;
    FILE* child = ::popen(command.c_str(), "r");
    if (!child) return -1;
    double kib = -1;
    if (std::fscanf(child, "%lf", &kib) != 1) kib = -1;
    ::pclose(child);
    return kib / 1024.0;
}

double ownPeakKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
    return -1;
}

int runPeakChild(const std::string& what) {
    Backend backend = what.rfind("virtual", 0) == 0 ? Backend::Virtual : Backend::Mixer;
    bool parallel = what.find("-parallel") != std::string::npos;
    bool load = what.find("-empty") == std::string::npos;
    InResources here;
    auto audio = makeAudio(backend);
    if (load) loadOnce(*audio, parallel);
    std::printf("%.0f\n", ownPeakKiB());
    return 0;
}

void BM_LoadSounds(benchmark::State& state, Backend backend, bool parallel) {
    InResources here;
    for (auto _ : state) {
        state.PauseTiming();
        auto audio = makeAudio(backend);
        state.ResumeTiming();
        loadOnce(*audio, parallel);
        state.PauseTiming();
        audio.reset();
        state.ResumeTiming();
    }
    double base = childPeakMiB(backend, parallel, false);  // the program and, for the mixer, SDL
    double peak = childPeakMiB(backend, parallel, true);
    state.counters["peak_MiB"] = peak;
    state.counters["load_MiB"] = peak - base;
    state.counters["files"] = double(sounds().paths.size());
    state.SetLabel(sounds().standIns ? "stand-in files" : "game files");
}

BENCHMARK_CAPTURE(BM_LoadSounds, virtual, Backend::Virtual, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LoadSounds, mixer_sequential, Backend::Mixer, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LoadSounds, mixer_parallel, Backend::Mixer, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (argc == 3 && std::string(argv[1]) == "--peak-of") return runPeakChild(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
