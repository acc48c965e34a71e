/*
 * Plays whole games by touch and by waiting on the game's clock, to check the grown-ups' settings,
 * the break reminder and the file that keeps the settings. Tests reach the panel through
 * openPanel(), which holds the lock and solves the gate, then change a setting with choose(),
 * which taps one choice. What a choice does is read from the running game, its audio channels, the
 * recorded ad calls or the JSON on disk. Where a setting has to outlive its game, Launches runs
 * several games in turn on one documents folder, so that files are the only thing passed between
 * them.
 */
#include "menu_screens.h"

#include "breakReminder.h"
#include "parentPanel.h"
#include "shopMenu.h"

#include <fstream>

namespace {

using namespace menu_screens;
namespace panel = game::parentPanel;

// The reminder's own minute in milliseconds, so the waits below stay in step with the code that
// counts them.
constexpr double kMinute = game::BreakReminder::kMinuteMs;

// Presses the middle of the title's lock for ms and lifts at the same point. The box is read once,
// before the press, because the lock changes size while it is held. A hold of kHoldMs is just long
// enough; kHoldMs - 100 is not.
void holdParentsControl(TestGame& g, double ms) {
    auto box = shown(g, "button_parents")->contentBounds();
    g.rt.touch(platform::Phase::Began, box->centerX(), box->centerY());
    g.wait(ms);
    g.rt.touch(platform::Phase::Ended, box->centerX(), box->centerY());
}

// From the title: the lock held, the gate answered, the panel open.
void openPanel(TestGame& g) {
    // Needs the title screen with neither the gate nor the panel open. A failed ASSERT here leaves
    // only this helper, so the calling test runs on with the panel closed.
    holdParentsControl(g, panel::kHoldMs);
    solveGate(g);
    ASSERT_TRUE(panel::isOpen(g.game));
}

// Whether the title's music toggle shows its off picture.
bool musicToggleShowsOff(TestGame& g) {
    // One of the two pictures must be hidden whenever the other shows, which the EXPECT_NE checks
    // on each call. A toggle that is not on screen gives false.
    auto toggle = shown(g, "button_music");
    if (!toggle) return false;
    auto off = toggle->fields.object("toggleOff"), on = toggle->fields.object("toggleOn");
    EXPECT_NE(off->isShown(), on->isShown());
    return off->isShown();
}

// The panel must be open. The tap alone applies and stores the choice; Done only closes the panel.
void choose(TestGame& g, const std::string& key, const std::string& value) {
    tapOn(g, panel::choiceName(key, value));
}

// One game after another on the same documents folder, as launches are.
struct Launches {
    // Declared before the game, so it is destroyed after it: the folder is still there while the
    // last game shuts down.
    testing_support::TempDir documents;
    std::unique_ptr<TestGame> g;
    // The running game is destroyed before the next is built, so two never share the folder at
    // once. A reference from an earlier launch() dangles from then on, which is why the tests keep
    // each one in its own block.
    TestGame& launch() {
        g.reset();
        g = std::make_unique<TestGame>(realSizes(), &documents.path());
        g->start();
        return *g;
    }
};

// One game goes through each way of failing before the one that works, so each failed try must
// also leave the lock ready for the next.
TEST(ParentPanel, OnlyAPressHeldTwoSecondsOnTheLockOpensTheGateAndOnlyTheGateThePanel) {
    TestGame g(realSizes());
    g.start();
    settle(g);
    tapOn(g, "button_parents");
    g.wait(3000);
    EXPECT_FALSE(game::parentGate::isOpen(g.game)) << "a plain tap does nothing";
    holdParentsControl(g, panel::kHoldMs - 100);
    g.wait(3000);
    EXPECT_FALSE(game::parentGate::isOpen(g.game)) << "let go too soon";

    // Slid off the lock, the press no longer counts.
    auto box = shown(g, "button_parents")->contentBounds();
    g.rt.touch(platform::Phase::Began, box->centerX(), box->centerY());
    g.wait(500);
    // The finger stays down for 500 ms plus the full hold time, so only its distance from the lock
    // can explain why the gate stays shut.
    g.rt.touch(platform::Phase::Moved, box->centerX() + 200, box->centerY() + 200);
    g.wait(panel::kHoldMs);
    g.rt.touch(platform::Phase::Ended, box->centerX() + 200, box->centerY() + 200);
    EXPECT_FALSE(game::parentGate::isOpen(g.game)) << "slid off";

    holdParentsControl(g, panel::kHoldMs);
    EXPECT_TRUE(game::parentGate::isOpen(g.game));
    EXPECT_FALSE(panel::isOpen(g.game));
    // A wrong digit ends the attempt altogether; openPanel() below has to start again with a new
    // hold.
    tapOn(g, gateKey(g, wrongDigit(g)));
    EXPECT_FALSE(panel::isOpen(g.game)) << "turned away at the gate";
    EXPECT_EQ(shown(g, "button_parents")->xScale, 1) << "back to its size after the hold";

    openPanel(g);
    EXPECT_EQ(g.scene(), "scene_menu");
    tapOn(g, "parent_done");
    EXPECT_FALSE(panel::isOpen(g.game));
    openPanel(g);
    g.tap(60, 720);
    EXPECT_FALSE(panel::isOpen(g.game)) << "a tap beside the card closes it";
}

TEST(ParentPanel, ItShowsTheSettingsAndItsWordsAreText) {
    TestGame g(realSizes());
    g.start();
    openPanel(g);
    // Each of these must be a text object that is showing, so words painted into a picture or a
    // hidden text would not count.
    for (const char* words : {"Music", "Sound effects", "Advertising", "Break reminder", "Start again", "Done"}) {
        bool found = false;
        for (auto& o : named(g, "parent_panel")) {
            // The words sit at some depth inside the panel, so the whole tree is walked; found
            // keeps an earlier hit when later objects do not match.
            platform::forEachObject(o, [&](const platform::ObjectPtr& t) {
                auto* text = dynamic_cast<platform::Text*>(t.get());
                found = found || (text && text->isShown() && text->text == words);
            });
        }
        EXPECT_TRUE(found) << words;
    }
    // A choice counts as chosen when its second child shows, so this depends on the order in which
    // the panel builds a choice's children. A choice that is not on screen, or is not a group,
    // gives false.
    auto isChosen = [&](const std::string& key, const std::string& value) {
        auto choice = std::dynamic_pointer_cast<platform::Group>(shown(g, panel::choiceName(key, value)));
        return choice && choice->children()[1]->isShown();  // the green face
    };
    EXPECT_TRUE(isChosen("music", "on"));
    EXPECT_FALSE(isChosen("music", "off"));
    // "0" stands for no reminder and is the default.
    EXPECT_TRUE(isChosen("breakReminderMinutes", "0"));
    choose(g, "breakReminderMinutes", "30");
    EXPECT_TRUE(isChosen("breakReminderMinutes", "30"));
    EXPECT_FALSE(isChosen("breakReminderMinutes", "0"));
    for (const auto& o : named(g, "parent_panel")) {
        platform::forEachObject(o, [&](const platform::ObjectPtr& c) {
            // rfind from position 0 can match only at the start of the name, so this keeps the
            // groups whose names begin with "parent_" and passes over texts and pictures inside
            // them.
            if (c->name.rfind("parent_", 0) != 0 || c->kind() != platform::Kind::Group) return;
            auto b = c->contentBounds();
            // The smallest touch target accepted is 64 by 64 units.
            EXPECT_GE(b->xMax - b->xMin, 64) << c->name;
            EXPECT_GE(b->yMax - b->yMin, 64) << c->name;
        });
    }
}

TEST(ParentPanel, MusicAndSoundSwitchesTakeEffectAtOnceAndSurviveARestart) {
    Launches l;
    {
        // The block ends the use of this reference before the next launch destroys its game.
        TestGame& g = l.launch();
        openPanel(g);
        choose(g, "music", "off");
        EXPECT_TRUE(g.game.state.MUSIC_MUTED);
        // Music has a channel of its own, and its switch is checked apart from the effects. The
        // effects are sampled on channels 1, 12 and 30 in the course of the test.
        EXPECT_EQ(g.rt.audio().volume(game::SoundManager::kMusicChannel), 0);
        EXPECT_TRUE(musicToggleShowsOff(g)) << "the title's toggle follows";
        choose(g, "soundEffects", "off");
        EXPECT_EQ(g.game.state.SOUND_MUTED, true);
        EXPECT_EQ(g.rt.audio().volume(1), 0);
        EXPECT_EQ(g.rt.audio().volume(30), 0);
    }
    {
        TestGame& g = l.launch();
        // Nothing has been tapped in this second game, so the muted state, the volumes and the
        // toggle's picture can only come from the stored settings.
        EXPECT_TRUE(g.game.state.MUSIC_MUTED);
        EXPECT_EQ(g.rt.audio().volume(game::SoundManager::kMusicChannel), 0);
        EXPECT_TRUE(musicToggleShowsOff(g));
        EXPECT_EQ(g.game.state.SOUND_MUTED, true);
        EXPECT_EQ(g.rt.audio().volume(12), 0);
        openPanel(g);
        choose(g, "music", "on");
        choose(g, "soundEffects", "on");
        EXPECT_FALSE(g.game.state.MUSIC_MUTED);
        EXPECT_EQ(g.rt.audio().volume(game::SoundManager::kMusicChannel), 1);
        EXPECT_EQ(g.rt.audio().volume(12), 1);
        EXPECT_FALSE(musicToggleShowsOff(g));
    }
    // A third launch shows that switching back on is stored too, not just switching off.
    TestGame& g = l.launch();
    EXPECT_FALSE(g.game.state.MUSIC_MUTED);
    EXPECT_EQ(g.rt.audio().volume(1), 1);
}

TEST(ParentPanel, WithAdvertisingOffNothingIsAskedAndVideosGrantAtOnce) {
    Launches l;
    {
        // Switched off in a game of its own, so that the next one starts with advertising already
        // off and its whole ad record can be expected empty.
        TestGame& g = l.launch();
        openPanel(g);
        choose(g, "advertising", "off");
        EXPECT_FALSE(g.game.parents.advertising);
    }
    TestGame& g = l.launch();
    setSave(g, 100);
    g.game.changeScene("scene_modes");
    // Long enough for an advertisement card to come up if one had been asked for.
    g.wait(3000);
    EXPECT_FALSE(isShown(g, "ad_card"));
    tapOn(g, "button_video");
    // Each video is worth 200 coins: 100 + 200 = 300 here, and 300 + 200 = 500 from the shop
    // below. No waiting comes between the tap and the check.
    EXPECT_EQ(save(g)["credits"], 300) << "granted at once";
    EXPECT_EQ(textOf(g, "coin_counter"), "300");
    tapOn(g, "coins");
    tapOn(g, "shop_video");
    EXPECT_EQ(save(g)["credits"], 500);
    EXPECT_EQ(textOf(g, "shop_balance"), "500");
    EXPECT_EQ(textOf(g, "coin_counter"), "500");
    g.game.changeScene("scene_supermarket_modes");
    g.wait(3000);
    // Covers the time from launch through two mode screens and two granted videos.
    EXPECT_TRUE(g.rt.ads().takeCalls().empty()) << "not even the start-up load of the reward zone";
    EXPECT_FALSE(isShown(g, "ad_card"));
}

TEST(ParentPanel, AdvertisingSwitchedBackOnStartsTheServiceThere) {
    Launches l;
    {
        TestGame& g = l.launch();
        openPanel(g);
        choose(g, "advertising", "off");
    }
    // This game started with advertising off, so the service has not been started when the switch
    // is turned on.
    TestGame& g = l.launch();
    g.wait(1000);
    EXPECT_TRUE(g.rt.ads().takeCalls().empty());
    openPanel(g);
    choose(g, "advertising", "on");
    g.wait(1000);
    // The whole list is compared, so a second load or an extra request would fail as well as a
    // missing one.
    EXPECT_EQ(g.rt.ads().takeCalls(),
              (std::vector<std::string>{"load " + g.game.settings.AD_REWARD_VIDEO_ZONE, "show"}))
        << "started as at launch: the reward zone loads, and its report asks to show";
}

TEST(BreakReminder, ComesAfterItsMinutesOfPlayAndOnlyTheGateTakesItAway) {
    for (int minutes : {15, 30, 45}) {
        SCOPED_TRACE(minutes);
        // A new folder for each length, so the choice made in the round before is not read again.
        Launches l;
        {
            TestGame& g = l.launch();
            openPanel(g);
            choose(g, "breakReminderMinutes", std::to_string(minutes));
        }
        TestGame& g = l.launch();
        // Stops one second short of the limit, then goes exactly up to it. The choice was stored
        // by the previous game, so the count runs from this launch.
        g.wait(minutes * kMinute - 1000);
        EXPECT_FALSE(g.game.breakReminder.isShowing());
        g.wait(1000);
        ASSERT_TRUE(g.game.breakReminder.isShowing());
        EXPECT_TRUE(isShown(g, "break_words"));
        EXPECT_EQ(textOf(g, "break_words"), "Time for a break");
        // Nothing beneath can be played, and taps anywhere leave it up.
        closeAds(g);
        // If a tap got through to the title, the scene could change, and the check for scene_menu
        // below would catch it.
        for (auto [x, y] : {std::pair{640.0, 460.0}, {944.0, 68.0}, {52.0, 52.0}, {10.0, 10.0}}) g.tap(x, y);
        g.wait(5000);
        EXPECT_EQ(g.scene(), "scene_menu");
        EXPECT_TRUE(g.game.breakReminder.isShowing());
        tapOn(g, "break_grownups");
        tapOn(g, gateKey(g, wrongDigit(g)));
        EXPECT_TRUE(g.game.breakReminder.isShowing()) << "turned away at the gate";
        tapOn(g, "break_grownups");
        solveGate(g);
        EXPECT_FALSE(g.game.breakReminder.isShowing());
        EXPECT_FALSE(isShown(g, "break_screen"));
        tapOn(g, "button_play");
        EXPECT_EQ(g.scene(), "scene_modes") << "play goes on";
        // The next stretch counts from the moment the gate was solved, not from launch. The last
        // wait is 1100 ms rather than 1000, which leaves 100 ms of slack.
        g.wait(minutes * kMinute - 1000);
        EXPECT_FALSE(g.game.breakReminder.isShowing());
        g.wait(1100);
        EXPECT_TRUE(g.game.breakReminder.isShowing()) << "and the next break comes after as long again";
    }
}

TEST(BreakReminder, ChosenLateItCountsFromTheChoiceAndOffStopsIt) {
    TestGame g(realSizes());
    g.start();
    // At 20 minutes, a 30-minute reminder counted from launch still has 10 to go, so it stays due
    // at 30. A 15-minute one would already be past, so it counts from the choice and falls due at
    // about 35.
    g.wait(20 * kMinute);
    openPanel(g);
    choose(g, "breakReminderMinutes", "30");
    EXPECT_NEAR(g.game.breakReminder.dueAt(), 30 * kMinute, 1) << "30 minutes from launch";
    choose(g, "breakReminderMinutes", "15");
    EXPECT_NEAR(g.game.breakReminder.dueAt(), g.rt.tweens.now() + 15 * kMinute, 1) << "passed: from now";
    choose(g, "breakReminderMinutes", "0");
    // Waits well past both due times set above, so a reminder left over from either choice would
    // show.
    g.wait(60 * kMinute);
    EXPECT_FALSE(g.game.breakReminder.isShowing());
}

TEST(ParentPanel, StartAgainResetsTheProgressOnlyAfterItsConfirmation) {
    TestGame g(realSizes());
    g.start();
    // Coins and one changed entry are both set, so that a Cancel which reset only part of the
    // record would be noticed.
    setSave(g, 1500, {{"drug", false}});
    openPanel(g);
    tapOn(g, "parent_start_again");
    ASSERT_TRUE(g.rt.alerts.current());
    EXPECT_EQ(g.rt.alerts.current()->title, "Start again?");
    EXPECT_EQ(save(g)["credits"], 1500) << "asked first";
    g.rt.alerts.press("Cancel");
    EXPECT_EQ(save(g)["credits"], 1500);
    EXPECT_EQ(save(g)["drug"], false);
    tapOn(g, "parent_start_again");
    g.rt.alerts.press("Start again");
    // The whole record must equal a new one, not just the coin balance.
    EXPECT_EQ(save(g), game::FileParsing::freshRecord());
    ASSERT_TRUE(g.rt.alerts.current());
    EXPECT_EQ(g.rt.alerts.current()->title, "Started again");
}

TEST(ParentSettingsFile, ItsOwnFileTheSaveKeepsItsFormat) {
    Launches l;
    TestGame& g = l.launch();
    setSave(g, 70);
    // Compared as a whole afterwards: a settings key added to the save would fail the test just as
    // a changed balance would.
    auto before = save(g);
    openPanel(g);
    choose(g, "advertising", "off");
    choose(g, "breakReminderMinutes", "45");
    EXPECT_EQ(save(g), before);
    // Read while the game is still running, so the file has to be written at the choice and not on
    // exit. It holds the untouched settings too, at their defaults.
    std::ifstream in(l.documents.path() / game::parentSettings::kFile);
    auto stored = nlohmann::json::parse(in);
    EXPECT_EQ(stored, nlohmann::json::parse(
                          R"({"music":true,"soundEffects":true,"advertising":false,"voices":true,"breakReminderMinutes":45})"));
}

TEST(ParentSettingsFile, MissingOrDamagedGivesTheDefaultsAndTheDamagedFileIsKeptAside) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file
        game::ParentSettings expected;
        bool keptAside;
    };
    game::ParentSettings defaults;
    // Values are judged one by one: music is a proper false and is kept, while the text "yes" and
    // the 20 minutes, which is not one of the choices, fall back to their defaults. The file
    // parses as an object, so it is not set aside.
    game::ParentSettings musicOff;
    musicOff.music = false;
    const Case cases[] = {
        {"missing", nullptr, defaults, false},
        {"not JSON", "{\"music\": fal", defaults, true},
        {"not an object", "[1, 2]", defaults, true},
        {"a wrong kind of value", R"({"music": false, "soundEffects": "yes", "breakReminderMinutes": 20})", musicOff,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Launches l;
        // The stream is a temporary, so it is closed and its content written by the end of this
        // statement, before the launch that reads it.
        if (c.content) std::ofstream(l.documents.path() / game::parentSettings::kFile) << c.content;
        // Only the launch is captured, since that is when a damaged file is reported.
        testing::internal::CaptureStderr();
        TestGame& g = l.launch();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(g.game.parents, c.expected);
        bool aside = std::filesystem::exists(l.documents.path() / "parentSettings.json.damaged");
        EXPECT_EQ(aside, c.keptAside);
        if (c.keptAside) {
            EXPECT_NE(err.find("parentSettings.json"), std::string::npos) << err;
            EXPECT_NE(err.find("kept it as parentSettings.json.damaged"), std::string::npos) << err;
        }
        // parse() throws on broken JSON, so this also shows that the new file is whole after the
        // damaged one was moved away.
        openPanel(g);
        choose(g, "music", "off");
        std::ifstream in(l.documents.path() / game::parentSettings::kFile);
        EXPECT_EQ(nlohmann::json::parse(in)["music"], false) << "written afresh at the next choice";
    }
}

TEST(ParentPanel, ABackRequestClosesItAsDoneDoes) {
    TestGame g(realSizes());
    g.start();
    openPanel(g);
    // Counting starts once the panel is open, so the clicks of opening it are left out and the one
    // counted belongs to the back request.
    EventCounter clicks(g.rt.bus, "button_sound");
    g.rt.back();
    EXPECT_FALSE(panel::isOpen(g.game));
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(g.scene(), "scene_menu");
    // The gate on its way to the panel closes first and opens nothing.
    holdParentsControl(g, panel::kHoldMs);
    g.rt.back();
    EXPECT_FALSE(game::parentGate::isOpen(g.game));
    EXPECT_FALSE(panel::isOpen(g.game));
}

TEST(BreakReminder, ABackRequestLeavesTheBreakAndTheScreenBeneathAsTheyAre) {
    TestGame g(realSizes());
    g.start();
    openPanel(g);
    choose(g, "breakReminderMinutes", "15");
    tapOn(g, "parent_done");
    // Leaves the title first, because a back request here would go home; staying on scene_modes
    // shows that the break kept it from the screen below.
    tapOn(g, "button_play");
    g.wait(15 * kMinute);
    closeAds(g);
    ASSERT_TRUE(g.game.breakReminder.isShowing());
    for (int i = 0; i < 3; ++i) g.rt.back();
    EXPECT_TRUE(g.game.breakReminder.isShowing()) << "only the gate ends the break";
    EXPECT_EQ(g.scene(), "scene_modes") << "nor did the back request go home beneath it";
    tapOn(g, "break_grownups");
    // With the gate on top, a back request closes the gate alone and the break stays up, so the
    // grown-ups' button has to be tapped again.
    g.rt.back();
    EXPECT_FALSE(game::parentGate::isOpen(g.game)) << "the gate over the break closes";
    EXPECT_TRUE(g.game.breakReminder.isShowing());
    tapOn(g, "break_grownups");
    solveGate(g);
    EXPECT_FALSE(g.game.breakReminder.isShowing());
    g.rt.back();
    EXPECT_EQ(g.scene(), "scene_menu") << "back requests work as before once the break is over";
}

}  // namespace

