// The layout reader and the factory on any layout file, then taps and drags
// on whatever it built and time for its animations: nothing crashes, hangs
// or leaks, whatever the file says.
#include "main.h"
#include "platform/runtime.h"
#include "utility/assetManager.h"
#include "fuzz_support.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The game's content with the fuzzed layout beside its own, so that every
// picture a real layout names is there.
const std::filesystem::path& resources() {
    static const std::filesystem::path folder = [] {
        auto p = fuzzing::scratch() / "resources";
        std::filesystem::create_directories(p / "assetData");
        const std::filesystem::path real = PLAYSHOP_RESOURCES_DIR;
        std::error_code ec;
        std::filesystem::create_directory_symlink(real / "assets", p / "assets", ec);
        return p;
    }();
    return folder;
}

void touchEverything(platform::Runtime& rt, const game::Assets& assets) {
    for (const auto& [name, built] : assets) {
        if (!built.object) continue;
        if (built.animation) built.animation->play();
        auto box = built.object->contentBounds();
        if (!box) continue;
        double x = (box->xMin + box->xMax) / 2, y = (box->yMin + box->yMax) / 2;
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        rt.touch(platform::Phase::Began, x, y);
        rt.touch(platform::Phase::Ended, x, y);
        // A drag from it across the canvas, and one cancelled on the way.
        rt.touch(platform::Phase::Began, x, y);
        for (int i = 1; i <= 4; ++i) {
            rt.frame(platform::kFrameMs);
            rt.touch(platform::Phase::Moved, x + i * 60, y + i * 30);
        }
        rt.touch(platform::Phase::Ended, x + 240, y + 120);
        rt.touch(platform::Phase::Began, x, y);
        rt.touch(platform::Phase::Moved, 568, 384);
        rt.touch(platform::Phase::Cancelled, 568, 384);
    }
    for (int i = 0; i < 30; ++i) rt.frame(platform::kFrameMs * 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::writeWhole(resources() / "assetData/fuzzed.json", std::string(reinterpret_cast<const char*>(data), size));
    static const auto docs = fuzzing::scratch() / "documents";
    std::filesystem::create_directories(docs);

    platform::Runtime rt(resources(), docs, 1u, {});
    game::Game game(rt);
    game.eventManager.initialize();
    auto view = std::make_shared<platform::Group>();
    rt.stage.root()->insert(view);
    auto assets = game::getAssets(game, "fuzzed", *view);
    touchEverything(rt, assets);
    return 0;
}
