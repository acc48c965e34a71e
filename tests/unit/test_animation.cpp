// Frame animation: which frame shows when, passes and the end event, stop,
// unrounded frame times, and the frame timer going with the screen.
#include "layout_support.h"

#include "utility/animation.h"

#include <gtest/gtest.h>

using namespace platform;
using support::EventLog;
using support::LayoutGame;

namespace {

// The frame showing, from 1; 0 for none; -1 when several show at once.
int showing(const game::Animation& a) {
    // Zero serves both as "none so far" and as the result when no frame is visible, which works
    // because frames are counted from 1. A second visible frame ends the search with -1.
    int found = 0;
    for (size_t i = 0; i < a.frames.size(); ++i) {
        if (!a.frames[i]->isVisible) continue;
        if (found) return -1;
        found = int(i) + 1;
    }
    return found;
}

// Advances the clock in steps: a timer started when another one fires runs
// from that frame on, so each step lets at most one frame timer fire.
void advance(Runtime& rt, double ms, double step = 125) {
    // The last step is cut to what is left, so the total is ms even when it is no multiple of
    // step. The small tolerance keeps rounding in the sum from adding a tiny extra frame.
    for (double done = 0; done + 1e-9 < ms; done += step) rt.frame(std::min(step, ms - done));
}

class AnimationTest : public ::testing::Test {
protected:
    // Must come before assets, whose initializer already loads a layout through it.
    LayoutGame g;
    game::Assets assets = g.load("animations");
    game::AnimationPtr anim(const std::string& name) { return assets.at(name).animation; }
};

TEST_F(AnimationTest, InitialiseLoadsEveryFrameHiddenOnTopOfEachOtherAndPlacesTheGroupByItsCentre) {
    auto belt = anim("belt");
    ASSERT_EQ(belt->frames.size(), 4u);
    EXPECT_EQ(belt->group->children().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The group's children and the frames list hold the same objects in the same order, so
        // hiding an entry of the list hides the picture on the stage.
        EXPECT_EQ(belt->group->children()[size_t(i)], belt->frames[size_t(i)]);
        EXPECT_EQ(belt->frames[size_t(i)]->filename, "images/frame" + std::to_string(i + 1) + ".png");
        EXPECT_FALSE(belt->frames[size_t(i)]->missing);
        EXPECT_DOUBLE_EQ(belt->frames[size_t(i)]->width(), 40);
        EXPECT_DOUBLE_EQ(belt->frames[size_t(i)]->height(), 60);
    }
    EXPECT_EQ(belt->currentFrame, 0);
    EXPECT_EQ(belt->currentLoop, 1);
    EXPECT_EQ(belt->loopCount, 2);
    EXPECT_DOUBLE_EQ(belt->delay, 1000);
    EXPECT_EQ(showing(*belt), 0);
    // The group has bounds although all its frames are hidden, so its place can be checked before
    // anything plays.
    auto box = *belt->group->contentBounds();
    EXPECT_DOUBLE_EQ(box.centerX(), 568);
    EXPECT_DOUBLE_EQ(box.centerY(), 384);
}

TEST_F(AnimationTest, FourFramesTwoPassesShowEachFrameFor250MsThenEndOnceAndShowNothing) {
    auto belt = anim("belt");
    std::vector<double> endedAt;
    std::vector<game::AnimationPtr> targets;
    // The end event carries the animation itself under "target", so a listener can tell which one
    // ended without looking at the event's name.
    auto onEnd = makeListener([&](const Event& e) {
        endedAt.push_back(g.rt.clock.now());
        if (auto* t = e.fields.get<game::AnimationPtr>("target")) targets.push_back(*t);
    });
    g.rt.bus.add("end_belt", onEnd);

    belt->play();
    // The first frame must show as soon as play() returns, before the clock moves.
    std::vector<int> seen{showing(*belt)};
    for (int step = 0; step < 16; ++step) {
        g.rt.frame(125);
        // Steps are 125 ms and a frame lasts 250, so even steps end in the middle of a frame and
        // odd ones on a change. Sixteen steps make 2000 ms, which is two passes of four frames.
        if (step % 2 == 0) {
            EXPECT_EQ(showing(*belt), seen.back()) << "changed mid-frame at step " << step;
            EXPECT_TRUE(endedAt.empty());
        } else {
            seen.push_back(showing(*belt));
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4, 0}));
    ASSERT_EQ(endedAt.size(), 1u);
    // The time is a sum of timer steps, so a tiny rounding error is allowed.
    EXPECT_NEAR(endedAt[0], 2000, 1e-6);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0], belt);
    EXPECT_EQ(belt->currentFrame, 0);
    EXPECT_EQ(belt->currentLoop, 1);

    // Three more seconds would hold another whole run, so a timer left behind would show a frame
    // or raise a second end event.
    advance(g.rt, 3000);
    EXPECT_EQ(endedAt.size(), 1u);
    EXPECT_EQ(showing(*belt), 0);
    EXPECT_EQ(g.rt.tweens.count(), 0u);
    // The listener refers to local variables of this test, while the bus belongs to the fixture
    // and outlives them.
    g.rt.bus.remove("end_belt", onEnd);
}

TEST_F(AnimationTest, EndlessAnimationsCycleUntilStoppedAndNeverRaiseTheirEndEvent) {
    for (const char* name : {"walking", "idle"}) {  // loop_count -1, and 0
        SCOPED_TRACE(name);
        auto a = anim(name);
        EventLog log(g.rt.bus, {std::string("end_") + name});
        a->play();
        std::vector<int> seen;
        for (int i = 0; i < 40; ++i) {  // ten passes
            seen.push_back(showing(*a));
            g.rt.frame(250);
        }
        // Four frames repeat, so entry i shows frame i % 4 + 1: entry 3 shows frame 4 and entry 4
        // starts over with frame 1.
        for (int i = 0; i < 40; ++i) EXPECT_EQ(seen[size_t(i)], i % 4 + 1) << "at frame " << i;
        EXPECT_TRUE(log.events.empty());
        a->stop();
        EXPECT_EQ(showing(*a), 0);
        advance(g.rt, 1000);
        EXPECT_EQ(showing(*a), 0);
        EXPECT_TRUE(log.events.empty());
    }
}

TEST_F(AnimationTest, StopInMidPassHidesTheFrameAndTheNextPlayStartsAtFrameOneOfPassOne) {
    auto belt = anim("belt");
    EventLog log(g.rt.bus, {"end_belt"});
    belt->play();
    // The first pass takes 1000 ms. The other 625 are two and a half frames of 250, which stops in
    // the middle of the third frame and clear of any change.
    advance(g.rt, 1000 + 625);  // pass 2, frame 3
    ASSERT_EQ(showing(*belt), 3);
    ASSERT_EQ(belt->currentLoop, 2);
    belt->stop();
    EXPECT_EQ(showing(*belt), 0);
    EXPECT_EQ(belt->currentFrame, 0);
    EXPECT_EQ(belt->currentLoop, 1);
    // The timer is cancelled, not just ignored, so it can't fire into the run started next.
    EXPECT_EQ(g.rt.tweens.count(), 0u);

    belt->play();
    EXPECT_EQ(showing(*belt), 1);
    advance(g.rt, 1875);  // a whole new run of two passes, not what was left of the old one
    // Brings the new run to 1999 ms, and the last millisecond completes its 2000. Had the old run
    // gone on, it would have ended after 375.
    g.rt.frame(124);
    EXPECT_TRUE(log.events.empty());
    g.rt.frame(1);
    EXPECT_EQ(log.events.size(), 1u);
}

TEST_F(AnimationTest, ThreeFramesInOneSecondSwitchEvery333AndAThirdMilliseconds) {
    auto blink = anim("blink");
    blink->play();
    // Each frame shows for 333.333 ms from the moment it appeared: a time
    // rounded down to 333 would switch before 333.2, one rounded up to 334
    // not by 333.34.
    for (int next : {2, 3}) {
        g.rt.frame(333.2);
        EXPECT_EQ(showing(*blink), next - 1);
        g.rt.frame(0.14);
        EXPECT_EQ(showing(*blink), next);
    }
}

TEST_F(AnimationTest, AListenerOfTheEndEventCanPlayTheAnimationAgain) {
    auto blink = anim("blink");
    int ends = 0;
    auto again = makeListener([&](const Event&) {
        // Only the first end starts a new run, so the test stops by itself. play() is called while
        // the end event is still being delivered, so the animation must be ready to start again by
        // then.
        if (++ends < 2) blink->play();
    });
    g.rt.bus.add("end_blink", again);
    blink->play();
    // Each call lasts as long as one of blink's frames, so it lets one change happen at most. Nine
    // of them are three seconds.
    for (int i = 0; i < 9; ++i) g.rt.frame(1000.0 / 3);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(showing(*blink), 0);
    g.rt.bus.remove("end_blink", again);
}

TEST(AnimationObject, ANewAnimationIsEmptyAndNamedAnimationWithoutAName) {
    LayoutGame g;
    auto a = game::Animation::create(g.game);
    // Playing before initialize() has to be harmless: there are no frames and no group yet.
    a->play();  // nothing to play yet
    EXPECT_EQ(a->numFrames, 0);
    EXPECT_FALSE(a->group);
    // No name is given, so the default "animation" is used, and the end event below is named after
    // it. Two frames share the 100 ms pass, 50 each, which is why the clock then moves in steps of
    // 50.
    a->initialize(game::Json{{"filename", "images/frame"}, {"frames", 2}, {"delay", 100}, {"loop_count", 1}});
    EXPECT_EQ(a->name, "animation");
    EXPECT_EQ(a->frames.size(), 2u);
    EventLog log(g.rt.bus, {"end_animation"});
    a->play();
    advance(g.rt, 100, 50);
    EXPECT_EQ(log.events.size(), 1u);
}

// A screen that shows the animations layout and plays its belt, and never stops it.
class BeltScreen : public Scene {
public:
    explicit BeltScreen(game::Game& game) : game_(game) {}
    void create(const Fields&) override { assets = game::getAssets(game_, "animations", *view); }
    // Every animation of the layout is played here, the belt among them, so each has a frame timer
    // running when the screen is left.
    void showDid(const Fields&) override {
        for (auto& [name, built] : assets) built.animation->play();
    }
    game::Assets assets;

private:
    game::Game& game_;
};

TEST(AnimationScreen, TheFrameTimersEndWhenTheScreenHoldingTheAnimationsIsLeft) {
    LayoutGame g;
    // A weak pointer, so that the test doesn't itself keep the animation alive and spoil the last
    // check.
    std::weak_ptr<game::Animation> belt;
    g.rt.composer.registerScene("belt_screen", [&] {
        return std::make_unique<BeltScreen>(g.game);
    });
    g.rt.composer.registerScene("next", [] { return std::make_unique<Scene>(); });
    ASSERT_TRUE(g.rt.composer.gotoScene("belt_screen"));
    // The cast holds because the scene just opened is the one the factory above made. The pointer
    // is taken now because the screen and its assets are gone later.
    belt = static_cast<BeltScreen*>(g.rt.composer.current())->assets.at("belt").animation;
    g.rt.frame(300);
    // Belt, blink, walking and idle have one frame timer each. At 300 ms all of them are still in
    // their first pass.
    EXPECT_EQ(g.rt.tweens.count(), 4u);

    EventLog log(g.rt.bus, {"end_belt", "end_blink"});
    g.rt.composer.gotoScene("next");
    g.rt.frame(kFrameMs);
    EXPECT_EQ(g.rt.tweens.count(), 0u);
    // Long enough for both watched animations to have finished if their timers had survived the
    // change of screen.
    advance(g.rt, 5000);
    EXPECT_TRUE(log.events.empty());
    EXPECT_TRUE(belt.expired()) << "nothing keeps an animation of a left screen alive";
}

}  // namespace
