// The game speaks what a child cannot read: every alert's message as the
// alert opens, the grown-ups' gate's title and a greeting on the title
// screen, on the effects channels; with voices switched off it says nothing.
#include "flow_support.h"

#include "gatheredItem.h"

namespace {

using namespace flows;

// Used both to recognise a voice file by the start of its path and to cut that part off, so the
// tests compare bare names such as greeting.mp3.
constexpr const char* kVoiceFolder = "assets/sound/voice/";

// The voice files played on the effects channels since the last look.
std::vector<std::string> spoken(TestGame& g) {
    std::vector<std::string> out;
    // takeRecords hands over the log and empties it. That is why some tests call spoken and ignore
    // the result: it throws away what was said before the step they are about.
    for (const auto& r : g.rt.audio().takeRecords())
        if (r.kind == platform::AudioRecord::Kind::Play && r.path.rfind(kVoiceFolder, 0) == 0) {
            EXPECT_GE(r.channel, game::SoundManager::kFirstEffectChannel) << r.path;
            EXPECT_LE(r.channel, game::SoundManager::kLastEffectChannel) << r.path;
            out.push_back(r.path.substr(std::string(kVoiceFolder).size()));
        }
    return out;
}

// The coins are written after the start and before play is tapped, so the modes screen opens with
// the balance the case needs.
void toModes(TestGame& g, long long coins = 0) {
    g.start();
    settle(g);
    setSave(g, coins);
    tap(g, "button_play");
    settle(g);
}

// The 1500 coins pay for unlocking the drug store, whose aisles can be entered only after that.
void toAisles(TestGame& g) {
    toModes(g, 1500);
    unlockWithCoins(g, "drug");
    tap(g, "drug");
    settle(g);
}

// One alert and the way to it. The function open gets a game that has not been started and must
// leave it with the alert showing; voice is the file name without its folder.
struct AlertCase {
    const char* name;
    std::function<void(TestGame&)> open;
    const char* title;
    const char* message;
    const char* voice;
    bool simulator = false;
};

std::vector<AlertCase> alertCases() {
    return {
        {"not_enough_coins",
         [](TestGame& g) {
             toModes(g);
             tap(g, "drug");
             tap(g, "unlock_drug");
         },
         "Not enough coins", "You don't have enough coins.  Get some from the shop!", "not_enough_coins.mp3"},
        {"unlocked",
         [](TestGame& g) {
             toModes(g, 1500);
             tap(g, "drug");
             tap(g, "unlock_drug");
         },
         "Unlocked", "Game Unlocked!", "unlocked.mp3"},
        {"go_shopping",
         [](TestGame& g) {
             toAisles(g);
             tap(g, "cashier");
         },
         "Go Shopping!", "Get some items before you check out at the register!", "go_shopping.mp3"},
        {"full_aisle",
         [](TestGame& g) {
             toAisles(g);
             // Five items put straight into the toys list make that aisle full, so tapping it
             // brings the alert. The next case gets the same words by really shopping for five.
             auto& aisle = (*g.game.state.GATHERED_ITEMS)["toys"];
             for (int i = 1; i <= 5; ++i) aisle.push_back(game::makeGatheredItem("toy" + std::to_string(i), ""));
             tap(g, "toys");
         },
         "Complete", "You shopped for all the items you can here, go to another aisle or check out at the cashier!",
         "aisle_complete.mp3"},
        {"aisle_done",
         [](TestGame& g) {
             toAisles(g);
             tap(g, "pharmacy");
             g.wait(3000);
             auto products = productsWithinReach(g);
             // A failed ASSERT only leaves this lambda, not the test; the title check that follows
             // open then fails as well.
             ASSERT_GE(products.size(), 5u);
             for (size_t i = 0; i < 5; ++i) intoTheCart(g, products[i]);
         },
         "Complete", "You shopped for all the items you can here, go to another aisle or check out at the cashier!",
         "aisle_complete.mp3"},
        {"paid",
         [](TestGame& g) {
             toModes(g);
             g.game.changeScene("scene_payment");
             swipeTheCard(g);
         },
         "Congratulations", "You've received 100 coins for completing this game mode!", "coins_100.mp3"},
        {"fuelled",
         [](TestGame& g) {
             toModes(g, 1000);
             unlockWithCoins(g, "gas");
             tap(g, "gas");
             g.wait(500);
             auto at = middleOf(shown(g, "card"));
             drag(g, at, Point{300, at.y});
             g.wait(900);
             for (const char* key : {"key_1", "key_2", "key_3", "key_4", "key_enter"}) tap(g, key);
             g.wait(500);
             tap(g, "grade3");
             drag(g, shown(g, "nozzle"), shown(g, "car"));
             g.wait(5500);
             drag(g, shown(g, "nozzle"), shown(g, "pump"));
             // Looks for the alert frame by frame for at most 300 frames, about five seconds, and
             // stops at once when it opens, so a late alert does not hang the test.
             for (int i = 0; i < 300 && !g.rt.alerts.current(); ++i) g.wait(platform::kFrameMs);
         },
         "Congratulations", "You've received 50 coins for completing this game mode!", "coins_50.mp3"},
        {"simulator",
         [](TestGame& g) {
             toModes(g);
             tap(g, "button_video");
         },
         "Simulator", "Ads not available on sim, awarding rewarded video prize", "simulator_prize.mp3", true},
    };
}

class EveryAlert : public ::testing::TestWithParam<AlertCase> {};

TEST_P(EveryAlert, SpeaksItsMessageAsItOpens) {
    const auto& c = GetParam();
    TestGame g(realSizes(c.simulator));
    c.open(g);
    // This has to be an ASSERT, because the next line reads through the current alert.
    ASSERT_EQ(alertTitle(g), c.title);
    EXPECT_EQ(g.rt.alerts.current()->message, c.message) << "the words stay as they are";
    auto said = spoken(g);
    ASSERT_FALSE(said.empty()) << "nothing was said";
    // The game may have spoken earlier on the way here, the greeting for one, so only the last
    // line is compared.
    EXPECT_EQ(said.back(), c.voice);
}

TEST_P(EveryAlert, SaysNothingWithVoicesOff) {
    const auto& c = GetParam();
    TestGame g(realSizes(c.simulator));
    // Switched off before open starts the game, so the greeting has to stay silent as well and the
    // whole log must be empty.
    g.game.settings.VOICES = false;
    c.open(g);
    ASSERT_EQ(alertTitle(g), c.title);
    EXPECT_TRUE(spoken(g).empty());
}

INSTANTIATE_TEST_SUITE_P(Alerts, EveryAlert, ::testing::ValuesIn(alertCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Voices, TheTitleGreetsOnceALaunch) {
    TestGame g(realSizes());
    g.start();
    g.wait(100);
    // This look also empties the log, so anything found at the end was spoken after the launch
    // greeting.
    EXPECT_EQ(spoken(g), std::vector<std::string>{"greeting.mp3"});
    settle(g);
    tap(g, "button_play");
    settle(g);
    tap(g, "button_home");
    ASSERT_TRUE(reaches(g, "scene_menu"));
    settle(g);
    EXPECT_TRUE(spoken(g).empty()) << "once is enough";
}

TEST(Voices, TheGrownUpsGateSaysWhoItIsForButNeverItsNumbers) {
    TestGame g(realSizes());
    g.start();
    settle(g);
    spoken(g);
    tap(g, "button_moregames");
    ASSERT_TRUE(isShown(g, "parent_gate"));
    // Comparing the whole list, not just looking for the file, is what rules out a second line
    // that reads the numbers aloud.
    EXPECT_EQ(spoken(g), std::vector<std::string>{"for_grown_ups.mp3"});
}

TEST(Voices, ThePanelsSwitchSilencesThemForGood) {
    // Declared outside the block so that the folder outlasts the first game, and the second one
    // starts from the settings it saved.
    testing_support::TempDir documents;
    {
        TestGame g(realSizes(), &documents.path());
        g.start();
        auto settings = g.game.parents;
        settings.voices = false;
        g.game.changeParentSettings(settings);
        spoken(g);
        tap(g, "button_moregames");
        EXPECT_TRUE(spoken(g).empty());
    }
    TestGame g(realSizes(), &documents.path());
    // The front case starts the game itself and ends on the alert about missing coins, so one
    // empty log covers both the greeting and an alert.
    alertCases().front().open(g);
    ASSERT_EQ(alertTitle(g), "Not enough coins");
    EXPECT_TRUE(spoken(g).empty()) << "the next launch too, greeting included";
}

TEST(Voices, TheBreakScreenSaysItIsTimeForABreak) {
    TestGame g(realSizes());
    g.start();
    settle(g);
    auto settings = g.game.parents;
    settings.breakReminderMinutes = 15;
    g.game.changeParentSettings(settings);
    spoken(g);
    // The reminder is set to 15 minutes, which is 900000 ms; the extra second carries the clock
    // past that point.
    g.wait(15 * 60 * 1000 + 1000);
    ASSERT_TRUE(isShown(g, "break_screen"));
    EXPECT_EQ(spoken(g), std::vector<std::string>{"break_time.mp3"});
}

TEST(Voices, ANewLineCutsTheOneStillSpeaking) {
    TestGame g(realSizes());
    g.start();
    g.wait(100);  // the greeting speaks for seconds
    auto& audio = g.rt.audio();
    // Drops the record of the greeting's own start, so the one play counted below can only be the
    // gate's line.
    audio.takeRecords();
    tap(g, "button_moregames");
    int stops = 0, plays = 0;
    for (const auto& r : audio.takeRecords()) {
        if (r.kind == platform::AudioRecord::Kind::Stop) ++stops;
        if (r.kind == platform::AudioRecord::Kind::Play && r.path.rfind(kVoiceFolder, 0) == 0) ++plays;
    }
    EXPECT_EQ(plays, 1);
    EXPECT_GE(stops, 1) << "the greeting stopped first";
}

TEST(Voices, MutedEffectsMuteTheVoiceToo) {
    TestGame g(realSizes());
    g.start();
    g.rt.bus.dispatch("button_sound", platform::Fields().set("toggle", "off"));
    g.wait(100);
    auto& audio = g.rt.audio();
    audio.takeRecords();
    tap(g, "button_moregames");
    int plays = 0;
    for (const auto& r : audio.takeRecords()) {
        if (r.kind != platform::AudioRecord::Kind::Play || r.path.rfind(kVoiceFolder, 0) != 0) continue;
        ++plays;
        // Muting does not prevent the play, which is still recorded; it shows in the channel's
        // volume being 0.
        EXPECT_EQ(audio.volume(r.channel), 0) << r.path;
    }
    // Without this count the test would pass even if no voice had been played and the volume was
    // never looked at.
    EXPECT_EQ(plays, 1);
}

}  // namespace
