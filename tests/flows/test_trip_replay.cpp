// The replayed trip that the frame benchmarks play on the desktop and in the
// page: it must still get from the title to the coins as the screens change,
// keep every frame under the screen it showed, and stop with a reason when
// what it looks for is not there.
#include "automation/tripReplay.h"
#include "flow_support.h"

#include <numeric>

namespace {

using namespace flows;
using automation::TripReplay;

TripReplay::TouchOut touchesOf(TestGame& g) {
    return [&g](platform::Phase phase, platform::Point p) { g.rt.touch(phase, p.x, p.y); };
}

// Plays the trip to its end; each frame is given its own number as its time.
int play(TestGame& g, TripReplay& trip) {
    int frames = 0;
    while (trip.beforeFrame()) {
        g.wait(platform::kFrameMs);
        trip.afterFrame(++frames);
        if (frames > 100000) break;
    }
    return frames;
}

TEST(TripReplay, TheSupermarketShiftEarnsItsCoinsAndEndsOnTheTitle) {
    TestGame g(realSizes());
    g.start();
    long long before = credits(g);
    auto trip = TripReplay::supermarketShift(g.rt, touchesOf(g));
    int frames = play(g, *trip);

    EXPECT_EQ(trip->failure(), "");
    EXPECT_EQ(g.scene(), "scene_menu");
    EXPECT_EQ(credits(g), before + 100);
    std::set<std::string> screens;
    int counted = 0;
    for (const auto& [name, f] : trip->screens()) {
        screens.insert(name);
        counted += f.entries + int(f.steady.size());
    }
    EXPECT_EQ(screens, (std::set<std::string>{"scene_menu", "scene_modes", "scene_modes+coin_shop", "scene_payment",
                                              "scene_register", "scene_restock", "scene_shopping",
                                              "scene_supermarket_modes", "scene_weight"}));
    EXPECT_EQ(counted, frames);
    EXPECT_EQ(trip->screens().at("scene_menu").entries, 2);  // at the start and back at the end
    EXPECT_NE(trip->report().find("trip frames " + std::to_string(frames) + " "), std::string::npos);
    EXPECT_FALSE(trip->beforeFrame());  // over is over
}

TEST(TripReplay, IdleRunsItsFramesAndTouchesNothing) {
    TestGame g(realSizes());
    g.start();
    int touches = 0;
    auto trip = TripReplay::idle(g.rt, [&](platform::Phase, platform::Point) { ++touches; }, 1000);
    EXPECT_EQ(play(g, *trip), 60);
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(trip->failure(), "");
    const auto& title = trip->screens().at("scene_menu");
    EXPECT_EQ(title.entries, 1);
    EXPECT_EQ(title.entryWorst, 1);
    ASSERT_EQ(title.steady.size(), 59u);
    EXPECT_EQ(title.steady.back(), 60);
}

TEST(TripReplay, StopsAndSaysWhatWasMissing) {
    TestGame g(realSizes());  // never started: no title screen, no play button
    auto trip = TripReplay::supermarketShift(g.rt, touchesOf(g));
    int frames = play(g, *trip);
    EXPECT_EQ(frames, 60);  // the first second's wait for the interstitials
    EXPECT_NE(trip->failure().find("nothing named button_play"), std::string::npos) << trip->failure();
    EXPECT_FALSE(trip->beforeFrame());
}

TEST(TripReplay, PercentilesOfFrameTimes) {
    std::vector<double> times{5, 1, 4, 2, 3};
    struct Case {
        double q, expected;
    } cases[] = {{0, 1}, {0.5, 3}, {0.99, 5}, {1, 5}};
    for (const auto& c : cases) EXPECT_EQ(TripReplay::percentile(times, c.q), c.expected) << c.q;
    EXPECT_EQ(TripReplay::percentile({}, 0.5), 0);
}

}  // namespace
