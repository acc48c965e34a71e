// The game's start-up done while the window opens: on a thread of its own,
// finished before the window's first frame, joined on every way out of the
// window's constructor. On SDL's dummy video driver.
#include "platform/backends/sdl_window.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using testing_support::TestGame;

testing_support::TestGameOptions realGraphics() {
    testing_support::TestGameOptions o;
    o.realGraphics = true;
    o.simulatedAds = false;
    return o;
}

// Sets environment variables for one test and puts them back after it.
class Environment {
public:
    // Runs when the test's scope ends, also after a failed expectation. An entry without an old
    // value is unset rather than set to an empty text.
    ~Environment() {
        for (auto& [name, old] : saved_) {
            if (old)
                ::setenv(name.c_str(), old->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    // A null value removes the variable for the length of the test.
    void set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before the change below can invalidate getenv's pointer; nullopt
        // keeps "was not set" apart from "was empty".
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            ::setenv(name.c_str(), value, 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(WindowOpening, TheGameStartsOnAThreadOfItsOwnAndIsOnTheTitleByTheFirstFrame) {
    // Declared first and so destroyed last: the variables change back only after the game and the
    // window are gone.
    Environment env;
    env.set("SDL_VIDEODRIVER", "dummy");
    TestGame g(realGraphics());
    // A default id belongs to no thread, so it stays as it is if the start-up never runs.
    std::thread::id startedOn;
    int frames = 0;
    platform::WindowOptions options;
    options.whileOpening = [&] {
        startedOn = std::this_thread::get_id();
        g.start();
    };
    options.onFrame = [&](platform::Runtime&) {
        ++frames;
        EXPECT_EQ(g.scene(), "scene_menu") << "the title is up by the first frame";
        // Returning false closes the window after one frame, which is why frames must end at
        // exactly 1.
        return false;
    };
    EXPECT_EQ(platform::runWindow(g.rt, options), 0);
    EXPECT_EQ(frames, 1);
    EXPECT_NE(startedOn, std::thread::id()) << "the start-up ran";
    EXPECT_NE(startedOn, std::this_thread::get_id()) << "beside the window's opening, not before it";
}

TEST(WindowOpening, WhatTheStartUpThrowsComesOutOfTheWindowAndTheVideoCanStartAgain) {
    Environment env;
    env.set("SDL_VIDEODRIVER", "dummy");
    TestGame g(realGraphics());
    platform::WindowOptions failing;
    failing.whileOpening = [] { throw std::runtime_error("no title"); };
    // The exception starts on the opening thread and has to reach the caller here. A constructor
    // that throws gets no destructor call, so it must itself undo what it had opened.
    EXPECT_THROW(platform::GameWindow(g.rt, failing), std::runtime_error);

    // The failing start-up did nothing but throw, so the game is started here by hand, before a
    // window without a start-up of its own.
    g.start();
    platform::GameWindow window(g.rt);
    EXPECT_TRUE(window.isOpen()) << "the failed window closed the video behind it";
    // A single frame shows that the second window runs as well as opens.
    EXPECT_TRUE(window.frame(platform::kFrameMs));
}

TEST(WindowOpening, WithoutADisplayTheStartUpStillEndsBeforeTheWindowGivesUp) {
    Environment env;
    // With these three unset, SDL has no driver named and neither an X11 nor a Wayland display to
    // find.
    env.set("SDL_VIDEODRIVER", nullptr);
    env.set("DISPLAY", nullptr);
    env.set("WAYLAND_DISPLAY", nullptr);
    TestGame g(realGraphics());
    bool started = false;
    platform::WindowOptions options;
    options.whileOpening = [&] {
        g.start();
        started = true;
    };
    // A missing display does not throw: the constructor returns a window that is not open. The
    // start-up has been joined by then, so started can be read without a lock.
    platform::GameWindow window(g.rt, options);
    EXPECT_FALSE(window.isOpen());
    EXPECT_TRUE(started);
    EXPECT_EQ(g.scene(), "scene_menu");
}

}  // namespace
