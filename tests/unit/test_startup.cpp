/*
 * Runs the whole game in a test harness and watches what a launch, a change of screen, a suspend
 * or a late delivery of files does to it. A test prepares the documents or resources folder,
 * builds a TestGame on it and calls start; whatever is on disk by then is what the launch finds.
 * After that it drives the game with scene changes, bus events, lifecycle events and stepped time.
 * Results are read from the game state, the save, the stage, the audio records and standard error.
 */
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

using testing_support::TempDir;
using testing_support::TestGame;
using testing_support::TestGameOptions;

namespace {

TEST(StartUp, FirstLaunchWritesFreshSaveAndOpensTheTitle) {
    TestGame g;
    g.start();
    EXPECT_EQ(g.scene(), "scene_menu");
    // Nothing came before the title on a first launch, yet the previous name is already filled in
    // with the title's own.
    EXPECT_EQ(g.game.state._previousScene, "scene_menu");
    auto record = g.game.fileParsing.getStoreData();
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, game::FileParsing::freshRecord());
    EXPECT_TRUE(g.rt.device.statusBarHidden);
    EXPECT_FALSE(g.game.state.MUSIC_MUTED);
}

TEST(StartUp, LaterLaunchKeepsProgressButTheSimulatorStartsFresh) {
    TempDir docs;
    {
        // The block ends this game before the next one opens the same folder, so what is read
        // later came from disk.
        TestGame first({}, &docs.path());
        first.start();
        auto record = first.game.fileParsing.getUserData();
        record["credits"] = 700;
        record["gas"] = false;
        first.game.fileParsing.saveShopData(record);
    }
    {
        TestGame device({}, &docs.path());
        device.start();
        EXPECT_EQ(device.game.fileParsing.getUserData()["credits"], 700);
    }
    TestGameOptions sim;
    // Goes last because this launch replaces the save: the 700 credits become 0 and the closed
    // mode is open again.
    sim.simulator = true;
    TestGame simulator(sim, &docs.path());
    simulator.start();
    EXPECT_EQ(simulator.game.fileParsing.getUserData()["credits"], 0);
    EXPECT_EQ(simulator.game.fileParsing.getUserData()["gas"], true);
}

// A kill between writing the temporary file and the rename leaves it behind;
// the next launch tidies it and keeps the real save as it was.
TEST(StartUp, AStaleTemporaryFileOfTheSaveIsTidiedAndTheSaveKept) {
    TempDir docs;
    const auto save = docs.path() / game::FileParsing::kSaveFile;
    const auto temp = docs.path() / (std::string(game::FileParsing::kSaveFile) + ".tmp");
    std::ofstream(save) << R"({"credits": 900, "drug": false})";
    // Cut off in the middle of a key, as an interrupted write would leave it. Its 1100 differs
    // from the 900 in the real save, so the credits show which file was used.
    std::ofstream(temp) << R"({"credits": 1100, "dr)";
    std::ofstream(docs.path() / "other.tmp") << "not ours";
    TestGame g({}, &docs.path());
    // The tidying happens during start, so the capture has to begin before it.
    testing::internal::CaptureStderr();
    g.start();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(std::filesystem::exists(temp));
    EXPECT_TRUE(std::filesystem::exists(docs.path() / "other.tmp")) << "only the save's own temporary file goes";
    EXPECT_EQ(g.game.fileParsing.getUserData()["credits"], 900);
    EXPECT_NE(log.find("userShopData.json: removed the temporary file"), std::string::npos) << log;
}

// Where nothing can be written (a folder stands where the temporary file
// goes, which stops even an administrator), the grown-ups are told once a
// launch, in the game, and standard error says why at every failed write.
TEST(StartUp, ProgressThatCannotBeSavedIsToldOnceALaunch) {
    for (bool saveExists : {false, true}) {
        SCOPED_TRACE(saveExists ? "an old save that can no longer be replaced" : "no save yet");
        TempDir docs;
        if (saveExists) std::ofstream(docs.path() / game::FileParsing::kSaveFile) << R"({"credits": 400})";
        // A folder cannot be opened for writing as a file, and the one inside it keeps it from
        // being empty, which a plain remove would need.
        std::filesystem::create_directories(docs.path() / (std::string(game::FileParsing::kSaveFile) + ".tmp") / "x");
        TestGame g({}, &docs.path());
        testing::internal::CaptureStderr();
        g.start();
        auto& store = g.game.fileParsing;
        auto record = store.getUserData();
        record["credits"] = 600;
        EXPECT_FALSE(store.saveShopData(record));
        // An assertion that ends the test, because the next line reads through the pointer.
        ASSERT_NE(g.rt.alerts.current(), nullptr);
        EXPECT_EQ(g.rt.alerts.current()->title, "Cannot Save");
        // Still one alert, even if start had already failed to write before the explicit save did.
        EXPECT_EQ(g.rt.alerts.count(), 1u);
        EXPECT_TRUE(g.rt.alerts.press("Okay"));
        // The write is tried and fails again, but with the first alert dismissed the count stays
        // at 0: it is the telling that happens once, not the trying.
        EXPECT_FALSE(store.saveShopData(record));
        EXPECT_EQ(g.rt.alerts.count(), 0u) << "once a launch";
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("progress cannot be saved on this device: cannot create userShopData.json.tmp: Is a directory"),
                  std::string::npos)
            << log;
    }
}

TEST(StartUp, MusicIsAudibleAfterARelaunchEvenIfMutedBefore) {
    TestGame g;
    g.start();
    // Set on the running game's state alone; the second game has a state of its own that starts
    // unmuted.
    g.game.state.MUSIC_MUTED = true;
    TestGame again;
    again.start();
    EXPECT_FALSE(again.game.state.MUSIC_MUTED);
}

TEST(ChangeScene, TracksCurrentAndPreviousScene) {
    TestGame g;
    g.start();
    g.game.changeScene("scene_modes");
    EXPECT_EQ(g.game.state._previousScene, "scene_menu");
    EXPECT_EQ(g.game.state._currentScene, "scene_modes");
}

// A screen whose create goes on to another screen at once.
class PassThrough : public platform::Scene {
public:
    explicit PassThrough(game::Game& g) : game_(g) {}
    // Runs inside the changeScene call that is creating this screen, so one change is nested in
    // the other.
    void create(const platform::Fields&) override { game_.changeScene("scene_gas"); }

private:
    game::Game& game_;
};

TEST(ChangeScene, AScreenThatMovesOnFromItsCreateLeavesTheRightNames) {
    TestGame g;
    g.start();
    g.rt.composer.registerScene("scene_pass", [&] { return std::make_unique<PassThrough>(g.game); });
    g.game.changeScene("scene_pass");
    // The outer call finishes last. If it noted its names only after create returned, it would put
    // scene_pass back over scene_gas.
    EXPECT_EQ(g.game.state._currentScene, "scene_gas");
    EXPECT_EQ(g.game.state._previousScene, "scene_pass");
    EXPECT_EQ(g.rt.composer.currentName(), "scene_gas");
}

TEST(ChangeScene, UnknownNameKeepsTheCurrentScreen) {
    TestGame g;
    g.start();
    auto* before = g.rt.composer.current();
    testing::internal::CaptureStderr();
    g.game.changeScene("scene_nowhere");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("scene_nowhere"), std::string::npos);
    // Comparing pointers shows that the screen is the same object, not a title that was torn down
    // and built again.
    EXPECT_EQ(g.rt.composer.current(), before);
    EXPECT_EQ(g.scene(), "scene_menu");
    EXPECT_EQ(g.game.state._previousScene, "scene_menu");
}

TEST(ChangeScene, LeavingAScreenLeavesNothingOfItBehind) {
    TestGame g;
    g.start();
    // Pairs each screen with the tag it binds its handlers and tweens under. A screen added to the
    // walk below needs an entry here, since at() throws for an unknown name.
    const std::map<std::string, std::string> tags = {
        {"scene_menu", "mainmenu"}, {"scene_modes", "modes"}, {"scene_gas", "gassss"}, {"scene_drug_modes", "drugmodes"}};
    // Starting from the title, this walk leaves all four screens at least once and comes back to
    // two of them, so leftovers from an earlier visit would show too.
    for (const char* next : {"scene_modes", "scene_gas", "scene_drug_modes", "scene_menu", "scene_modes"}) {
        SCOPED_TRACE(next);
        std::string oldTag = tags.at(g.scene());
        // Guards the zero checks below: with a misspelt tag they would pass without proving
        // anything.
        ASSERT_GT(g.game.eventManager.countTag(oldTag), 0u) << "the screen bound its handlers under its tag";
        // A weak pointer, so the test does not itself keep the old view alive.
        std::weak_ptr<platform::Group> oldView = g.rt.composer.current()->view;
        g.game.changeScene(next);
        // Lets the game run on a little, so work put off during the change can finish before the
        // leftovers are counted.
        g.wait(50);
        EXPECT_EQ(g.game.eventManager.countTag(oldTag), 0u);
        EXPECT_EQ(g.rt.tweens.countTag(oldTag), 0u);
        EXPECT_TRUE(oldView.expired()) << "no display object of the old screen is reachable";
        EXPECT_EQ(g.rt.stage.root()->numChildren(), 1u);
    }
}

TEST(ChangeScene, AHandlerThatChangesTheScreenWhileItRunsIsSafe) {
    TestGame g;
    g.start();
    g.game.changeScene("scene_modes");
    // The home button's handler leaves the screen whose handler is running.
    for (int i = 0; i < 3; ++i) {
        // The first round leaves scene_modes and the later two leave scene_gas. Each time the
        // change removes the very handler that is still running, which must not break the
        // dispatch.
        g.rt.bus.dispatch("home_hit");
        EXPECT_EQ(g.scene(), "scene_menu");
        g.game.changeScene("scene_gas");
    }
}

TEST(Lifecycle, ResumeHidesTheBusyIndicatorAndNothingElse) {
    TestGame g;
    g.start();
    // Set by hand, so the checks can tell which lifecycle event clears it: suspend must not,
    // resume must.
    g.rt.device.busyIndicatorShown = true;
    g.rt.lifecycle("applicationSuspend");
    EXPECT_TRUE(g.rt.device.busyIndicatorShown);
    g.rt.lifecycle("applicationResume");
    EXPECT_FALSE(g.rt.device.busyIndicatorShown);
    EXPECT_EQ(g.scene(), "scene_menu");
}

}  // namespace

namespace {

// The window minimised on the title screen: the tune pauses where it is, the
// bobbing logo stops, and both go on from there when it returns.
TEST(Lifecycle, SuspendPausesTheMusicAndHoldsTheGameClock) {
    TestGame g;
    g.start();
    // Gives the tune time to start and the logo time to move before everything is frozen.
    g.wait(300);
    auto& audio = g.rt.audio();
    constexpr int kMusic = game::SoundManager::kMusicChannel;
    ASSERT_TRUE(audio.isBusy(kMusic)) << "the title's tune plays";
    platform::ObjectPtr logo;
    platform::forEachObject(g.rt.stage.root(), [&](const platform::ObjectPtr& o) {
        if (o->name == "logo") logo = o;
    });
    ASSERT_TRUE(logo);

    g.rt.lifecycle("applicationSuspend");
    // Both are read after the suspend, so they are the values that have to hold through the long
    // wait.
    double heldAt = g.rt.clock.now(), logoY = logo->y;
    EXPECT_TRUE(audio.isPaused());
    g.wait(5000);
    EXPECT_EQ(g.rt.clock.now(), heldAt);
    EXPECT_EQ(logo->y, logoY);
    EXPECT_TRUE(audio.isBusy(kMusic)) << "paused, not stopped";

    g.rt.lifecycle("applicationResume");
    EXPECT_FALSE(audio.isPaused());
    EXPECT_TRUE(audio.isBusy(kMusic));
    g.wait(200);
    // The clock goes on from where it stopped: the 5000 waited while suspended are not added, only
    // the 200 since.
    EXPECT_DOUBLE_EQ(g.rt.clock.now(), heldAt + 200);
    EXPECT_NE(logo->y, logoY);
    EXPECT_EQ(g.scene(), "scene_menu");
}

// Content in parts, as a page fetches it: the pictures and the title's own
// sounds first, the other sounds later. Played early, only what is there is
// heard; nothing is said missing that is only late; once the rest is in and
// the runtime says so, every sound plays.
TEST(StartUp, SoundsThatArriveLaterAreLoadedThenAndNeverCalledMissing) {
    namespace fs = std::filesystem;
    const fs::path real = PLAYSHOP_RESOURCES_DIR;
    TempDir resources;
    auto link = [&](const std::string& name) {
        // A link cannot be made in a folder that does not exist, so the parents come first.
        fs::create_directories((resources.path() / name).parent_path());
        fs::create_symlink(real / name, resources.path() / name);
    };
    // The folders are linked whole, but sounds are linked one by one, so assets/sound is a real
    // folder here and can be filled later.
    for (const char* folder : {"assetData", "assets/fonts", "assets/images"}) link(folder);
    const std::set<std::string> title = {"assets/sound/ambience_store.mp3", "assets/sound/button.mp3",
                                         "assets/sound/voice/greeting.mp3", "assets/sound/voice/lines.json"};
    for (const auto& name : title) link(name);

    TestGameOptions options;
    options.resources = resources.path();
    TestGame g(options);
    // Set before start, so that sounds absent during loading count as late and are not reported as
    // missing.
    g.rt.files.setMoreResourcesComing(true);
    // Taking the records also empties them, so each call gives just the files played since the
    // last one: the title's tune is in the first set and not in the second. Being a set, it
    // ignores repeats and order.
    auto played = [&] {
        std::set<std::string> files;
        for (const auto& r : g.rt.audio().takeRecords())
            if (r.kind == platform::AudioRecord::Kind::Play) files.insert(r.path);
        return files;
    };
    testing::internal::CaptureStderr();
    g.start();
    g.wait(100);
    g.rt.bus.dispatch("beep_sound");
    g.rt.bus.dispatch("gas_music");
    std::string early = testing::internal::GetCapturedStderr();
    EXPECT_EQ(early.find("missing"), std::string::npos) << early;
    // The greeting plays on its own at the title. The beep and the gas music are absent because
    // their files are not linked yet.
    EXPECT_EQ(played(), (std::set<std::string>{"assets/sound/ambience_store.mp3", "assets/sound/voice/greeting.mp3"}));

    for (const auto& entry : fs::recursive_directory_iterator(real / "assets/sound")) {
        std::string name = fs::relative(entry.path(), real).string();
        // Skips the title's sounds, since making a link that already exists would throw.
        if (entry.is_regular_file() && !title.count(name)) link(name);
    }
    testing::internal::CaptureStderr();
    g.rt.resourcesArrived();
    // The beep is asked for again because its early request was dropped. The gas music is not, so
    // its place in the set below comes from the request made before arrival.
    g.rt.bus.dispatch("beep_sound");
    // The alert's message is matched with a voice line, which is how unlocked.mp3 comes to be
    // played.
    g.rt.bus.dispatch("alertShown", platform::Fields().set("message", "Game Unlocked!"));
    std::string later = testing::internal::GetCapturedStderr();
    EXPECT_EQ(later, "");
    EXPECT_EQ(played(), (std::set<std::string>{"assets/sound/bg_gaspump.mp3", "assets/sound/beep.mp3",
                                               "assets/sound/voice/unlocked.mp3"}))
        << "the music asked for early starts once it is in";
    EXPECT_FALSE(g.rt.files.isLate("assets/sound/beep.mp3"));
}

}  // namespace
