// Half an hour of a child going round the menus, which ask for an
// interstitial on every visit to mode select and to the department select:
// the simulated network fills none in the first two minutes and at most one
// in every three minutes of play, and the game goes on as before around the
// requests it leaves unfilled.
#include "flow_support.h"

#include "platform/backends/simulated_ads.h"

#include <iostream>

namespace {

using namespace flows;

constexpr double kMinute = 60000;

struct PacedPlay {
    TestGame g{realSizes()};
    platform::SimulatedAds& ads;
    std::vector<double> shownAt;
    double cardSince = -1;

    PacedPlay() : ads(dynamic_cast<platform::SimulatedAds&>(g.rt.ads())) { g.start(); }
    double now() const { return g.rt.clock.now(); }

    // Plays on frame by frame, noting each card as it comes up; the child
    // closes it after two seconds.
    void play(double ms) {
        for (double end = now() + ms; now() < end;) {
            g.wait(platform::kFrameMs);
            if (ads.interstitialsShown() > int(shownAt.size())) {
                shownAt.push_back(now());
                cardSince = now();
            }
            if (cardSince >= 0 && now() - cardSince >= 2000) closeCard();
        }
    }
    void closeCard() {
        if (ads.isShowing()) tapOn(g, "ad_close");
        cardSince = -1;
    }
    void visit(const std::string& button, const std::string& scene) {
        closeCard();
        tapOn(g, button);
        ASSERT_EQ(g.scene(), scene);
        play(4000);
    }
};

TEST(AdPacing, OverHalfAnHourOfPlayNoneInTheFirstTwoMinutesAndAtMostOneEveryThree) {
    PacedPlay p;
    EventCounter requests(p.g.rt.bus, "showInterstitial");
    while (p.now() < 30 * kMinute && !HasFatalFailure()) {
        p.visit("button_play", "scene_modes");
        p.visit("supermarket", "scene_supermarket_modes");
        p.visit("button_home", "scene_menu");
    }
    std::cout << requests.count << " interstitials asked for in " << p.now() / kMinute << " minutes; shown at minute";
    for (double at : p.shownAt) std::cout << " " << at / kMinute;
    std::cout << "\n";

    EXPECT_GE(requests.count, 2 * 30 * 60 / 12) << "two requests every round of twelve seconds";
    ASSERT_FALSE(p.shownAt.empty());
    EXPECT_GE(p.shownAt.front(), 2 * kMinute);
    for (size_t i = 1; i < p.shownAt.size(); ++i)
        EXPECT_GE(p.shownAt[i] - p.shownAt[i - 1], 3 * kMinute - platform::kFrameMs) << "card " << i + 1;
    EXPECT_LE(p.shownAt.size(), 10u) << "one at two minutes, then one every three until thirty";
    EXPECT_GE(p.shownAt.size(), 9u) << "asked this often, the network fills as soon as it may";
}

TEST(AdPacing, AtLaunchTheMenusAskAndNothingShowsYetAndThePlayGoesOn) {
    PacedPlay p;
    p.visit("button_play", "scene_modes");
    p.visit("supermarket", "scene_supermarket_modes");
    tapOn(p.g, "level1");
    EXPECT_EQ(p.g.scene(), "scene_restock") << "no card stood in the way";
    EXPECT_TRUE(p.shownAt.empty());
    auto calls = p.g.rt.ads().takeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "load"), 2) << "both screens asked as before";
}

}  // namespace
