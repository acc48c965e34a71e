#include "platform/backends/simulated_ads.h"
#include "unit/platform_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

struct AdsGame {
    support::ScratchFolder folder;
    // Not owned: the service belongs to the runtime below and lives as long as it does.
    SimulatedAds* ads = nullptr;
    std::unique_ptr<Runtime> runtime;
    std::vector<std::string> heard;  // "phase zone"

    // The card mechanics are tried without the pacing, which has tests of its own.
    explicit AdsGame(SimulatedAds::Pacing pacing = SimulatedAds::unpaced()) {
        RuntimeServices services;
        auto owned = std::make_unique<SimulatedAds>(pacing);
        ads = owned.get();
        services.ads = std::move(owned);
        runtime = std::make_unique<Runtime>(folder.path(), folder.path(), 1u, std::move(services));
    }
    void init() {
        // A phase without a zone is noted alone, as in "init" or "loaded"; one with a zone becomes
        // "loaded videozone". The listener keeps this object's address, so an AdsGame must not be
        // moved after init().
        ads->init("app", [this](const AdPhase& p) { heard.push_back(p.zone.empty() ? p.phase : p.phase + " " + p.zone); });
    }
    // Runs frames until the game clock reaches ms.
    void runTo(double ms) {
        while (runtime->clock.now() + kFrameMs <= ms) runtime->frame(kFrameMs);
        // Whole frames go first and one shorter frame covers the rest, so the clock lands on ms
        // itself and not on the frame after it. A time already reached runs nothing.
        if (runtime->clock.now() < ms) runtime->frame(ms - runtime->clock.now());
    }
    ObjectPtr find(const std::string& name) const {
        ObjectPtr found;
        forEachObject(runtime->stage.overlay(), [&](const ObjectPtr& o) {
            // The first match wins; later objects of the same name are passed over.
            if (!found && o->name == name) found = o;
        });
        return found;
    }
    void tap(const std::string& name) {
        auto object = find(name);
        // A failed ASSERT leaves only this helper, and the calling test goes on after the failure
        // is noted.
        ASSERT_TRUE(object) << name;
        auto box = object->contentBounds();
        support::tapAt(*runtime, box->centerX(), box->centerY());
    }
    std::string textOf(const std::string& name) const {
        auto object = find(name);
        // The cast is unchecked, so the name must belong to a Text object. When no such object is
        // on the overlay the result is an empty string, which fails the comparisons made with it.
        return object ? static_cast<Text&>(*object).text : "";
    }
};

TEST(SimulatedAds, PhasesArriveOnLaterFramesNeverInsideTheCall) {
    AdsGame game;
    game.init();
    // Both loads are asked for at time 0, together with init, so all the delays below count from
    // the start of the clock.
    game.ads->load(std::nullopt);
    game.ads->load("videozone");
    EXPECT_TRUE(game.heard.empty());

    // Each delay is tried one millisecond early and then on time, which catches a phase that comes
    // too soon as well as one that comes late.
    game.runTo(SimulatedAds::kInitDelayMs - 1);
    EXPECT_TRUE(game.heard.empty());
    game.runTo(SimulatedAds::kInitDelayMs);
    EXPECT_EQ(game.heard, std::vector<std::string>{"init"});
    game.runTo(SimulatedAds::kLoadDelayMs - 1);
    EXPECT_EQ(game.heard.size(), 1u);
    game.runTo(SimulatedAds::kLoadDelayMs);
    EXPECT_EQ(game.heard, (std::vector<std::string>{"init", "loaded", "loaded videozone"}));
}

TEST(SimulatedAds, RecordsEveryLoadAndShow) {
    AdsGame game;
    game.init();
    game.ads->load(std::nullopt);
    game.ads->load("videozone");
    game.ads->show(std::nullopt);  // nothing is loaded yet: shows nothing, but was asked
    game.ads->show("videozone");
    EXPECT_EQ(game.ads->takeCalls(), (std::vector<std::string>{"load", "load videozone", "show", "show videozone"}));
    EXPECT_TRUE(game.ads->takeCalls().empty());
}

TEST(SimulatedAds, InterstitialIsAMarkedCardClosableAtOnce) {
    AdsGame game;
    game.init();
    game.ads->load(std::nullopt);
    game.runTo(SimulatedAds::kLoadDelayMs);
    // The list is cut down to a lone "init" so that the last check shows that nothing was added
    // after the card opened.
    game.heard.clear();
    game.heard.push_back("init");
    game.ads->show(std::nullopt);
    ASSERT_TRUE(game.ads->isShowing());
    // Only part of the label is compared, so its other wording may change, but the card must say
    // that it is an advertisement.
    EXPECT_NE(game.textOf("ad_label").find("Advertisement"), std::string::npos);
    EXPECT_FALSE(game.find("ad_countdown"));
    game.ads->show(std::nullopt);  // one card at a time
    size_t cards = 0;
    forEachObject(game.runtime->stage.overlay(), [&](const ObjectPtr& o) { cards += o->name == "ad_card"; });
    EXPECT_EQ(cards, 1u);

    game.tap("ad_close");
    EXPECT_FALSE(game.ads->isShowing());
    EXPECT_FALSE(game.find("ad_card"));
    // Ten seconds is longer than a rewarded video takes, so a completion started by mistake would
    // have been heard by then.
    game.runTo(10'000);
    EXPECT_EQ(game.heard, std::vector<std::string>{"init"});  // an interstitial completes nothing
}

TEST(SimulatedAds, EachLoadedInterstitialShowsOnceAndNoneShowsWithoutALoad) {
    AdsGame game;
    game.init();
    game.ads->load("videozone");  // a rewarded zone loaded is no interstitial
    game.runTo(1000);
    game.ads->show(std::nullopt);
    EXPECT_FALSE(game.ads->isShowing());

    game.ads->load(std::nullopt);
    game.ads->show(std::nullopt);
    EXPECT_FALSE(game.ads->isShowing()) << "not loaded yet";
    // The load was asked for at 1000 ms, so the delay counts from there and not from the launch.
    game.runTo(1000 + SimulatedAds::kLoadDelayMs);
    game.ads->show(std::nullopt);
    ASSERT_TRUE(game.ads->isShowing());
    game.tap("ad_close");
    game.ads->show(std::nullopt);
    EXPECT_FALSE(game.ads->isShowing()) << "that interstitial was shown already";
}

TEST(SimulatedAds, RewardedVideoCountsDownAndCompletesOnlyAtTheEnd) {
    AdsGame game;
    game.init();
    game.runTo(1000);
    game.heard.clear();
    // No load comes before this: unlike an interstitial, a rewarded video opens without one.
    game.ads->show("videozone");
    EXPECT_NE(game.textOf("ad_label").find("Advertisement"), std::string::npos);
    for (int second = 0; second < SimulatedAds::kVideoSeconds; ++second) {
        game.runTo(1000 + second * 1000);
        // The countdown shows the seconds left: with a five-second video it reads 5 when the card
        // opens, 4 after one second and 1 after four.
        EXPECT_EQ(game.textOf("ad_countdown"), std::to_string(SimulatedAds::kVideoSeconds - second));
        EXPECT_TRUE(game.heard.empty()) << second;
    }
    // One millisecond before the end the card is still up and nothing is reported. The next step
    // closes the card and reports the completion together.
    game.runTo(1000 + SimulatedAds::kVideoSeconds * 1000 - 1);
    EXPECT_TRUE(game.heard.empty());
    EXPECT_TRUE(game.ads->isShowing());
    game.runTo(1000 + SimulatedAds::kVideoSeconds * 1000);
    EXPECT_EQ(game.heard, std::vector<std::string>{"completed videozone"});
    EXPECT_FALSE(game.ads->isShowing());
    game.runTo(20'000);
    EXPECT_EQ(game.heard.size(), 1u);
}

TEST(SimulatedAds, ClosingTheVideoEarlyGrantsNothing) {
    AdsGame game;
    game.init();
    game.runTo(1000);
    game.heard.clear();
    game.ads->show("videozone");
    // The video opened at 1000 and would end at 6000, so this closes it 100 ms short of its
    // reward.
    game.runTo(1000 + 4900);
    game.tap("ad_close");
    EXPECT_FALSE(game.ads->isShowing());
    // Runs far past 6000, where a timer left over from the closed card would have fired.
    game.runTo(30'000);
    EXPECT_TRUE(game.heard.empty());

    // The next video counts from the start again.
    game.ads->show("videozone");
    // The second video opens at 30000 and so completes at 35000. Had it kept the time of the first
    // one, it would be done after 100 ms.
    game.runTo(30'000 + 4999);
    EXPECT_TRUE(game.heard.empty());
    game.runTo(35'000);
    EXPECT_EQ(game.heard, std::vector<std::string>{"completed videozone"});
}

TEST(SimulatedAds, CardsSwallowEveryTouchBeneathThem) {
    // An empty zone stands for the interstitial and a named one for the rewarded video, so both
    // kinds of card get the same touches.
    for (std::optional<std::string> zone : {std::optional<std::string>{}, std::optional<std::string>{"videozone"}}) {
        AdsGame game;
        game.init();
        int touches = 0, taps = 0;
        // Placed at the middle of the canvas with the full canvas size, so any touch the card lets
        // through lands on it.
        auto below = support::addRect(*game.runtime->stage.root(), kCanvasWidth / 2, kCanvasHeight / 2,
                                      kCanvasWidth, kCanvasHeight, "below");
        // The comma operator counts the event first and then returns false, so this object does
        // not claim the touch and the tap that follows can be counted too.
        below->addListener("touch", [&](TouchEvent&) { return ++touches, false; });
        below->addListener("tap", [&](TouchEvent&) { return ++taps, false; });

        // Only an interstitial has to be loaded and waited for before it can show.
        if (!zone) {
            game.ads->load(zone);
            game.runTo(SimulatedAds::kLoadDelayMs);
        }
        game.ads->show(zone);
        ASSERT_TRUE(game.ads->isShowing());
        for (auto [x, y] : {std::pair{10.0, 10.0}, {kCanvasWidth / 2, kCanvasHeight / 2}, {1100.0, 700.0}}) {
            support::tapAt(*game.runtime, x, y);
            // A drag that starts on the card and ends 200 units further right must not leak to the
            // object below either.
            game.runtime->touch(Phase::Began, x, y);
            game.runtime->touch(Phase::Moved, x + 200, y);
            game.runtime->touch(Phase::Ended, x + 200, y);
        }
        game.tap("ad_close");
        EXPECT_EQ(touches, 0);
        EXPECT_EQ(taps, 0);

        // This shows that the object below was listening all along, so the zeros above are the
        // card's doing.
        support::tapAt(*game.runtime, 10, 10);
        EXPECT_EQ(taps, 1) << "the card is gone";
    }
}

TEST(SimulatedAds, WithoutAListenerOrARuntimeNothingBreaks) {
    // This service was never given to a runtime, so it has no stage or clock. Calls are still
    // recorded.
    SimulatedAds loose;
    loose.init("app", nullptr);
    loose.load("zone");
    loose.show("zone");
    EXPECT_FALSE(loose.isShowing());
    EXPECT_EQ(loose.takeCalls(), (std::vector<std::string>{"load zone", "show zone"}));

    AdsGame game;
    game.ads->init("app", nullptr);
    game.ads->show("videozone");
    // Long enough for a five-second video to reach its end and report to a listener that is null.
    game.runTo(10'000);
    EXPECT_FALSE(game.ads->isShowing());
}

// Pacing: interstitials are held back at first and then spaced out.

constexpr double kMinute = 60000;

// Asks for an interstitial at `at` and shows what came; true when a card showed.
bool interstitialAt(AdsGame& game, double at) {
    game.runTo(at);
    game.heard.clear();
    game.ads->load(std::nullopt);
    // One millisecond past the delay, so the answer to the request is in before the show.
    game.runTo(at + SimulatedAds::kLoadDelayMs + 1);
    game.ads->show(std::nullopt);
    bool shown = game.ads->isShowing();
    // A refused request is reported as "failed" and not met with silence, so the caller learns of
    // it either way.
    EXPECT_EQ(game.heard, std::vector<std::string>{shown ? "loaded" : "failed"})
        << "each request is answered, filled or not, after the same delay";
    // Only one card can be up at a time, so a card left open would spoil the next request.
    if (shown) game.tap("ad_close");
    return shown;
}

TEST(SimulatedAdsPacing, TheDefaultsAreTwoQuietMinutesThenThreeBetweenFills) {
    SimulatedAds ads;
    // The times are in milliseconds: 120000 for the quiet start and 180000 between fills.
    EXPECT_EQ(ads.pacing().quietAfterLaunchMs, 2 * kMinute);
    EXPECT_EQ(ads.pacing().betweenFillsMs, 3 * kMinute);
}

TEST(SimulatedAdsPacing, NoInterstitialInTheFirstTwoMinutesThenOneEveryThree) {
    struct Ask {
        double at;
        bool fills;
    };
    // The request at 2 minutes fills, so those at 2.5 and just before 5 are refused and the one at
    // 5 fills. The one at 9 is well clear and moves the next chance to 12. Refused requests don't
    // restart the wait, or the one at 5 would fail after the refusal a second before it.
    const std::vector<Ask> asks = {
        {1000, false},     {1 * kMinute, false}, {2 * kMinute - 500, false}, {2 * kMinute, true},
        {2.5 * kMinute, false}, {5 * kMinute - 1000, false}, {5 * kMinute, true}, {9 * kMinute, true},
        {11.9 * kMinute, false}, {12 * kMinute + 1, true},
    };
    // An empty Pacing takes the default times, while AdsGame without an argument runs unpaced.
    AdsGame game(SimulatedAds::Pacing{});
    game.init();
    for (const auto& ask : asks) {
        SCOPED_TRACE(std::to_string(ask.at / kMinute) + " min");
        EXPECT_EQ(interstitialAt(game, ask.at), ask.fills);
    }
}

TEST(SimulatedAdsPacing, AnUnfilledRequestLeavesNothingToShowLater) {
    AdsGame game(SimulatedAds::Pacing{});
    game.init();
    game.ads->load(std::nullopt);
    // By now the two quiet minutes are over, but the request was made at 0 and was refused for
    // good; a new load is needed.
    game.runTo(3 * kMinute);
    game.ads->show(std::nullopt);
    EXPECT_FALSE(game.ads->isShowing()) << "the refused request is not kept for later";
    EXPECT_EQ(game.ads->interstitialsShown(), 0);
}

TEST(SimulatedAdsPacing, RewardedVideosAreNeverHeldBackAndGrantNothingClosedEarly) {
    AdsGame game(SimulatedAds::Pacing{});
    game.init();
    game.ads->load("videozone");
    game.runTo(1000);
    EXPECT_EQ(game.heard, (std::vector<std::string>{"init", "loaded videozone"}));
    game.heard.clear();
    game.ads->show("videozone");
    ASSERT_TRUE(game.ads->isShowing()) << "asked for by the player, in the quiet minutes too";
    EXPECT_NE(game.textOf("ad_label").find("Advertisement"), std::string::npos);
    // The video opened at 1000 and closes after two of its five seconds, so nothing may complete
    // at 6000.
    game.runTo(3000);
    game.tap("ad_close");
    game.runTo(20000);
    EXPECT_TRUE(game.heard.empty()) << "closed early, nothing completes";
    game.ads->show("videozone");
    game.runTo(20000 + SimulatedAds::kVideoSeconds * 1000);
    EXPECT_EQ(game.heard, std::vector<std::string>{"completed videozone"});
}

TEST(SimulatedAdsPacing, OtherPacingIsHonoured) {
    // Quiet until 10000, then 30000 between fills. The request at 39000 comes 29000 after the fill
    // at 10000 and is refused; the one at 40000 is exactly far enough.
    AdsGame game(SimulatedAds::Pacing{10000, 30000});
    game.init();
    EXPECT_FALSE(interstitialAt(game, 9000));
    EXPECT_TRUE(interstitialAt(game, 10000));
    EXPECT_FALSE(interstitialAt(game, 39000));
    EXPECT_TRUE(interstitialAt(game, 40000));
}

}  // namespace
