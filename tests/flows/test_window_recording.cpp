// A session in a real window (SDL's dummy video driver, mouse events through
// SDL's own queue) recorded as a driver script, then replayed headless in a
// fresh game to the same answers.
#include "automation/scriptDriver.h"
#include "automation/scriptRecorder.h"
#include "platform/backends/sdl_window.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using testing_support::TestGame;
using testing_support::TestGameOptions;

// Both games, the recorded and the replayed, are built from these options. With another seed or
// other picture sizes, random draws or touch positions could differ and the answers would no
// longer be comparable.
TestGameOptions options() {
    TestGameOptions o;
    o.realGraphics = true;
    o.seed = 9;
    return o;
}

// A failing script is reported with the driver's error text, but what it had printed so far is
// still returned.
std::string ask(TestGame& g, const std::string& script) {
    std::ostringstream out, err;
    automation::ScriptDriver driver(g.rt, g.game, out, err);
    std::istringstream in(script);
    EXPECT_EQ(driver.run(in), 0) << err.str();
    return out.str();
}

const char* kQuestions = "scene\nbuttons\ntexts\nsounds\nsave\nfind level2\n";

TEST(WindowRecording, ASessionInTheWindowReplaysHeadlessToTheSameAnswers) {
    std::string saved;
    // The value is copied before the variable is overwritten, because setenv may invalidate the
    // pointer from getenv.
    if (const char* old = std::getenv("SDL_VIDEODRIVER")) saved = old;
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);

    std::ostringstream recorded;
    std::string answers;
    {
        TestGame g(options());
        g.start();
        automation::ScriptRecorder recorder(recorded, {"window test"});
        // Watching begins after start(), so the replay has to call start() itself before it runs
        // the script.
        g.rt.watchInput(&recorder);
        platform::WindowOptions wo;
        wo.wholeFrameSteps = true;
        platform::GameWindow window(g.rt, wo);
        ASSERT_TRUE(window.isOpen());
        // Frames of uneven real length, as a busy machine gives them.
        const double lengths[] = {9, 31, 16.7, 12.5, 50, 4, 22};
        size_t frame = 0;
        auto frames = [&](int n) {
            // The counter runs on between calls: after the first 80 frames, 80 % 7 = 3, so the
            // next frame lasts 12.5 ms.
            for (int i = 0; i < n; ++i) window.frame(lengths[frame++ % std::size(lengths)]);
        };
        frames(80);
        window.pushTouch(platform::Phase::Began, 640, 460);
        frames(3);
        window.pushTouch(platform::Phase::Ended, 640, 460);
        frames(90);
        window.pushTouch(platform::Phase::Began, 163, 440);
        frames(1);
        window.pushTouch(platform::Phase::Ended, 163, 440);
        frames(90);
        window.pushTouch(platform::Phase::Began, 568, 290);
        frames(2);
        window.pushTouch(platform::Phase::Moved, 574, 296);
        frames(2);
        window.pushTouch(platform::Phase::Ended, 568, 291);
        frames(120);
        // Detached before the questions are asked and before the recorder, declared after the
        // game, is destroyed ahead of it.
        g.rt.watchInput(nullptr);
        recorder.finish();
        answers = ask(g, kQuestions);
    }
    if (saved.empty())
        ::unsetenv("SDL_VIDEODRIVER");
    else
        ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);

    std::string script = recorded.str();
    EXPECT_NE(script.find("\ndown 640 460\n"), std::string::npos) << script;
    EXPECT_EQ(script.find("wait 4\n"), std::string::npos) << "only whole frame steps: " << script;

    TestGame replay(options());
    replay.start();
    ask(replay, script);
    EXPECT_EQ(ask(replay, kQuestions), answers) << script;
    // Guards against two equal but empty results: the touches must really have led into the
    // restock screen.
    EXPECT_NE(answers.find("scene scene_restock"), std::string::npos) << answers;
}

}  // namespace
