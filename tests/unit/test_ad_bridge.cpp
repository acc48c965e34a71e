/*
 * Drives the bridge between the game's bus events and the ad service, with a service that records
 * calls and reports a phase when the test says so. Requests go in as bus events such as
 * showRewardedVideo, and the bridge turns them into load and show calls, which the tests read back
 * with takeCalls(). Phases go the other way through the listener that the bridge hands over in
 * init(), and a completed phase pays out the waiting callback and announces reward_video_complete.
 * The fixture builds service, runtime and bridge in that order, and a second fixture starts with
 * advertising switched off.
 */
#include "adService.h"

#include "platform/runtime.h"

#include <gtest/gtest.h>

namespace {

// A service whose phases the test sends by hand.
class ScriptedAds : public platform::AdService {
public:
    std::function<void(const platform::AdPhase&)> listener;
    std::string appId;
    void init(const std::string& id, std::function<void(const platform::AdPhase&)> l) override {
        appId = id;
        listener = std::move(l);
    }
    void load(const std::optional<std::string>& zone) override { record("load", zone); }
    void show(const std::optional<std::string>& zone) override { record("show", zone); }
    // The listener runs inside this call, so its effects can be checked on the next line. The
    // bridge must have started the service first: calling an empty std::function throws.
    void send(const std::string& phase) { listener({phase, ""}); }
};

struct Bridge : ::testing::Test {
    // Only a view of the service: the runtime owns it, so this pointer is good as long as rt
    // lives.
    ScriptedAds* ads = nullptr;
    std::unique_ptr<platform::Runtime> rt;
    game::Settings settings;
    game::ParentSettings parents;
    // Declared after the runtime and both settings objects so that it is destroyed before them.
    std::unique_ptr<game::AdBridge> bridge;
    int granted = 0, completions = 0;
    bool startsWithAdvertising = true;
    platform::Listener onComplete = platform::makeListener([this](const platform::Event&) { ++completions; });

    void SetUp() override {
        platform::RuntimeServices s;
        auto scripted = std::make_unique<ScriptedAds>();
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
        ads = scripted.get();
        s.ads = std::move(scripted);
        rt = std::make_unique<platform::Runtime>("", "", 1u, std::move(s));
        bridge = std::make_unique<game::AdBridge>(*rt, settings, parents);
        if (startsWithAdvertising) bridge->initialize();
        rt->bus.add("reward_video_complete", onComplete);
    }
    void requestVideo(int coins) {
        // The coins are added when the callback runs and not when the video is asked for, so
        // granted tells whether and how often a reward was paid.
        std::function<void()> cb = [this, coins] { granted += coins; };
        rt->bus.dispatch("showRewardedVideo", platform::Fields().set("callback", cb));
    }
};

TEST_F(Bridge, InitLoadsTheRewardZoneAndLoadedShows) {
    EXPECT_EQ(ads->appId, settings.AD_APP_ID);
    ads->send("init");
    ads->send("loaded");
    // Both calls are checked together and in order: init leads to the load, loaded to the show.
    EXPECT_EQ(ads->takeCalls(), (std::vector<std::string>{"load " + settings.AD_REWARD_VIDEO_ZONE, "show"}));
}

TEST_F(Bridge, InterstitialLoadsThenShowsAHundredMillisecondsLater) {
    rt->bus.dispatch("showInterstitial");
    EXPECT_EQ(ads->takeCalls(), (std::vector<std::string>{"load"}));
    // The clock stands at 99 ms after this frame and at 100 after the next, which pins the delay
    // to the millisecond. takeCalls() empties the record, so each check sees just the calls made
    // since the last one.
    rt->frame(99);
    EXPECT_TRUE(ads->takeCalls().empty());
    rt->frame(1);
    EXPECT_EQ(ads->takeCalls(), (std::vector<std::string>{"show"}));
}

TEST_F(Bridge, OnlyTheLastOfTwoPendingCallbacksRunsAndOnlyOnce) {
    requestVideo(1);
    requestVideo(10);
    EXPECT_EQ(ads->takeCalls(), (std::vector<std::string>{"show " + settings.AD_REWARD_VIDEO_ZONE,
                                                           "show " + settings.AD_REWARD_VIDEO_ZONE}));
    ads->send("completed");
    ads->send("completed");
    // The second request replaces the callback of the first, and the first completion uses it up.
    // Paying both would give 11, and paying the last one twice would give 20.
    EXPECT_EQ(granted, 10);
    EXPECT_EQ(completions, 2) << "every completion is announced";
}

TEST_F(Bridge, NoCompletionNoCoins) {
    requestVideo(200);
    ads->send("loaded");
    ads->send("something else");
    EXPECT_EQ(granted, 0);
    // The callback is still waiting, because neither loaded nor an unknown phase counts as a
    // completion.
    EXPECT_TRUE(bridge->hasPendingReward());
}

TEST_F(Bridge, TheSimulatorGrantsAtOnceAndShowsTheAlert) {
    rt->device.simulator = true;
    requestVideo(200);
    EXPECT_EQ(granted, 200) << "granted before the alert is dismissed";
    ASSERT_TRUE(rt->alerts.current());
    EXPECT_EQ(rt->alerts.current()->title, "Simulator");
    EXPECT_EQ(rt->alerts.current()->message, "Ads not available on sim, awarding rewarded video prize");
    EXPECT_EQ(rt->alerts.current()->buttons, (std::vector<std::string>{"OK"}));
    EXPECT_TRUE(ads->takeCalls().empty());
}

// A grown-up switched advertising off before launch.
struct BridgeWithoutAds : Bridge {
    void SetUp() override {
        // The flag has to be cleared before the base SetUp, which would otherwise start the
        // service while advertising is still on. The bridge is initialized only after the setting
        // is off.
        startsWithAdvertising = false;
        Bridge::SetUp();
        parents.advertising = false;
        bridge->initialize();
    }
};

TEST_F(BridgeWithoutAds, AsksNothingOfTheServiceNotEvenItsStart) {
    EXPECT_TRUE(ads->appId.empty()) << "the service was not even started";
    EXPECT_FALSE(ads->listener);
    rt->bus.dispatch("showInterstitial");
    rt->frame(500);
    requestVideo(200);
    rt->frame(500);
    EXPECT_TRUE(ads->takeCalls().empty());
}

TEST_F(BridgeWithoutAds, ARewardedVideoGrantsAtOnceEvenInTheSimulator) {
    for (bool simulator : {false, true}) {
        rt->device.simulator = simulator;
        // Reset on each pass so that 200 means this pass paid. completions is left to add up and
        // reaches 2, one for each pass.
        granted = 0;
        requestVideo(200);
        EXPECT_EQ(granted, 200);
        EXPECT_FALSE(bridge->hasPendingReward());
        EXPECT_EQ(rt->alerts.count(), 0u) << "no video, so nothing to explain";
    }
    EXPECT_EQ(completions, 2);
}

TEST_F(BridgeWithoutAds, SwitchedOnLaterTheServiceStartsOnce) {
    parents.advertising = true;
    bridge->advertisingAllowed();
    bridge->advertisingAllowed();
    EXPECT_EQ(ads->appId, settings.AD_APP_ID);
    ads->send("init");
    EXPECT_EQ(ads->takeCalls(), (std::vector<std::string>{"load " + settings.AD_REWARD_VIDEO_ZONE}));
}

TEST_F(Bridge, SwitchedOffMeanwhileTheServicesLateReportsAskForNothing) {
    // The service was started with advertising on. The bridge sees the change made here in the
    // test's own settings object, so it must look at the setting again whenever a phase or a
    // request comes in.
    parents.advertising = false;
    ads->send("init");
    ads->send("loaded");
    rt->bus.dispatch("showInterstitial");
    rt->frame(200);
    EXPECT_TRUE(ads->takeCalls().empty());
}

}  // namespace
