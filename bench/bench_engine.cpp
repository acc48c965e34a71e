// How the engine's cost grows with the number of display objects and
// running tweens: one frame of update plus software drawing, tweens alone,
// and hit-testing a touch.
#include "platform/backends/pixels.h"
#include "platform/backends/sdl_graphics.h"
#include "platform/runtime.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// A scratch resource folder with a few small pictures of our own, removed
// when done.
class BenchFolder {
public:
    BenchFolder() {
        // mkdtemp writes the unique name over the six X's in place, so it needs a writable buffer
        // ending in a null character rather than the string itself.
        std::string pattern = (std::filesystem::temp_directory_path() / "playshop-bench-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data())) path_ = buffer.data();
        std::filesystem::create_directories(path_ / "images");
        for (int k = 0; k < kPictures; ++k) {
            // Starts fully transparent, so the pixels outside the circle keep alpha 0. Inside it x
            // runs from 3 to 45 and k from 0 to 3, so the colour values peak at 225, 180 and 255
            // and fit a byte.
            Pixels picture(48, 48, {0, 0, 0, 0});
            // A round, partly transparent sticker in its own colour, like a product.
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x)
                    if ((x - 24) * (x - 24) + (y - 24) * (y - 24) < 22 * 22)
                        picture.at(x, y) = {uint8_t(60 * k), uint8_t(255 - 50 * k), uint8_t(x * 5), 255};
            writePng(path_ / picturePath(k), picture);
        }
    }
    ~BenchFolder() {
        std::error_code ec;
        // The error_code form reports a failed removal in ec instead of throwing out of the
        // destructor.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    static constexpr int kPictures = 4;
    static std::string picturePath(int k) { return "images/sticker" + std::to_string(k) + ".png"; }

private:
    std::filesystem::path path_;
};

// A fixed sequence of positions spread over the canvas.
struct Scatter {
    uint32_t state = 12345;
    double next(double range) {
        // Unsigned arithmetic wraps at 32 bits, which gives the same sequence in every run. The
        // low 8 bits, the least random of such a generator, are dropped; the other 24 become a
        // fraction in [0, 1). From 12345 the state becomes 87628868, then 342300 after the shift,
        // about 0.0204, so a range of 360 yields about 7.3.
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24) * range;
    }
};

struct Game {
    // Declared first so that the pictures exist before the runtime is built and are deleted only
    // after it is destroyed.
    BenchFolder folder;
    std::unique_ptr<Runtime> runtime;
    SdlGraphics* graphics = nullptr;

    Game() {
        auto sdl = std::make_unique<SdlGraphics>(folder.path());
        // Taken before the move below, which leaves sdl empty. The services own the object from
        // then on; this pointer only lends it to the canvas.
        graphics = sdl.get();
        RuntimeServices services;
        services.graphics = std::move(sdl);
        runtime = std::make_unique<Runtime>(folder.path(), folder.path(), 1u, std::move(services));
    }
};

void fillWithImages(Game& game, int count, bool rotated) {
    Scatter scatter;
    auto& root = *game.runtime->stage.root();
    for (int i = 0; i < count; ++i) {
        // The images take turns with the four pictures, so a larger count adds display objects but
        // no new files.
        auto image = game.runtime->newImage(BenchFolder::picturePath(i % BenchFolder::kPictures));
        image->x = scatter.next(kCanvasWidth);
        image->y = scatter.next(kCanvasHeight);
        // Draws a third number per image, so after the first image the rotated run has other
        // positions than the upright one.
        if (rotated) image->rotation = scatter.next(360);
        root.insert(image);
    }
}

void BM_FrameWithImages(benchmark::State& state) {
    Game game;
    fillWithImages(game, int(state.range(0)), state.range(1) != 0);
    // Declared after game, so it is destroyed before the graphics it was built on.
    SoftwareCanvas canvas(*game.graphics);
    for (auto _ : state) {
        game.runtime->frame(kFrameMs);
        canvas.draw(game.runtime->stage);
    }
    // Counts each image once per frame, which turns the result into images per second and makes
    // the two sizes comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel(state.range(1) ? "rotated" : "upright");
}
BENCHMARK(BM_FrameWithImages)
    ->ArgNames({"images", "rotated"})
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_FrameWithTweens(benchmark::State& state) {
    Game game;
    auto& runtime = *game.runtime;
    for (int i = 0; i < state.range(0); ++i) {
        auto rect = runtime.newRect(10, 10);
        runtime.stage.root()->insert(rect);
        TweenSpec spec;
        spec.to.x = 1000;
        spec.to.rotation = 360;
        // A tween that finished early would lighten later frames, while the item count below still
        // assumes that all of them run.
        spec.time = 1e9;  // still running when the benchmark ends
        runtime.tweens.to(rect, spec);
    }
    for (auto _ : state) runtime.frame(kFrameMs);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithTweens)->ArgName("tweens")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Rectangles scattered over the canvas, every tenth one listening; a touch
// goes down and up at points that move over the canvas.
void BM_TouchAmongObjects(benchmark::State& state) {
    Game game;
    auto& runtime = *game.runtime;
    Scatter scatter;
    long heard = 0;
    for (int i = 0; i < state.range(0); ++i) {
        auto rect = runtime.newRect(30, 30);
        rect->x = scatter.next(kCanvasWidth);
        rect->y = scatter.next(kCanvasHeight);
        // With 10000 objects this makes 1000 listeners. The counter is captured by reference and
        // read after the loop.
        if (i % 10 == 0) rect->addListener("touch", [&heard](TouchEvent&) { ++heard; return true; });
        runtime.stage.root()->insert(rect);
    }
    // A seed other than the rectangles': with the same one, the first touches would land exactly
    // on the rectangles' own x and y, in order.
    Scatter points{99};
    for (auto _ : state) {
        double x = points.next(kCanvasWidth), y = points.next(kCanvasHeight);
        runtime.touch(Phase::Began, x, y);
        // Ends the touch at the point where it began, so no touch stays down into the next
        // iteration.
        runtime.touch(Phase::Ended, x, y);
    }
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_TouchAmongObjects)->ArgName("objects")->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same scattered rectangles without listeners, and a direct query of the stage: this leaves
// out the touch handling that BM_TouchAmongObjects includes.
void BM_HitTestAmongObjects(benchmark::State& state) {
    Game game;
    auto& runtime = *game.runtime;
    Scatter scatter;
    for (int i = 0; i < state.range(0); ++i) {
        auto rect = runtime.newRect(30, 30);
        rect->x = scatter.next(kCanvasWidth);
        rect->y = scatter.next(kCanvasHeight);
        runtime.stage.root()->insert(rect);
    }
    Scatter points{99};
    for (auto _ : state) benchmark::DoNotOptimize(runtime.stage.hitTest(points.next(kCanvasWidth), points.next(kCanvasHeight)));
}
BENCHMARK(BM_HitTestAmongObjects)->ArgName("objects")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
