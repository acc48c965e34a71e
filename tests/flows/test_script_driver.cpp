#include "automation/scriptDriver.h"

#include "support/test_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

using testing_support::TestGame;
using testing_support::TestGameOptions;

namespace {

struct Driven {
    TestGame g;
    std::ostringstream out, err;
    automation::ScriptDriver driver{g.rt, g.game, out, err};

    explicit Driven(TestGameOptions o = {}) : g(o) { g.start(); }
    int run(const std::string& script) {
        std::istringstream in(script);
        return driver.run(in);
    }
};

TEST(ScriptDriver, LaunchAnswersTheTitleAndTheFreshSave) {
    Driven d;
    EXPECT_EQ(d.run("# launch\nscene\nsave\n"), 0);
    EXPECT_EQ(d.out.str(),
              "scene scene_menu\n"
              "save {\"credits\":0,\"drug\":true,\"gas\":true,\"high_score\":{},\"quick\":true,\"supermarket\":false}\n");
}

// A save written behind the game's back, nested too deep to print as JSON,
// is answered as it stands.
TEST(ScriptDriver, SaveAnswersAFileTooDeepToPrintAsItStands) {
    Driven d;
    std::string deep = R"({"credits":1,"x":)" + std::string(70000, '[') + std::string(70000, ']') + "}";
    std::ofstream(d.g.documents() / game::FileParsing::kSaveFile) << deep;
    EXPECT_EQ(d.run("save\n"), 0);
    EXPECT_EQ(d.out.str(), "save " + deep + "\n");
}

TEST(ScriptDriver, BadLinesNameTheirLineNumberAndStopTheRun) {
    const char* bad[] = {"jump 1 2", "tap 1", "tap a b", "wait", "wait -5", "drag 1 2 3", "scene now",
                         "drag 0 0 1 1 100 0", "tap 0x10 5", "wait 1e2", "echo"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        Driven d;
        if (std::string(line) == "echo") {
            EXPECT_EQ(d.run("echo\n"), 0) << "echo alone is good";
            continue;
        }
        EXPECT_NE(d.run(std::string("scene\n\n") + line + "\nscene\n"), 0);
        EXPECT_NE(d.err.str().find("line 3"), std::string::npos) << d.err.str();
        EXPECT_EQ(d.out.str(), "scene scene_menu\n") << "nothing after the bad line runs";
    }
}

TEST(ScriptDriver, EveryCommandAnswersAtLeastOneLine) {
    const char* commands[] = {"wait 10",   "tap 5 5",      "down 5 5",   "move 6 6",  "up 6 6",     "drag 5 5 9 9 20 2",
                              "cancel",    "scene",        "find nothing_here",       "buttons",   "texts",
                              "alert",     "press Okay",   "save",       "sounds",    "urls",       "ads",
                              "echo",      "echo a  b",    "layout menu/modes"};
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        Driven d;
        d.run("sounds\nurls\nads\n");  // empty the logs, so the lists can be empty too
        d.out.str("");
        ASSERT_EQ(d.run(std::string(command) + "\nsounds\nurls\n"), 0) << d.err.str();
        std::string out = d.out.str();
        // The command's own answer comes before the two lists' answers.
        auto lines = std::count(out.begin(), out.end(), '\n');
        EXPECT_GE(lines, 3) << out;
        EXPECT_NE(out.find("urls none\n"), std::string::npos) << out;
    }
}

TEST(ScriptDriver, ActionsAnswerOkAndEmptyListsSayNone) {
    Driven d;
    EXPECT_EQ(d.run("sounds\nurls\nads\n"), 0);
    d.out.str("");
    EXPECT_EQ(d.run("wait 5\ntap 2 2\nsounds\nurls\nads\nlayout menu/modes\n"), 0) << d.err.str();
    d.g.rt.stage.root()->removeAll();
    EXPECT_EQ(d.run("buttons\ntexts\n"), 0);
    EXPECT_EQ(d.out.str(), "ok\nok\nsounds none\nurls none\nads none\nok\nbuttons none\ntexts none\n");
}

TEST(ScriptDriver, EchoAnswersItsTextSoAReaderKnowsWhereABatchEnds) {
    Driven d;
    EXPECT_EQ(d.run("echo batch 1 done\nscene\necho   spaced   out  \necho\n"), 0);
    EXPECT_EQ(d.out.str(), "echo batch 1 done\nscene scene_menu\necho spaced   out\necho\n");
}

TEST(ScriptDriver, PressWithNoAlertSaysSoAndGoesOn) {
    Driven d;
    EXPECT_EQ(d.run("press Okay\nscene\n"), 0) << d.err.str();
    EXPECT_EQ(d.out.str(), "alert none\nscene scene_menu\n");
    d.g.rt.alerts.show({"Complete", "All done", {"Okay"}}, [](int) {});
    EXPECT_NE(d.run("press Not there\nscene\n"), 0) << "an alert without that button stops the run";
    EXPECT_NE(d.err.str().find("line 1"), std::string::npos) << d.err.str();
}

TEST(ScriptDriver, WaitMovesTheClockByExactlyTheDuration) {
    Driven d;
    double before = d.g.rt.clock.now();
    EXPECT_EQ(d.run("wait 1000\nwait 5\n"), 0);
    EXPECT_NEAR(d.g.rt.clock.now() - before, 1005, 1e-6);
}

TEST(ScriptDriver, FindReportsPositionBoundsAndVisibility) {
    Driven d;
    auto box = d.g.rt.newRect(100, 50);
    box->name = "crate";
    box->x = 300;
    box->y = 200;
    d.g.rt.composer.current()->view->insert(box);
    auto hidden = d.g.rt.newRect(10, 10);
    hidden->name = "crate";
    hidden->isVisible = false;
    d.g.rt.composer.current()->view->insert(hidden);
    EXPECT_EQ(d.run("find crate\nfind nothing_here\n"), 0);
    EXPECT_EQ(d.out.str(),
              "found crate 300 200 250 175 350 225 visible\n"
              "found crate 0 0 -5 -5 5 5 hidden\n"
              "none nothing_here\n");
}

TEST(ScriptDriver, TapsReachButtonsAndTheSceneFollows) {
    TestGameOptions o;
    o.simulatedAds = false;
    Driven d(o);
    EXPECT_EQ(d.run("buttons\n"), 0);
    std::string list = d.out.str();
    auto at = list.find("button button_play play_hit ");
    ASSERT_NE(at, std::string::npos) << list;
    std::istringstream line(list.substr(at));
    std::string word, name, event;
    double x, y, x0, y0, x1, y1;
    line >> word >> name >> event >> x >> y >> x0 >> y0 >> x1 >> y1;
    d.out.str("");
    std::ostringstream script;
    script << "tap " << (x0 + x1) / 2 << " " << (y0 + y1) / 2 << "\nscene\nsounds\n";
    EXPECT_EQ(d.run(script.str()), 0);
    EXPECT_NE(d.out.str().find("scene scene_modes\n"), std::string::npos) << d.out.str();
}

TEST(ScriptDriver, AlertsCanBeReadAndPressed) {
    Driven d;
    int pressed = 0;
    d.g.rt.alerts.show({"Complete", "All done", {"Okay"}}, [&](int b) { pressed = b; });
    EXPECT_EQ(d.run("alert\npress Okay\nalert\n"), 0);
    EXPECT_EQ(d.out.str(), "alert Complete | All done | Okay\nok\nalert none\n");
    EXPECT_EQ(pressed, 1);
}

TEST(ScriptDriver, UrlsAndAdsAreReportedOnce) {
    Driven d;
    d.g.rt.urls().open("https://example.invalid/more");
    d.g.rt.bus.dispatch("showInterstitial");
    EXPECT_EQ(d.run("urls\nurls\nwait 200\nads\nads\n"), 0);
    std::string out = d.out.str();
    EXPECT_EQ(out.find("url https://example.invalid/more\n"), 0u) << out;
    EXPECT_NE(out.find("ads load\n"), std::string::npos) << out;
    EXPECT_NE(out.find("ads show\n"), std::string::npos) << out;
}

}  // namespace

namespace {

TEST(ScriptDriver, LayoutShowsOneLayoutAloneAndRefusesUnknownOnes) {
    Driven d;
    EXPECT_EQ(d.run("layout menu/modes\nfind supermarket\n"), 0) << d.err.str();
    std::string out = d.out.str();
    EXPECT_NE(out.find("found supermarket "), std::string::npos) << out;
    EXPECT_NE(out.find(" visible\n"), std::string::npos) << out;
    EXPECT_EQ(d.g.rt.stage.root()->numChildren(), 1u) << "nothing but the layout";
    EXPECT_NE(d.run("layout menu/no_such_layout\n"), 0);
}

}  // namespace
