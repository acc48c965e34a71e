/*
 * Feeds short text scripts to automation::ScriptDriver while a real TestGame runs behind it, and
 * checks the answers, the complaints and the game's own state. The ScriptDriver tests go through
 * Driven: run plays a script and returns 0 when its lines were good, answers pile up in out and
 * complaints in err. The sound, url and ad logs are emptied by being read, so a test that needs a
 * known start reads them once and clears out. The ScriptRecorder tests go the other way: input is
 * written down as a script, and a second game replays it to the same answers.
 */
#include "automation/scriptDriver.h"
#include "automation/scriptRecorder.h"

#include "gatheredItem.h"
#include "shoppingList.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <fstream>
#include <sstream>

using testing_support::TestGame;
using testing_support::TestGameOptions;

namespace {

// The members are built in the order they stand in: driver takes g.rt, g.game and the two streams,
// so it has to come after them, and it is also destroyed before them.
struct Driven {
    TestGame g;
    std::ostringstream out, err;
    automation::ScriptDriver driver{g.rt, g.game, out, err};

    // The game is started here, so a script's first line already meets the title screen.
    explicit Driven(TestGameOptions o = {}) : g(o) { g.start(); }
    // Each call reads from a new stream, so line numbers begin again at 1, while the game, the
    // driver and the text in out and err carry on from the call before.
    int run(const std::string& script) {
        std::istringstream in(script);
        return driver.run(in);
    }
};

TEST(ScriptDriver, LaunchAnswersTheTitleAndTheFreshSave) {
    Driven d;
    // The line beginning with # gives no answer, which is why three script lines bring two lines
    // of output.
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
    // The file is written after the game has started, so the answer must come from the file as it
    // is now and not from what was loaded at launch.
    std::ofstream(d.g.documents() / game::FileParsing::kSaveFile) << deep;
    EXPECT_EQ(d.run("save\n"), 0);
    EXPECT_EQ(d.out.str(), "save " + deep + "\n");
}

TEST(ScriptDriver, BadLinesNameTheirLineNumberAndStopTheRun) {
    // The list mixes an unknown command, missing and surplus arguments, words where numbers
    // belong, a negative wait and a drag whose last number is 0. Hexadecimal and exponent forms
    // are refused too, so 0x10 and 1e2 do not count as numbers. Only echo is a good line.
    const char* bad[] = {"jump 1 2", "tap 1", "tap a b", "wait", "wait -5", "drag 1 2 3", "scene now",
                         "drag 0 0 1 1 100 0", "tap 0x10 5", "wait 1e2", "echo"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        Driven d;
        // A bare echo is the counterexample: it has no argument either, yet it must pass, so it
        // leaves the loop before the checks for failure.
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
                              "echo",      "echo a  b",    "layout menu/modes", "cancel 3 4", "back",
                              "suspend",   "resume",       "goto scene_gas"};
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        Driven d;
        d.run("sounds\nurls\nads\n");  // empty the logs, so the lists can be empty too
        d.out.str("");
        // The sounds and urls lines that follow give at least one line each, so a total of three
        // or more shows that the command itself answered. A silent command would leave a reader
        // waiting.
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
    // The launch leaves sounds and ads in the logs; they have just been read, and clearing out
    // drops those answers too, so the lists below can say none.
    d.out.str("");
    EXPECT_EQ(d.run("wait 5\ntap 2 2\nsounds\nurls\nads\nlayout menu/modes\n"), 0) << d.err.str();
    // Emptying the stage by hand, after the layout command has put its objects there, leaves
    // buttons and texts nothing to list.
    d.g.rt.stage.root()->removeAll();
    EXPECT_EQ(d.run("buttons\ntexts\n"), 0);
    EXPECT_EQ(d.out.str(), "ok\nok\nsounds none\nurls none\nads none\nok\nbuttons none\ntexts none\n");
}

TEST(ScriptDriver, EchoAnswersItsTextSoAReaderKnowsWhereABatchEnds) {
    Driven d;
    // Blanks before and after the echoed text are dropped, but the run of blanks inside it is
    // kept: "  spaced   out  " comes back as "spaced   out".
    EXPECT_EQ(d.run("echo batch 1 done\nscene\necho   spaced   out  \necho\n"), 0);
    EXPECT_EQ(d.out.str(), "echo batch 1 done\nscene scene_menu\necho spaced   out\necho\n");
}

TEST(ScriptDriver, PressWithNoAlertSaysSoAndGoesOn) {
    Driven d;
    EXPECT_EQ(d.run("press Okay\nscene\n"), 0) << d.err.str();
    EXPECT_EQ(d.out.str(), "alert none\nscene scene_menu\n");
    // With an alert open, a wrong button name is an error, unlike press with no alert at all,
    // which only answers "alert none".
    d.g.rt.alerts.show({"Complete", "All done", {"Okay"}}, [](int) {});
    EXPECT_NE(d.run("press Not there\nscene\n"), 0) << "an alert without that button stops the run";
    EXPECT_NE(d.err.str().find("line 1"), std::string::npos) << d.err.str();
}

TEST(ScriptDriver, WaitMovesTheClockByExactlyTheDuration) {
    Driven d;
    double before = d.g.rt.clock.now();
    EXPECT_EQ(d.run("wait 1000\nwait 5\n"), 0);
    // A wait of 5 is shorter than one frame of about 16.667 ms, so the driver has to take a
    // partial step to land on 1005. The tolerance only allows for rounding in the sum.
    EXPECT_NEAR(d.g.rt.clock.now() - before, 1005, 1e-6);
}

TEST(ScriptDriver, FindReportsPositionBoundsVisibilityAndTheObjectsOwnValues) {
    Driven d;
    auto& view = d.g.rt.composer.current()->view;
    auto shelf = std::make_shared<platform::Group>();
    shelf->name = "shelf";
    view->insert(shelf);
    // An object's x and y are its centre: 100 by 50 at 300, 200 gives the bounds 250 175 350 225
    // that find must print.
    auto box = d.g.rt.newRect(100, 50);
    box->name = "crate";
    box->x = 300;
    box->y = 200;
    box->alpha = 0.25;
    shelf->insert(box);
    auto hidden = d.g.rt.newRect(10, 10);
    // The same name as the first box, so one find has to answer with a line for each of them.
    hidden->name = "crate";
    hidden->isVisible = false;
    // Bounds are taken after scaling and turning. The 10 by 10 box becomes 20 wide and 5 high, and
    // the quarter turn swaps these, giving -2.5 -10 2.5 10 around its centre at 0, 0. The minus
    // sign flips the box without changing its size.
    hidden->xScale = 2;
    hidden->yScale = -0.5;
    hidden->rotation = 90;
    view->insert(hidden);
    // The parent is given by name: shelf for the first box, and scene_menu for the one put
    // straight into the scene's view. A hidden object is reported as covered, since no tap can
    // reach it.
    EXPECT_EQ(d.run("find crate\nfind nothing_here\n"), 0);
    EXPECT_EQ(d.out.str(),
              "found crate 300 200 250 175 350 225 visible alpha=0.25 xscale=1 yscale=1 rotation=0 parent=shelf "
              "reachable\n"
              "found crate 0 0 -2.5 -10 2.5 10 hidden alpha=1 xscale=2 yscale=-0.5 rotation=90 parent=scene_menu "
              "covered\n"
              "none nothing_here\n");
}

// Whether find says a tap reaches an object must be what a real tap does.
TEST(ScriptDriver, ReachableIsWhatARealTapReaches) {
    // One row is one way of laying a cover over the bell. The field reached is the expected result
    // for three things at once: the word find prints, whether buttons lists the bell, and whether
    // a real tap rings it.
    struct Case {
        const char* what;
        bool coverListensForTouches, coverListensForTaps, coverShown, coverBelow;
        // The rows at 0 and 0.01 pin down the limit: a fully transparent cover lets the tap
        // through, a barely visible one still stops it.
        double coverAlpha;
        bool reached;
    };
    const Case cases[] = {
        {"nothing over it", false, false, false, false, 1, true},
        {"a picture that listens for nothing", false, false, true, false, 1, true},
        {"a net that takes touches and taps", true, true, true, false, 1, false},
        {"a net that takes taps", false, true, true, false, 1, false},
        {"a net that takes only touches: the tap still arrives", true, false, true, false, 1, true},
        {"a hidden net", true, true, false, false, 1, true},
        {"a net at alpha 0", true, true, true, false, 0, true},
        {"a net at alpha 0.01", true, true, true, false, 0.01, false},
        {"a net beneath it", true, true, true, true, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Driven d;
        auto& view = d.g.rt.composer.current()->view;
        auto bell = d.g.rt.newRect(80, 80);
        bell->name = "bell";
        bell->x = 300;
        bell->y = 650;
        int rung = 0;
        // The comma counts the tap first and then returns true, which tells the game that the tap
        // was handled.
        bell->addListener("tap", [&](platform::TouchEvent&) { return ++rung, true; });
        // The cover spans 220 to 420 across and 540 to 740 down, so it hides the whole bell, which
        // spans 260 to 340 and 610 to 690, though their centres differ.
        auto cover = d.g.rt.newRect(200, 200);
        cover->name = "cover";
        cover->x = 320;
        cover->y = 640;
        cover->isVisible = c.coverShown;
        cover->alpha = c.coverAlpha;
        if (c.coverListensForTouches) cover->addListener("touch", [](platform::TouchEvent&) { return true; });
        if (c.coverListensForTaps) cover->addListener("tap", [](platform::TouchEvent&) { return true; });
        // What is inserted later lies on top, so the order of these two lines decides which of the
        // pair is above.
        view->insert(c.coverBelow ? cover : bell);
        view->insert(c.coverBelow ? bell : cover);

        // The two questions come before the tap, so they describe the same screen that the tap
        // then meets.
        EXPECT_EQ(d.run("find bell\nbuttons\ntap 300 650\n"), 0);
        std::string out = d.out.str();
        EXPECT_NE(out.find(c.reached ? " reachable\n" : " covered\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("button bell ") != std::string::npos, c.reached) << out;
        EXPECT_EQ(rung, c.reached ? 1 : 0) << "the real tap";
    }
}

TEST(ScriptDriver, ButtonsListsTapListenersTopmostFirstAndLeavesOutTheCovered) {
    Driven d;
    auto& view = d.g.rt.composer.current()->view;
    auto listener = [](platform::TouchEvent&) { return true; };
    auto low = d.g.rt.newRect(60, 60);
    low->name = "low";
    low->x = 200;
    low->y = 700;
    low->addListener("tap", listener);
    view->insert(low);
    auto high = d.g.rt.newRect(60, 60);
    high->name = "high";
    high->x = 400;
    high->y = 700;
    high->addListener("tap", listener);
    view->insert(high);
    EXPECT_EQ(d.run("buttons\n"), 0);
    std::string out = d.out.str();
    // A 60 by 60 box at 400, 700 reaches 30 to each side, hence 370 670 430 730. The dash stands
    // where button_play shows play_hit, for a button that has only a listener.
    auto highAt = out.find("button high - 400 700 370 670 430 730\n"), lowAt = out.find("button low - 200 700");
    ASSERT_NE(highAt, std::string::npos) << out;
    ASSERT_NE(lowAt, std::string::npos) << out;
    EXPECT_LT(highAt, lowAt) << "topmost first";
    EXPECT_NE(out.find("button demo_button - "), std::string::npos) << "a picture with a tap listener: " << out;
    // The line must start exactly its own length before the end of the output, which makes it the
    // last one listed and so the lowest of the buttons.
    EXPECT_EQ(out.find("button button_play "), out.size() - std::string("button button_play play_hit 640 460 520 340 760 580\n").size())
        << "the title's buttons lie beneath: " << out;

    // An alert swallows every touch beneath it: only its own button and its dim are reached.
    d.out.str("");
    d.g.rt.alerts.show({"Complete", "All done", {"Okay"}}, [](int) {});
    EXPECT_EQ(d.run("buttons\nfind button_play\n"), 0);
    out = d.out.str();
    // Position 0 means the alert's button is the very first line, ahead of anything in the scene.
    EXPECT_EQ(out.find("button alert_button - "), 0u) << out;
    EXPECT_EQ(out.find("button high"), std::string::npos) << out;
    EXPECT_EQ(out.find("button button_play"), std::string::npos) << out;
    // Visible and covered are separate answers: the play button is still drawn under the alert,
    // but a tap no longer gets to it.
    EXPECT_NE(out.find(" visible alpha=1 xscale=1 yscale=1 rotation=0 parent=scene_menu covered\n"), std::string::npos) << out;
}

TEST(ScriptDriver, TheAdCardCoversTheScreenButNotItsCloseButton) {
    TestGameOptions o;
    o.adPacing = platform::SimulatedAds::unpaced();
    Driven d(o);
    d.g.rt.bus.dispatch("showInterstitial");
    // The card is looked for first, and the test stops if it has not come up; without it, the
    // missing title buttons below would prove nothing.
    EXPECT_EQ(d.run("wait 500\nfind ad_card\n"), 0);
    ASSERT_NE(d.out.str().find("found ad_card"), std::string::npos) << d.out.str();
    d.out.str("");
    EXPECT_EQ(d.run("buttons\n"), 0);
    std::string out = d.out.str();
    EXPECT_EQ(out.find("button ad_close - "), 0u) << out;
    EXPECT_EQ(out.find("button_play"), std::string::npos) << out;
    EXPECT_EQ(out.find("button_music"), std::string::npos) << out;
}

TEST(ScriptDriver, TapsReachButtonsAndTheSceneFollows) {
    TestGameOptions o;
    o.simulatedAds = false;
    Driven d(o);
    EXPECT_EQ(d.run("buttons\n"), 0);
    std::string list = d.out.str();
    auto at = list.find("button button_play play_hit ");
    ASSERT_NE(at, std::string::npos) << list;
    // The list is cut at the play button's line and read word by word: the word button, the name,
    // the event, the position, then the left, top, right and bottom bounds.
    std::istringstream line(list.substr(at));
    std::string word, name, event;
    double x, y, x0, y0, x1, y1;
    line >> word >> name >> event >> x >> y >> x0 >> y0 >> x1 >> y1;
    d.out.str("");
    std::ostringstream script;
    // The tap goes to the middle of the printed bounds, as a script's author would work it out:
    // 520 340 760 580 gives 640 460.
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
    // Buttons are numbered from 1, so the only one gives 1, and the starting 0 would mean the
    // callback was never called.
    EXPECT_EQ(pressed, 1);
}

TEST(ScriptDriver, UrlsAndAdsAreReportedOnce) {
    Driven d;
    d.g.rt.urls().open("https://example.invalid/more");
    d.g.rt.bus.dispatch("showInterstitial");
    EXPECT_EQ(d.run("urls\nurls\nwait 200\nads\nads\n"), 0);
    std::string out = d.out.str();
    // The script asks for urls first, so the address has to open the output.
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
    EXPECT_NE(out.find(" visible alpha="), std::string::npos) << out;
    // The title scene's objects have to be gone from the stage, or they would show up beside the
    // layout's own in find, texts and buttons.
    EXPECT_EQ(d.g.rt.stage.root()->numChildren(), 1u) << "nothing but the layout";
    EXPECT_NE(d.run("layout menu/no_such_layout\n"), 0);
}

}  // namespace

namespace {

TEST(ScriptDriver, SoundsGiveLoopCountsAndAStopNamesWhatWasPlaying) {
    Driven d;
    auto& audio = d.g.rt.audio();
    auto beep = audio.load("assets/sound/beep.mp3");
    // A handle of 0 means the sound could not be loaded, and the steps below would then say
    // nothing about the log.
    ASSERT_NE(beep, 0);
    EXPECT_EQ(d.run("sounds\n"), 0);
    d.out.str("");
    audio.play(5, beep, 2);
    // A loop count of -1 is passed on as it is, beside the plain count of 2 on channel 5.
    audio.play(6, beep, -1);
    audio.stop(5);
    audio.stop(6);
    // Nothing was started on channel 7 here, so its stop has no file to name and prints a dash.
    audio.stop(7);
    // The first sounds takes the records away, so the second one answers none.
    EXPECT_EQ(d.run("sounds\nsounds\n"), 0);
    EXPECT_EQ(d.out.str(),
              "sound beep_sound beep.mp3 5 loops=2\n"
              "sound beep_sound beep.mp3 6 loops=-1\n"
              "stop 5 file=beep.mp3\n"
              "stop 6 file=beep.mp3\n"
              "stop 7 file=-\n"
              "sounds none\n");
    d.out.str("");
    audio.play(5, beep, 0);
    // Five seconds outlast the beep, so its channel is already empty when stop is called. The play
    // is still in the log, but the stop prints a dash in place of the file, unlike the stops above
    // that cut a sound off.
    EXPECT_EQ(d.run("wait 5000\n"), 0);
    audio.stop(5);
    EXPECT_EQ(d.run("sounds\n"), 0);
    EXPECT_EQ(d.out.str(), "ok\nsound beep_sound beep.mp3 5 loops=0\nstop 5 file=-\n") << "it had ended";
}

TEST(ScriptDriver, CancelTakesTheTouchAwayMidDrag) {
    Driven d;
    auto& view = d.g.rt.composer.current()->view;
    auto pad = d.g.rt.newRect(200, 100);
    pad->x = 200;
    pad->y = 700;
    std::vector<std::string> heard;
    pad->addListener("touch", [&](platform::TouchEvent& e) {
        heard.push_back(std::string(platform::phaseName(e.phase)) + " " + std::to_string(int(e.x)));
        return false;
    });
    int taps = 0;
    pad->addListener("tap", [&](platform::TouchEvent&) { return ++taps, true; });
    view->insert(pad);
    // The first cancel names no point, so the touch ends where it last was, at 170. The up and the
    // second cancel find no touch to act on; they still answer ok, but the pad hears nothing from
    // them.
    EXPECT_EQ(d.run("down 150 700\nmove 170 700\ncancel\nup 170 700\ncancel\n"), 0) << d.err.str();
    EXPECT_EQ(d.out.str(), "ok\nok\nok\nok\nok\n");
    EXPECT_EQ(heard, (std::vector<std::string>{"began 150", "moved 170", "cancelled 170"}))
        << "the finger lifted after the cancel is not part of the touch";
    d.out.str("");
    // The finger does not move here, so lifting it would have made a tap; the cancel must prevent
    // that.
    EXPECT_EQ(d.run("down 150 700\ncancel\n"), 0);
    EXPECT_EQ(taps, 0) << "a cancelled touch is no tap";
    // An ordinary tap must count again, which shows both that the listener works and that the
    // cancelled touch left nothing behind.
    EXPECT_EQ(d.run("tap 150 700\n"), 0);
    EXPECT_EQ(taps, 1);
}

}  // namespace

namespace {

// Stands in for a screen to read what it was given.
struct ParameterProbe : platform::Scene {
    explicit ParameterProbe(platform::Fields* into) : into_(into) {}
    // The parameters are copied out to the test, which can then read them without getting hold of
    // the scene that the composer made.
    void create(const platform::Fields& params) override { *into_ = params; }
    // Borrowed from the test, so it must still exist when the composer creates the scene.
    platform::Fields* into_;
};

// Registering under a real screen's name puts the probe in that screen's place, so goto hands its
// parameters to the probe. The lambda keeps a reference to into, which therefore has to outlive
// the goto.
void probe(Driven& d, const std::string& scene, platform::Fields& into) {
    d.g.rt.composer.registerScene(scene, [&into] { return std::make_unique<ParameterProbe>(&into); });
}

TEST(ScriptDriver, GotoOpensEveryScreenWithNoPreviousScreen) {
    const char* lines[] = {"goto scene_menu",
                           "goto scene_modes",
                           "goto scene_supermarket_modes",
                           "goto scene_drug_modes",
                           "goto scene_restock gameType=quick",
                           "goto scene_restock gameType=bread",
                           "goto scene_shopping gameType=candy",
                           "goto scene_weight gameType=fruits",
                           "goto scene_register gameType=stock",
                           "goto scene_payment",
                           "goto scene_freeshop gameType=toys",
                           "goto scene_freeshop gameType=quick",
                           "goto scene_free_register gameType=personal",
                           "goto scene_free_register gameType=quick",
                           "goto scene_gas"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        Driven d;
        // The name starts after the five characters of "goto " and runs to the next blank: "goto
        // scene_restock gameType=quick" has it at 18, so 13 characters are taken. With no blank,
        // find gives npos, and the count is still so large that substr stops at the end of the
        // line.
        std::string scene = std::string(line).substr(5, std::string(line).find(' ', 5) - 5);
        // The scene is asked for twice with three seconds between, so a screen that opens but then
        // fails or moves on by itself is caught as well.
        EXPECT_EQ(d.run(std::string(line) + "\nscene\nwait 3000\nscene\n"), 0) << d.err.str();
        EXPECT_EQ(d.out.str(), "ok\nscene " + scene + "\nok\nscene " + scene + "\n");
        EXPECT_FALSE(d.g.game.state._previousScene) << "no previous screen";
    }
}

TEST(ScriptDriver, GotoTheRegisterDrawsTheListFromTheSeedAsShoppingDoes) {
    // Builds a fresh game for the seed, so that nothing drawn for an earlier list can influence
    // this one. The list is returned by value because the game and the parameters end with the
    // call; a missing list comes back empty and fails the size check.
    auto listAfterGoto = [](uint32_t seed) {
        TestGameOptions o;
        o.seed = seed;
        Driven d(o);
        platform::Fields given;
        probe(d, "scene_register", given);
        EXPECT_EQ(d.run("goto scene_register gameType=fruits\n"), 0) << d.err.str();
        EXPECT_EQ(given.text("gameType"), "fruits");
        auto* list = given.get<game::ShoppingList>("products");
        return list ? *list : game::ShoppingList{};
    };
    auto list = listAfterGoto(7);
    ASSERT_EQ(list.size(), 8u);
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i].name);
        EXPECT_TRUE(list[i].found);
        ASSERT_EQ(list[i].name.rfind("fruit", 0), 0u);
        // "fruit" has five letters, so the rest of the name is the number: fruit14 gives 14, which
        // belongs to the second shelf.
        int n = std::stoi(list[i].name.substr(5));
        EXPECT_TRUE(i < 4 ? (n >= 1 && n <= 12) : (n >= 13 && n <= 24)) << "first shelf, then second";
        names.insert(list[i].name);
    }
    EXPECT_EQ(names.size(), 8u) << "distinct";
    // Only the names are compared, but in order, so the same seed has to give the same sequence
    // and not just the same set.
    auto names_of = [](const game::ShoppingList& l) {
        std::vector<std::string> out;
        for (const auto& e : l) out.push_back(e.name);
        return out;
    };
    EXPECT_EQ(names_of(listAfterGoto(7)), names_of(list)) << "the same seed, the same list";
    EXPECT_NE(names_of(listAfterGoto(8)), names_of(list));
}

TEST(ScriptDriver, GotoTheDrugRegisterBringsABasketFilledAsAnAisleFillsIt) {
    Driven d;
    platform::Fields given;
    probe(d, "scene_free_register", given);
    EXPECT_EQ(d.run("goto scene_free_register gameType=toys\n"), 0) << d.err.str();
    auto* products = given.get<std::vector<game::GatheredItem>>("products");
    ASSERT_TRUE(products);
    EXPECT_EQ(products->size(), 5u) << "an aisle holds five";
    // The list of aisles is optional state, so it is checked before the next line looks inside.
    ASSERT_TRUE(d.g.game.state.GATHERED_ITEMS);
    EXPECT_EQ(d.g.game.state.GATHERED_ITEMS->size(), 5u) << "a list for every aisle, as the aisle select makes it";
    EXPECT_TRUE(d.g.game.state.CUSTOMER);
    for (const auto& item : *products) {
        EXPECT_EQ(game::itemName(item).rfind("toy", 0), 0u) << game::itemName(item);
        EXPECT_TRUE(d.g.rt.files.exists(game::itemFilename(item), platform::Folder::Resources)) << game::itemFilename(item);
    }

    probe(d, "scene_free_register", given);
    EXPECT_EQ(d.run("goto scene_free_register gameType=quick\n"), 0) << d.err.str();
    // The pointer has to be fetched again: the second goto has overwritten given, and the old
    // pointer referred to its former contents.
    products = given.get<std::vector<game::GatheredItem>>("products");
    ASSERT_TRUE(products);
    EXPECT_EQ(products->size(), 10u) << "the quick mart's ten";
    // The toys trip had made five lists. A single one now shows that goto started a new trip and
    // did not add to the old one.
    EXPECT_EQ(d.g.game.state.GATHERED_ITEMS->size(), 1u) << "the earlier trip ended";
}

TEST(ScriptDriver, GotoRefusesUnknownScreensKeysAndValues) {
    // The reasons differ: an unknown screen, a missing gameType, a value that this screen does not
    // take, a key on a screen that takes none, an unknown key, a key given twice, and a department
    // that is not weighed.
    const char* bad[] = {"goto scene_nowhere", "goto scene_register", "goto scene_register gameType=toys",
                         "goto scene_gas gameType=fruits", "goto scene_shopping colour=red",
                         "goto scene_shopping gameType=meat gameType=candy", "goto scene_weight gameType=stock"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        Driven d;
        EXPECT_NE(d.run(std::string(line) + "\nscene\n"), 0);
        EXPECT_NE(d.err.str().find("line 1: "), std::string::npos) << d.err.str();
        EXPECT_EQ(d.out.str(), "") << "the run stops";
        EXPECT_EQ(d.g.scene(), "scene_menu") << "the screen stays";
    }
}

}  // namespace

namespace {

// Put to both the recorded and the replayed game and compared as plain text, so a difference in
// screen, save, sounds or ads shows up as a differing line.
const char* kQuestions = "scene\ntexts\nbuttons\nsave\nsounds\nads\nfind level1\nfind button_home\n";

TEST(ScriptRecorder, ASessionRecordedReplaysToTheSameAnswers) {
    std::ostringstream recorded;
    // These results stand outside the block because the first game is gone before the second one
    // starts.
    std::string answers;
    double clockAtEnd = 0;
    {
        Driven a;
        automation::ScriptRecorder recorder(recorded, {"a test session"});
        a.g.rt.watchInput(&recorder);
        // As a window gives it: whole frame steps, a finger at points of no
        // round value, a drag, and a touch the system cancels.
        auto& rt = a.g.rt;
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) rt.frame(platform::kFrameMs);
        };
        // 61 frames of 16.667 ms come to the "wait 1016.667" that must open the script.
        frames(61);
        rt.touch(platform::Phase::Began, 640.0 / 3 * 3 + 0.1, 460.123456789);
        frames(2);
        rt.touch(platform::Phase::Ended, 641.7, 461.25);
        frames(45);
        // The driver's own commands enter the same way, odd waits too.
        ASSERT_EQ(a.run("tap 163.5 440\nwait 1005\nwait 5\ndrag 208 290 300 400 250 7\ndown 568 290\nmove 580 300\n"
                        "cancel\nwait 100\ntap 208.25 290.75\nwait 2500\n"),
                  0)
            << a.err.str();
        rt.touch(platform::Phase::Began, 1.0 / 3, 2.0 / 7);
        rt.touch(platform::Phase::Cancelled, 3.5, 4.5);
        frames(3);
        // The recorder is taken off before the questions are asked, so they stay out of the
        // script, and finish is called before the script is read.
        a.g.rt.watchInput(nullptr);
        recorder.finish();
        a.out.str("");
        ASSERT_EQ(a.run(kQuestions), 0);
        answers = a.out.str();
        clockAtEnd = rt.clock.now();
    }
    std::string script = recorded.str();
    EXPECT_EQ(script.rfind("# a test session\nwait 1016.667\ndown ", 0), 0u) << script;
    EXPECT_NE(script.find("\ncancel 3.5 4.5\nwait 50\n"), std::string::npos) << script;

    // Built with the same default options as the first game and likewise started before any input,
    // so the script is the only thing that carries the session over.
    Driven b;
    ASSERT_EQ(b.run(script), 0) << b.err.str() << script;
    b.out.str("");
    ASSERT_EQ(b.run(kQuestions), 0);
    EXPECT_EQ(b.out.str(), answers) << script;
    EXPECT_NE(answers.find("scene scene_restock\n"), std::string::npos) << "the session went somewhere: " << answers;
    // The script's waits are rounded to three decimals, yet the clocks must agree as doubles. The
    // replay therefore has to turn 1016.667 back into 61 whole frames and not add the rounded
    // number.
    EXPECT_DOUBLE_EQ(b.g.rt.clock.now(), clockAtEnd);
}

TEST(ScriptRecorder, WritesEachKindOfInput) {
    std::ostringstream out;
    automation::ScriptRecorder r(out, {"seed 5", "flags --ads none"});
    // Frames of the same length are joined into one wait, here 33.333. The 7 ms frame further down
    // breaks such a run, so it and its neighbours are written as three waits.
    r.frame(platform::kFrameMs);
    r.frame(platform::kFrameMs);
    r.touch(platform::Phase::Began, 10, 20.5);
    r.touch(platform::Phase::Moved, -3.25, 0.1);
    r.frame(platform::kFrameMs);
    r.frame(7);
    r.frame(platform::kFrameMs);
    r.touch(platform::Phase::Ended, 1136, 768);
    r.back();
    r.lifecycle("applicationSuspend");
    // This event has no command of its own and leaves no line between suspend and resume; the
    // frame of length 0 below is left out too.
    r.lifecycle("applicationStart");
    r.lifecycle("applicationResume");
    r.frame(0);
    r.frame(platform::kFrameMs * 1);
    r.finish();
    EXPECT_EQ(out.str(),
              "# seed 5\n# flags --ads none\n"
              "wait 33.333\ndown 10 20.5\nmove -3.25 0.1\nwait 16.667\nwait 7\nwait 16.667\nup 1136 768\nback\n"
              "suspend\nresume\nwait 16.667\n");
    // The text must read back as the very same double, so 0.1 + 0.2 keeps its 17 digits, while
    // negative zero loses its sign.
    EXPECT_EQ(automation::exactDecimal(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(automation::exactDecimal(-0.0), "0");
}

}  // namespace
