// Writes the plan of the pictures each screen shows when it is entered, so
// that a window can decode a screen's pictures while the one before it is up.
// Plays the game headless from the title: enters every screen that a screen
// says it may lead to, with the parameters it names, and for a second notes
// each picture an image takes under the screen that is up (a screen may move
// on by itself: what it moves to is noted under its own name).
//
//   screen_pictures RESOURCES_DIR
#include "main.h"
#include "platform/backends/sdl_graphics.h"
#include "platform/backends/simulated_ads.h"
#include "platform/backends/virtual_audio.h"
#include "platform/composer.h"
#include "platform/preparer.h"
#include "platform/runtime.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr double kWatchMs = 1000;
constexpr uint32_t kPlays = 16;

// The game's graphics, noting every picture held under the screen that is up.
class NotingGraphics : public platform::Graphics {
public:
    explicit NotingGraphics(const fs::path& resources) : inner_(resources) {}

    const platform::Composer* screens = nullptr;
    platform::ScreenPlan plan;

    std::optional<platform::Size> imageSize(const std::string& path) override { return inner_.imageSize(path); }
    std::string imageProblem(const std::string& path) override { return inner_.imageProblem(path); }
    std::shared_ptr<const void> hold(const std::string& path, std::optional<platform::Size> made) override {
        if (screens && !screens->currentKey().empty()) plan.add(screens->currentKey(), path, made);
        return inner_.hold(path, made);
    }
    platform::Size measureText(const std::string& text, const std::string& font, double size, double boxWidth,
                               double boxHeight) override {
        return inner_.measureText(text, font, size, boxWidth, boxHeight);
    }
    bool screenshot(const platform::Stage& stage, const fs::path& file) override {
        return inner_.screenshot(stage, file);
    }

private:
    platform::SdlGraphics inner_;
};


// One play from the title through every screen named, under one seed.
platform::ScreenPlan play(const fs::path& resources, const fs::path& documents, uint32_t seed) {
    fs::remove_all(documents);
    fs::create_directories(documents);
    auto graphics = std::make_unique<NotingGraphics>(resources);
    NotingGraphics& noting = *graphics;
    platform::RuntimeServices services;
    services.graphics = std::move(graphics);
    services.audio = std::make_unique<platform::VirtualAudio>();
    services.ads = std::make_unique<platform::SimulatedAds>();
    platform::Runtime rt(resources, documents, seed, std::move(services));
    game::Game game(rt);
    noting.screens = &rt.composer;
    // Every screen a screen says it may lead to, once, in the order they
    // are named; the title is entered by the start.
    using Next = platform::ScreenPreparer::Next;
    std::deque<Next> queue;
    std::set<std::string> seen{platform::screenKey("scene_menu", {})};
    auto note = [&] {
        for (const auto& to : rt.preparer.expected())
            if (seen.insert(to.key).second) queue.push_back(to);
    };
    game.start();
    for (bool first = true; first || !queue.empty(); first = false) {
        if (!first) {
            Next next = std::move(queue.front());
            queue.pop_front();
            game.changeScene(next.name, next.params);
        }
        seen.insert(rt.composer.currentKey());
        note();
        for (double t = 0; t < kWatchMs; t += platform::kFrameMs) {
            rt.frame(platform::kFrameMs);
            seen.insert(rt.composer.currentKey());
            note();
        }
    }
    noting.screens = nullptr;
    return std::move(noting.plan);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: screen_pictures RESOURCES_DIR\n");
        return 2;
    }
    fs::path resources = argv[1];
    fs::path documents = fs::temp_directory_path() / ("playshop-screen-pictures-" + std::to_string(getpid()));

    platform::ScreenPlan plan;
    // Screens draw some of what they show (a customer, a product) at random:
    // a few plays under different seeds see each of them.
    for (uint32_t seed = 1; seed <= kPlays; ++seed) plan.merge(play(resources, documents, seed));
    int status = 0;
    std::ofstream out(resources / platform::kScreenPlanFile, std::ios::binary);
    out << plan.write();
    if (!out) {
        std::cerr << "screen_pictures: cannot write " << (resources / platform::kScreenPlanFile).string() << "\n";
        status = 1;
    }
    std::cerr << "screen_pictures: " << plan.all().size() << " screens\n";
    std::error_code ec;
    fs::remove_all(documents, ec);
    return status;
}
