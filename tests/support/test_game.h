// A whole headless game for tests: a runtime on the virtual clock with a
// fresh documents folder of its own, and the game on top of it.
#pragma once

#include "main.h"
#include "platform/backends/sdl_graphics.h"
#include "platform/backends/simulated_ads.h"
#include "platform/backends/virtual_audio.h"
#include "platform/runtime.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace testing_support {

// A folder that is removed with everything in it when the test ends.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("playshop-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct TestGameOptions {
    std::filesystem::path resources = PLAYSHOP_RESOURCES_DIR;
    uint32_t seed = 1;
    bool realGraphics = false;  // picture and text sizes from the real files
    bool simulatedAds = true;
    // How the simulated network paces interstitials; its own defaults when unset.
    std::optional<platform::SimulatedAds::Pacing> adPacing;
    bool simulator = false;
};

class TestGame {
public:
    explicit TestGame(TestGameOptions options = {}, const std::filesystem::path* documents = nullptr)
        : documents_(documents ? *documents : ownDocuments_.path()),
          rt(options.resources, documents_, options.seed, services(options)),
          game(rt) {
        rt.device.simulator = options.simulator;
    }

    const std::filesystem::path& documents() const { return documents_; }

    void start() {
        game.start();
        rt.frame(0);
    }
    // Advances the clock by ms in frame steps; afterEachFrame, when set,
    // looks at every one.
    void wait(double ms) {
        while (ms >= platform::kFrameMs - 1e-9) {
            frame(platform::kFrameMs);
            ms -= platform::kFrameMs;
        }
        if (ms > 1e-9) frame(ms);
    }
    std::function<void()> afterEachFrame;
    void tap(double x, double y) {
        rt.touch(platform::Phase::Began, x, y);
        rt.touch(platform::Phase::Ended, x, y);
    }
    std::string scene() const { return game.state._currentScene.value_or(""); }

private:
    void frame(double ms) {
        rt.frame(ms);
        if (afterEachFrame) afterEachFrame();
    }
    static platform::RuntimeServices services(const TestGameOptions& o) {
        platform::RuntimeServices s;
        if (o.realGraphics) s.graphics = std::make_unique<platform::SdlGraphics>(o.resources);
        s.audio = std::make_unique<platform::VirtualAudio>();
        if (o.simulatedAds)
            s.ads = o.adPacing ? std::make_unique<platform::SimulatedAds>(*o.adPacing)
                               : std::make_unique<platform::SimulatedAds>();
        return s;
    }

    TempDir ownDocuments_;
    std::filesystem::path documents_;

public:
    platform::Runtime rt;
    game::Game game;
};

}  // namespace testing_support
