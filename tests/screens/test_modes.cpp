/*
 * Checks mode select: which modes are locked, how an unlock is paid for, and how videos add coins.
 * The saved file is the authority throughout; the counter on screen is only a display that may lag
 * behind it. Most tests go through enterModes, which writes a save and then enters the scene, tap
 * a mode to open its prompt, tap the unlock button, and compare the file before and after. In the
 * save a mode's key is true while it is locked and false once it is bought.
 */
#include "menu_screens.h"

namespace {

using namespace menu_screens;

// Mode select, settled, with the save as given.
void enterModes(TestGame& g, long long credits, std::map<std::string, bool> locks = {}) {
    // The order matters: the save is written after start and before the scene change, because the
    // scene builds its prompts and counter from the file on entry. A save written later leaves the
    // counter at its old number.
    g.start();
    setSave(g, credits, std::move(locks));
    g.game.changeScene("scene_modes");
    settle(g);
}

TEST(ModeSelect, AFreshSaveLocksThreeModesAndOpensTheSupermarket) {
    // The image goes with the price: button_unlock2 on the two modes that cost 1500, button_unlock
    // on those that cost 1000.
    struct Case {
        const char* mode;
        const char* unlockImage;
    };
    for (const Case& c : {Case{"drug", "assets/images/buttons/button_unlock2.png"},
                          Case{"quick", "assets/images/buttons/button_unlock2.png"},
                          Case{"gas", "assets/images/buttons/button_unlock.png"}}) {
        SCOPED_TRACE(c.mode);
        TestGame g(realSizes());
        // No save is written here, so the locks are those a new game starts with.
        g.start();
        tapOn(g, "button_play");
        settle(g);
        EXPECT_FALSE(isShown(g, std::string("prompt_") + c.mode)) << "built hidden";
        tapOn(g, c.mode);
        EXPECT_EQ(g.scene(), "scene_modes");
        ASSERT_TRUE(isShown(g, std::string("prompt_") + c.mode));
        auto unlock = shown(g, std::string("unlock_") + c.mode);
        EXPECT_EQ(unlock->filename, c.unlockImage);
        auto box = unlock->contentBounds();
        auto button = shown(g, c.mode);
        EXPECT_NEAR(box->width(), 256, 0.5) << "drawn at half scale";
        EXPECT_NEAR(box->centerX(), button->x, 0.5) << "over the mode's own button";
        EXPECT_NEAR(box->centerY(), button->y, 0.5);
    }
    // A separate game for the open mode, since the games in the loop end with a prompt over the
    // screen.
    TestGame g(realSizes());
    g.start();
    tapOn(g, "button_play");
    settle(g);
    tapOn(g, "supermarket");
    EXPECT_EQ(g.scene(), "scene_supermarket_modes");
}

TEST(ModeSelect, TheUnlockIsPaidFromTheSavedBalance) {
    // The rows sit on the edges of the price: 1500 buys drug and leaves 0, while 1499 is one short
    // and stays untouched. For quick, 2000 - 1500 leaves 500, which shows that the price is
    // subtracted and the balance not simply cleared.
    struct Case {
        const char* mode;
        long long credits;
        bool unlocks;
        long long creditsAfter;
    };
    for (const Case& c : {Case{"drug", 1500, true, 0}, Case{"drug", 1499, false, 1499},
                          Case{"gas", 1000, true, 0}, Case{"gas", 999, false, 999},
                          Case{"quick", 2000, true, 500}}) {
        SCOPED_TRACE(std::string(c.mode) + " with " + std::to_string(c.credits));
        TestGame g(realSizes());
        enterModes(g, c.credits);
        game::Json before = save(g);
        tapOn(g, c.mode);
        tapOn(g, std::string("unlock_") + c.mode);
        ASSERT_TRUE(g.rt.alerts.current());
        game::Json after = save(g);
        EXPECT_EQ(after["credits"], c.creditsAfter);
        EXPECT_EQ(textOf(g, "coin_counter"), std::to_string(c.creditsAfter));
        if (c.unlocks) {
            EXPECT_EQ(g.rt.alerts.current()->title, "Unlocked");
            EXPECT_EQ(g.rt.alerts.current()->message, "Game Unlocked!");
            EXPECT_EQ(after[c.mode], false);
            // The old record is edited to what the purchase should have made of it, then compared
            // whole, so a change to any other key in the save would fail too.
            before["credits"] = c.creditsAfter;
            before[c.mode] = false;
            EXPECT_EQ(after, before) << "nothing else changes";
            EXPECT_TRUE(named(g, std::string("prompt_") + c.mode).empty()) << "the prompt is gone";
        } else {
            EXPECT_EQ(g.rt.alerts.current()->title, "Not enough coins");
            EXPECT_EQ(g.rt.alerts.current()->message, "You don't have enough coins.  Get some from the shop!");
            EXPECT_EQ(after, before);
            EXPECT_TRUE(isShown(g, std::string("prompt_") + c.mode)) << "the prompt stays open";
        }
        EXPECT_EQ(g.rt.alerts.current()->buttons, std::vector<std::string>{"Okay"});
        ASSERT_TRUE(g.rt.alerts.press("Okay"));
    }
}

TEST(ModeSelect, AnUnlockThatCannotBeSavedDidNotHappen) {
    TestGame g(realSizes());
    enterModes(g, 1500);
    game::Json before = save(g);
    // The save's temporary file cannot be made, so the save cannot be replaced.
    std::filesystem::create_directories(g.documents() / "userShopData.json.tmp" / "blocked");
    // The directory standing at the temporary file's path has a child in it, so it can neither be
    // opened as a file nor removed by a plain remove. The balance would cover the price, which
    // leaves the failed write as the only reason to refuse.
    tapOn(g, "drug");
    tapOn(g, "unlock_drug");
    // The one alert is the grown-ups' word that nothing can be saved here.
    ASSERT_EQ(g.rt.alerts.count(), 1u) << "no \"Game Unlocked!\" for a purchase that was not kept";
    EXPECT_EQ(g.rt.alerts.current()->title, "Cannot Save");
    EXPECT_EQ(save(g), before);
    EXPECT_TRUE(isShown(g, "prompt_drug")) << "the prompt stays open";
    EXPECT_EQ(textOf(g, "coin_counter"), "1500");
}

TEST(ModeSelect, TheBalanceOnFileDecidesNotTheNumberShown) {
    TestGame g(realSizes());
    enterModes(g, 0);
    EXPECT_EQ(textOf(g, "coin_counter"), "0");
    setSave(g, 1500);  // earned elsewhere; the counter has not been refreshed
    tapOn(g, "drug");
    tapOn(g, "unlock_drug");
    ASSERT_TRUE(g.rt.alerts.current());
    EXPECT_EQ(g.rt.alerts.current()->title, "Unlocked");
}

TEST(ModeSelect, AnUnlockedModeCanBeEnteredAtOnce) {
    TestGame g(realSizes());
    auto restock = std::make_shared<Visits>();
    enterModes(g, 1500);
    // Recording begins before the first tap on quick. A single visit at the end therefore also
    // proves that neither the tap on the locked mode nor the unlock itself entered the scene.
    restock = record(g, "scene_restock");
    tapOn(g, "quick");
    tapOn(g, "unlock_quick");
    g.rt.alerts.press("Okay");
    tapOn(g, "quick");
    ASSERT_EQ(restock->params.size(), 1u);
    EXPECT_EQ(restock->params[0].text("gameType"), "quick");
}

TEST(ModeSelect, TheDimAreaClosesThePromptAndItOpensAgain) {
    TestGame g(realSizes());
    // 5000 is more than the price of 1000, so an unchanged save means the tap bought nothing, and
    // not that the coins were lacking.
    enterModes(g, 5000);
    game::Json before = save(g);
    tapOn(g, "gas");
    auto prompt = shown(g, "prompt_gas");
    g.tap(40, 740);  // the dim area, away from the unlock button
    EXPECT_FALSE(prompt->isShown());
    EXPECT_EQ(save(g), before);
    EXPECT_EQ(g.scene(), "scene_modes");
    EXPECT_FALSE(g.rt.alerts.current());
    tapOn(g, "gas");
    // Compares the pointers: the prompt was hidden and shown again, not built a second time.
    EXPECT_EQ(shown(g, "prompt_gas"), prompt) << "the same prompt again";
}

TEST(ModeSelect, TheOpenPromptKeepsEveryControlBeneathIt) {
    TestGame g(realSizes());
    enterModes(g, 0);
    tapOn(g, "drug");
    EventCounter videos(g.rt.bus, "showRewardedVideo");
    g.rt.urls().takeOpened();
    // The four controls would start a video, leave for a web address, change to the title and
    // enter an open mode. The checks after the loop cover these outcomes.
    for (const char* control : {"button_video", "button_moregames", "button_home", "supermarket"}) {
        tapOn(g, "drug");  // open it again after the tap before closed it
        tapOn(g, control);
    }
    EXPECT_EQ(videos.count, 0);
    EXPECT_TRUE(g.rt.urls().takeOpened().empty());
    EXPECT_EQ(g.scene(), "scene_modes");
}

TEST(ModeSelect, TheUnlockSurvivesARestart) {
    // Declared outside the block so that the folder outlives both games. The first game is
    // destroyed at the block's end, so the second can know of the unlock only from the files.
    testing_support::TempDir documents;
    {
        TestGame g(realSizes(), &documents.path());
        enterModes(g, 1500);
        tapOn(g, "drug");
        tapOn(g, "unlock_drug");
        g.rt.alerts.press("Okay");
    }
    TestGame again(realSizes(), &documents.path());
    again.start();
    again.game.changeScene("scene_modes");
    settle(again);
    EXPECT_TRUE(named(again, "prompt_drug").empty());
    EXPECT_FALSE(named(again, "prompt_gas").empty());
    tapOn(again, "drug");
    EXPECT_EQ(again.scene(), "scene_drug_modes");
}

TEST(ModeSelect, ALockedSupermarketAsksForAThousand) {
    TestGame g(realSizes());
    // One coin short of the 1000 asked, so the attempt at the end has to be refused.
    enterModes(g, 999, {{"supermarket", true}});
    tapOn(g, "supermarket");
    EXPECT_EQ(g.scene(), "scene_modes");
    EXPECT_EQ(shown(g, "unlock_supermarket")->filename, "assets/images/buttons/button_unlock.png");
    EXPECT_EQ(shown(g, "supermarket")->fields.number("price"), 1000);
    tapOn(g, "unlock_supermarket");
    EXPECT_EQ(g.rt.alerts.current()->title, "Not enough coins");
}

TEST(ModeSelect, ASaveWithoutAModeKeyShowsThatModeOpen) {
    TestGame g(realSizes());
    g.start();
    game::Json record = save(g);
    // A missing key is not the same as true: the mode counts as open, gets no prompt and is
    // entered on the first tap.
    record.erase("gas");
    g.game.fileParsing.saveShopData(record);
    g.game.changeScene("scene_modes");
    settle(g);
    EXPECT_TRUE(named(g, "prompt_gas").empty());
    tapOn(g, "gas");
    EXPECT_EQ(g.scene(), "scene_gas");
}

TEST(ModeSelect, TheInterstitialIsAskedFor100msAfterCreation) {
    TestGame g(realSizes());
    g.start();
    g.wait(2000);
    // Ads already up are closed and the counter made afterwards, so the count starts from nothing
    // when mode select is entered.
    closeAds(g);
    EventCounter interstitials(g.rt.bus, "showInterstitial");
    g.game.changeScene("scene_modes");
    // 90 ms is just short of the delay and the further 20 ms pass it, at 110 ms in all.
    g.wait(90);
    EXPECT_EQ(interstitials.count, 0);
    g.wait(20);
    EXPECT_EQ(interstitials.count, 1);
    // Left at once, it is still asked for.
    g.game.changeScene("scene_modes");
    // The title is entered with no time passed, yet the count still reaches 2: the pending request
    // outlives the scene that made it.
    g.game.changeScene("scene_menu");
    g.wait(120);
    EXPECT_EQ(interstitials.count, 2);
}

// Rewarded videos from the select screens, watched to the end on the
// simulated network (a five second countdown).
void watchVideo(TestGame& g, const std::string& button) {
    tapOn(g, button);
    // A failed ASSERT here returns from this helper only; the calling test carries on with its own
    // checks.
    ASSERT_TRUE(isShown(g, "ad_countdown")) << "the video is showing";
    // Slightly longer than the five seconds, so the countdown has surely ended.
    g.wait(5100);
    ASSERT_FALSE(isShown(g, "ad_countdown"));
}

TEST(ModeSelect, EachRewardedVideoAddsToTheBalanceOnFile) {
    TestGame g(realSizes());
    enterModes(g, 0);
    watchVideo(g, "button_video");
    EXPECT_EQ(save(g)["credits"], 200);
    EXPECT_EQ(textOf(g, "coin_counter"), "200");
    // Makes file and counter disagree. Adding 200 to the file gives 1200, while adding it to the
    // counter's 200 would give 400.
    setSave(g, 1000);  // changed behind the screen's back
    watchVideo(g, "button_video");
    EXPECT_EQ(save(g)["credits"], 1200) << "the grant reads the file, not the counter";
    EXPECT_EQ(textOf(g, "coin_counter"), "1200");
    EXPECT_EQ(named(g, "coin_counter").size(), 1u) << "one counter at a time";
}

TEST(ModeSelect, AVideoClosedEarlyGrantsNothing) {
    TestGame g(realSizes());
    enterModes(g, 0);
    tapOn(g, "button_video");
    g.wait(2000);
    tapOn(g, "ad_close");
    // By now 7000 ms have passed since the video began, so a countdown left running after the
    // close would have paid out.
    g.wait(5000);
    EXPECT_EQ(save(g)["credits"], 0);
    EXPECT_EQ(textOf(g, "coin_counter"), "0");
}

TEST(ModeSelect, TheCounterBeneathTheCoinShopFollowsItsVideo) {
    TestGame g(realSizes());
    enterModes(g, 300);
    tapOn(g, "coins");
    ASSERT_TRUE(isShown(g, "shop_menu"));
    EXPECT_EQ(textOf(g, "shop_balance"), "300");
    watchVideo(g, "shop_video");
    EXPECT_TRUE(isShown(g, "shop_menu")) << "the coin shop stays open";
    EXPECT_EQ(textOf(g, "shop_balance"), "500");
    auto counters = named(g, "coin_counter");
    // Checked before the element is used below: with an empty list, counters[0] would be out of
    // bounds.
    ASSERT_EQ(counters.size(), 1u);
    EXPECT_EQ(dynamic_cast<platform::Text&>(*counters[0]).text, "500");
    auto* view = g.rt.composer.current()->view.get();
    // Children of a view are drawn in index order, so the lower index lies beneath. The refreshed
    // counter must not simply be added at the end, where it would cover the open shop.
    EXPECT_LT(view->indexOf(counters[0].get()), view->indexOf(shown(g, "shop_menu").get()))
        << "the refreshed counter stays beneath the coin shop";
    EXPECT_EQ(save(g)["credits"], 500);
}

TEST(ModeSelect, TheCommonControls) {
    TestGame g(realSizes());
    enterModes(g, 0);
    EventCounter clicks(g.rt.bus, "button_sound");
    g.rt.urls().takeOpened();
    tapOn(g, "button_moregames");
    EXPECT_EQ(clicks.count, 1);
    solveGate(g);
    EXPECT_EQ(g.rt.urls().takeOpened(), std::vector<std::string>{g.game.settings.MORE_GAMES_LINK});
    clicks.count = 0;
    tapOn(g, "button_home");
    EXPECT_EQ(g.scene(), "scene_menu");
    EXPECT_EQ(clicks.count, 1);
    // Leaving has to clear the listeners and tweens tagged modes, or they would go on acting on a
    // screen that is gone.
    EXPECT_EQ(g.game.eventManager.countTag("modes"), 0u);
    EXPECT_EQ(g.rt.tweens.countTag("modes"), 0u);
}

}  // namespace
