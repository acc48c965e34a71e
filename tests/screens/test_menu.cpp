/*
 * Plays the title screen in a complete simulated game and checks what shows, moves and sounds
 * there. A test builds its own TestGame and calls start, which lands on the title, then advances
 * the clock with wait or taps objects by name and reads back positions, event counts, opened
 * addresses or the scene. Waits add up from the moment the screen appears, so changing one shifts
 * the later samples in that test. An EventCounter sees only what is sent after it is made, so it
 * has to exist before the action it measures.
 */
#include "menu_screens.h"

#include "utility/pulse.h"

namespace {

using namespace menu_screens;

// Which of the shopkeeper's three frames shows; 0 for none, -1 for several.
int frameShowing(TestGame& g) {
    // A second visible frame turns the result to -1, and since -1 also counts as true a third
    // keeps it there: frames 1 and 3 together give 1, then -1.
    int showing = 0;
    for (int n = 1; n <= 3; ++n)
        if (isShown(g, "girl" + std::to_string(n))) showing = showing ? -1 : n;
    return showing;
}

TEST(TitleScreen, EnteringEndsTheTripInProgress) {
    TestGame g(realSizes());
    g.start();
    g.game.changeScene("scene_modes");
    // Planted in mode select, after the title has been left, so that finding both values empty
    // later is down to the change back to the title.
    g.game.state.GATHERED_ITEMS = game::Basket{{"toys", {std::make_shared<platform::Fields>()}}};
    g.game.state.CUSTOMER = 2;
    g.game.changeScene("scene_menu");
    EXPECT_FALSE(g.game.state.GATHERED_ITEMS);
    EXPECT_FALSE(g.game.state.CUSTOMER);
}

TEST(TitleScreen, TheShopkeeperBlinksOneFrameAtATimeInItsSequence) {
    TestGame g(realSizes());
    g.start();
    // Sampled in the middle of each 200 ms step, over two cycles.
    const std::vector<int> expected = {1, 2, 3, 2, 1, 1, 1, 2, 3, 2, 1, 1};
    // Samples fall at 100, 300, 500 ms and so on up to 2300 ms. A cycle is six steps, or 1200 ms,
    // so the seventh sample at 1300 ms has to match the first. The initial 100 ms keeps each
    // reading well clear of a frame change.
    std::vector<int> seen;
    g.wait(100);
    for (size_t i = 0; i < expected.size(); ++i) {
        seen.push_back(frameShowing(g));
        g.wait(200);
    }
    EXPECT_EQ(seen, expected);
}

TEST(TitleScreen, TheLogoBobsDownAndBackFromItsLayoutPlace) {
    TestGame g(realSizes());
    g.start();
    auto logo = shown(g, "logo");
    // The resting height is a fraction of the game's height, while the 30 units of travel are
    // absolute. Down takes 1000 ms and back up 1500 ms, which makes 2500 ms for the round trip.
    const double rest = 0.22916666666666666 * game::H;
    EXPECT_NEAR(logo->y, rest, 0.01);
    g.wait(500);
    EXPECT_NEAR(logo->y, rest + 15, 1);
    g.wait(500);
    EXPECT_NEAR(logo->y, rest + 30, 0.6) << "lowest after a second";
    g.wait(1500);
    EXPECT_NEAR(logo->y, rest, 0.6) << "back up after another second and a half";
    g.wait(5000);
    EXPECT_GE(logo->y, rest - 0.01) << "never above its place, however long it runs";
    EXPECT_LE(logo->y, rest + 30.01);
}

TEST(TitleScreen, ComingBackStartsEverythingAfreshWithOneDemoButton) {
    TestGame g(realSizes());
    g.start();
    // Leaves the title part-way through the logo's movement, so the later checks show that a
    // return starts from rest and not from where things stopped.
    g.wait(1700);
    g.game.changeScene("scene_modes");
    g.wait(300);
    EXPECT_EQ(g.rt.tweens.countTag("mainmenu"), 0u);
    EXPECT_EQ(g.game.eventManager.countTag("mainmenu"), 0u);
    g.game.changeScene("scene_menu");
    EXPECT_EQ(named(g, "demo_button").size(), 1u);
    EXPECT_NEAR(shown(g, "logo")->y, 0.22916666666666666 * game::H, 0.01);
    EXPECT_EQ(frameShowing(g), 1);
}

TEST(TitleScreen, TheDemoButtonPulsesAndOpensTheDemoPage) {
    TestGame g(realSizes());
    g.start();
    auto demo = shown(g, "demo_button");
    EXPECT_TRUE(game::isPulsing(g.rt.tweens, *demo));
    g.wait(600);
    EXPECT_NEAR(demo->xScale, 0.85, 0.01);
    g.wait(600);
    EXPECT_NEAR(demo->xScale, 1.0, 0.01);
    closeAds(g);
    // The counter is attached and the list of opened addresses emptied just before the tap, so the
    // checks below see that tap's effects alone.
    EventCounter clicks(g.rt.bus, "button_sound");
    g.rt.urls().takeOpened();
    tapOn(g, demo);
    EXPECT_EQ(clicks.count, 1);
    EXPECT_TRUE(g.rt.urls().takeOpened().empty()) << "the grown-ups' gate comes first";
    solveGate(g);
    EXPECT_EQ(g.rt.urls().takeOpened(), std::vector<std::string>{g.game.settings.DEMO_GAME_URL})
        << "the tap opens the demo page and nothing beneath it";
    EXPECT_EQ(g.scene(), "scene_menu");
}

TEST(TitleScreen, PlayAndMoreGames) {
    TestGame g(realSizes());
    g.start();
    EventCounter clicks(g.rt.bus, "button_sound");
    tapOn(g, "button_moregames");
    EXPECT_EQ(clicks.count, 1);
    solveGate(g);
    EXPECT_EQ(g.rt.urls().takeOpened(), std::vector<std::string>{g.game.settings.MORE_GAMES_LINK});
    // Starts the count again, so that the 1 expected below belongs to the play button and nothing
    // from the gate is mixed in.
    clicks.count = 0;
    tapOn(g, "button_play");
    EXPECT_EQ(g.scene(), "scene_modes");
    EXPECT_EQ(clicks.count, 1);
}

TEST(TitleScreen, MenuMusicEachTimeItHasAppeared) {
    TestGame g(realSizes());
    // Made before start, because the first menu_music event is sent while the title first appears.
    EventCounter music(g.rt.bus, "menu_music");
    g.start();
    EXPECT_EQ(music.count, 1);
    EXPECT_EQ(g.game.soundManager.currentTrack(), std::optional<std::string>("menu_music"));
    g.game.changeScene("scene_modes");
    g.game.changeScene("scene_menu");
    EXPECT_EQ(music.count, 2);
}

// The title and the three select screens all show the music toggle as the
// music is: off while muted, on otherwise.
TEST(MusicToggle, EveryMenuShowsTheMutedState) {
    for (const char* scene : {"scene_menu", "scene_modes", "scene_supermarket_modes", "scene_drug_modes"}) {
        for (bool muted : {false, true}) {
            SCOPED_TRACE(std::string(scene) + (muted ? " muted" : " audible"));
            TestGame g(realSizes());
            g.start();
            // Set before the scene is entered, so the toggle is built with this value. For
            // scene_menu the change enters the scene already showing, which builds it anew.
            g.game.state.MUSIC_MUTED = muted;
            g.game.changeScene(scene);
            auto toggle = shown(g, "button_music");
            ASSERT_TRUE(toggle);
            EXPECT_EQ(toggle->fields.object("toggleOff")->isVisible, muted);
            EXPECT_EQ(toggle->fields.object("toggleOn")->isVisible, !muted);
        }
    }
}

TEST(MusicToggle, TappingItMutesAndTheNextScreenShowsItOff) {
    TestGame g(realSizes());
    g.start();
    tapOn(g, "button_music");
    EXPECT_TRUE(g.game.state.MUSIC_MUTED);
    tapOn(g, "button_play");
    EXPECT_TRUE(shown(g, "button_music")->fields.object("toggleOff")->isVisible);
}

}  // namespace
