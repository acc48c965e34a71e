// The window's keys and its minimising, through SDL's own event queue on its
// dummy video driver: exactly the path a key press or a minimised window
// takes on a desktop.
#include "platform/backends/sdl_window.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::TestGame;

// Shared by both tests, so the key and minimising paths run with the same options.
testing_support::TestGameOptions realGraphics() {
    testing_support::TestGameOptions o;
    o.realGraphics = true;
    o.simulatedAds = false;
    return o;
}

// Runs the window; each step runs on one frame, and the window closes after
// the last. A step's queued events arrive before the next step.
class DummyWindow {
public:
    // SDL reads SDL_VIDEODRIVER when its video starts, so a DummyWindow has to exist before run()
    // opens the window.
    DummyWindow() {
        // The old value is copied into a string first, because setenv may invalidate the pointer
        // getenv gave.
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) saved_ = old;
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    ~DummyWindow() {
        // An empty saved_ means there is no value to put back, so the variable is removed.
        if (saved_.empty())
            ::unsetenv("SDL_VIDEODRIVER");
        else
            ::setenv("SDL_VIDEODRIVER", saved_.c_str(), 1);
    }
    int run(platform::Runtime& rt, std::vector<std::function<void()>> steps) {
        platform::WindowOptions options;
        size_t next = 0;
        options.onFrame = [&](platform::Runtime&) {
            // next moves on before the step's body runs, so three steps return true, true, false
            // and the window closes after the third. An empty list closes it on the first frame.
            if (next < steps.size()) steps[next++]();
            return next < steps.size();
        };
        int status = platform::runWindow(rt, options);
        // Expectations inside a step that never ran could not fail, so a window that closed early
        // or never opened is caught here.
        EXPECT_EQ(next, steps.size()) << "every step ran";
        return status;
    }

private:
    std::string saved_;
};

TEST(WindowKeys, EscapeGoesBackAndF11AndAltEnterToggleFullScreen) {
    TestGame g(realGraphics());
    g.start();
    // The game leaves the menu first; otherwise Escape's way back to scene_menu would show no
    // change.
    g.game.changeScene("scene_modes");
    DummyWindow window;
    // A queued key takes effect only after its step has returned, so each result is checked one
    // step later.
    int status = window.run(g.rt, {
        [&] { platform::queueKey("Escape"); },
        [&] {
            EXPECT_EQ(g.scene(), "scene_menu") << "the home button's way";
            EXPECT_FALSE(g.rt.device.fullscreen);
            platform::queueKey("F11");
        },
        [&] {
            EXPECT_TRUE(g.rt.device.fullscreen);
            platform::queueKey("F11");
        },
        [&] {
            EXPECT_FALSE(g.rt.device.fullscreen);
            platform::queueKey("Return", true);
        },
        [&] {
            EXPECT_TRUE(g.rt.device.fullscreen);
            // Full screen is on here, so a plain Return taken for the toggle would switch it off
            // and fail the next step.
            platform::queueKey("Return");
        },
        [&] { EXPECT_TRUE(g.rt.device.fullscreen) << "Enter alone is no toggle"; },
    });
    EXPECT_EQ(status, 0);
}

TEST(WindowKeys, AMinimisedOrHiddenWindowIsTheSuspendAndItsReturnTheResume) {
    TestGame g(realGraphics());
    g.start();
    std::vector<std::string> lifecycle;
    // Records the type of each system event in arrival order, for the comparison at the end.
    auto listener = platform::makeListener(
        [&](const platform::Event& e) { lifecycle.push_back(e.fields.text("type")); });
    g.rt.bus.add("system", listener);
    double heldAt = 0;
    // heldAt is captured by reference, so this compares with the reading the second step takes,
    // not with the initial zero.
    auto holds = [&] {
        EXPECT_TRUE(g.rt.suspended());
        EXPECT_TRUE(g.rt.audio().isPaused());
        EXPECT_EQ(g.rt.clock.now(), heldAt);
    };
    DummyWindow window;
    int status = window.run(g.rt, {
        [&] { platform::queueWindowChange(platform::WindowChange::Minimized); },
        [&] {
            // The clock is read on the first frame after the minimise. The two later calls of
            // holds() must find exactly this value, which shows that time stands still over
            // several frames.
            heldAt = g.rt.clock.now();
            holds();
        },
        holds,
        [&] {
            holds();
            // Escape is queued ahead of the restore, so it arrives while the game is still
            // suspended.
            platform::queueKey("Escape");
            platform::queueWindowChange(platform::WindowChange::Restored);
        },
        [&] {
            EXPECT_FALSE(g.rt.suspended());
            EXPECT_FALSE(g.rt.audio().isPaused());
            // The second round goes through hiding and showing, which must give the same pair of
            // events as minimising and restoring.
            platform::queueWindowChange(platform::WindowChange::Hidden);
        },
        [&] {
            EXPECT_TRUE(g.rt.suspended());
            platform::queueWindowChange(platform::WindowChange::Shown);
        },
        [&] { EXPECT_FALSE(g.rt.suspended()); },
    });
    EXPECT_EQ(status, 0);
    // The exact list also fails on a repeated suspend or resume, which the flags checked above
    // would not reveal.
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"applicationSuspend", "applicationResume", "applicationSuspend",
                                                   "applicationResume"}));
    // The Escape pressed during the suspend did not move the game off its starting scene.
    EXPECT_EQ(g.scene(), "scene_menu");
    // The listener writes into lifecycle, which is destroyed before g, so it leaves the bus while
    // the vector still exists.
    g.rt.bus.remove("system", listener);
}

}  // namespace
