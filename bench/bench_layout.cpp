// Building layouts: the largest generated layout of the game, the first time
// (pictures decoded) and again (pictures already decoded, as on a second
// visit to a screen), and synthetic layouts of growing size.
#include "main.h"
#include "platform/backends/sdl_graphics.h"
#include "platform/backends/virtual_audio.h"
#include "utility/assetManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kResources = PLAYSHOP_RESOURCES_DIR;
const fs::path kFixtureLayouts = PLAYSHOP_LAYOUT_FIXTURES_DIR;

struct BenchGame {
    // rt is declared before game, so it is built first and destroyed last, as the game works on it
    // throughout.
    explicit BenchGame(const fs::path& resources)
        : rt(resources, fs::temp_directory_path(), 1u, services(resources)), game(rt) {}
    // Static because it runs while rt is still being initialised. The virtual audio keeps sound
    // decoding out of the layout times.
    static platform::RuntimeServices services(const fs::path& resources) {
        platform::RuntimeServices s;
        s.graphics = std::make_unique<platform::SdlGraphics>(resources);
        s.audio = std::make_unique<platform::VirtualAudio>();
        return s;
    }
    // One visit to a screen: attach a group, fill it from the named layout, take it off again. The
    // closing frame belongs to the call, so the benchmarks time it too. Returns how many assets
    // were built.
    size_t build(const std::string& layout) {
        auto view = std::make_shared<platform::Group>();
        rt.stage.root()->insert(view);
        size_t built = game::getAssets(game, layout, *view).size();
        // Without this the groups would pile up on the stage and each further build would run
        // against a fuller one.
        view->removeSelf();
        rt.frame(platform::kFrameMs);  // lets timers of the removed objects go
        return built;
    }
    platform::Runtime rt;
    game::Game game;
};

// The generated layout with the most descriptors, as a layout name.
std::string largestLayout() {
    std::string best;
    size_t most = 0;
    fs::path root = kResources / "assetData";
    std::error_code ec;
    // An empty name means that no layout was found; the callers then skip their benchmark.
    if (!fs::is_directory(root, ec)) return best;
    for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // The last argument turns exceptions off: a malformed file gives a discarded value, which
        // the next line passes over.
        auto json = game::Json::parse(in, nullptr, false);
        if (json.is_discarded() || !json.contains("display_objects")) continue;
        size_t n = json["display_objects"].size();
        // Strictly greater, so a layout without descriptors is never chosen, and among equals the
        // first one visited stays.
        if (n > most) {
            most = n;
            best = fs::relative(entry.path(), root).replace_extension().string();
        }
    }
    return best;
}

void BM_LargestLayoutFirstBuild(benchmark::State& state) {
    std::string layout = largestLayout();
    if (layout.empty()) {
        state.SkipWithError("no generated layouts in the resource folder");
        return;
    }
    size_t built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new game for every iteration, since one that had already built the layout would have
        // its pictures decoded. Making and destroying it happen with the timer paused.
        auto bench = std::make_unique<BenchGame>(kResources);
        state.ResumeTiming();
        built = bench->build(layout);
        state.PauseTiming();
        bench.reset();
        state.ResumeTiming();
    }
    state.SetLabel(layout + ", " + std::to_string(built) + " objects");
}
BENCHMARK(BM_LargestLayoutFirstBuild)->Unit(benchmark::kMillisecond);

void BM_LargestLayoutAgain(benchmark::State& state) {
    std::string layout = largestLayout();
    if (layout.empty()) {
        state.SkipWithError("no generated layouts in the resource folder");
        return;
    }
    BenchGame bench(kResources);
    // This untimed build decodes the pictures, so the loop measures only repeats in the same game.
    // It also supplies the count for the label.
    size_t built = bench.build(layout);
    for (auto _ : state) benchmark::DoNotOptimize(bench.build(layout));
    state.SetLabel(layout + ", " + std::to_string(built) + " objects");
}
BENCHMARK(BM_LargestLayoutAgain)->Unit(benchmark::kMillisecond);

// A scratch resource folder holding a layout of n objects of the common
// kinds, on the fixture pictures.
class SyntheticLayout {
public:
    explicit SyntheticLayout(int n) {
        std::string pattern = (fs::temp_directory_path() / "playshop-layout-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data())) path_ = buffer.data();
        fs::create_directories(path_ / "assetData");
        // The descriptors name their pictures relative to the resource folder, so the pictures
        // have to be inside the scratch one.
        fs::copy(kFixtureLayouts / "images", path_ / "images", fs::copy_options::recursive);
        // An explicit array, so that n = 0 still writes an empty list rather than null.
        game::Json objects = game::Json::array();
        for (int i = 0; i < n; ++i) objects.push_back(descriptor(i));
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a game reads it. Its name without the extension is what BM_SyntheticLayout passes to
        // build().
        std::ofstream(path_ / "assetData" / "synthetic.json") << game::Json{{"display_objects", objects}}.dump();
    }
    ~SyntheticLayout() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    static game::Json descriptor(int i) {
        std::string name = "object" + std::to_string(i);
        // Fills a grid of 20 by 20 cells, with both values from 0 to 0.95. Object 47 is in column
        // 7 and row 2, so x = 0.35 and y = 0.1; from object 400 on the cells repeat.
        double x = (i % 20) / 20.0, y = (i / 20 % 20) / 20.0;
        game::Json d = {{"name", name}, {"xPos", x}, {"yPos", y}};
        // Each run of ten objects holds four images, two spawners and one of each other kind, so
        // the mix stays nearly the same as n grows. update() adds the keys of the kind to the
        // shared name and position.
        switch (i % 10) {
            case 0: case 1: case 2: case 3:
                d.update({{"type", "image"}, {"filename", "images/item_wide.png"}, {"width", 60}, {"height", 40}});
                break;
            case 4: case 5:
                d.update({{"type", "rect_spawner"}, {"filename", "images/item_tall.png"}, {"width", 50}, {"height", 50}});
                break;
            case 6:
                d.update({{"type", "one_state_button"}, {"filename", "images/button.png"}, {"dispatch", "play_hit"}});
                break;
            case 7:
                d.update({{"type", "draggable"}, {"filename", "images/clone.png"}, {"dispatch", "drag"},
                          {"hitbox", {{"width", 20}, {"height", 20}, {"xPos", 0}, {"yPos", 0}}}});
                break;
            case 8:
                d.update({{"type", "text"}, {"text", "Total 12"}, {"size", 28}, {"color", {40, 40, 40}}});
                break;
            default:
                d.update({{"type", "toggle_button"}, {"toggleOff", "images/button_down.png"},
                          {"toggleOn", "images/button.png"}, {"dispatch", "button_music"}});
        }
        return d;
    }
    fs::path path_;
};

void BM_SyntheticLayout(benchmark::State& state) {
    // Declared before bench, so the folder is removed only after the game that reads from it is
    // gone.
    SyntheticLayout layout(int(state.range(0)));
    BenchGame bench(layout.path());
    bench.build("synthetic");  // pictures and fonts loaded once, as on a second visit
    for (auto _ : state) benchmark::DoNotOptimize(bench.build("synthetic"));
    state.SetComplexityN(state.range(0));
}
// Range takes both ends and the powers of 4 between them: 50, 64, 256, 1024 and 3200 objects.
// Complexity() fits a growth curve to these times, using the size given to SetComplexityN.
BENCHMARK(BM_SyntheticLayout)->RangeMultiplier(4)->Range(50, 3200)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
