/*
 * Checks Tweens, which moves object properties over time and also serves as the timer queue. A
 * TweenSpec says what to change, for how long and what to call at the end; to() and after() return
 * a handle for cancelling, and update() advances everything and runs the completions that are due.
 * Some tests drive a bare Tweens with hand-picked times, others go through the runtime's frame
 * loop to pin down the exact frame. The later tests cover completions that start, cancel or remove
 * things in the middle of an update, and objects that vanish while tweens still refer to them.
 */
#include "platform/tween.h"
#include "unit/platform_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using support::addRect;
using support::runFrames;

namespace {

// Sets only x, so the other properties stay unnamed and the tween leaves them alone.
TweenSpec moveX(double target, double time, std::function<void()> done = nullptr) {
    TweenSpec spec;
    spec.to.x = target;
    spec.time = time;
    spec.onComplete = std::move(done);
    return spec;
}

// Frames of the game loop until the time is reached (the first frame comes
// one step after the tween starts).
int framesFor(double ms) { return int(std::ceil(ms / kFrameMs - 1e-9)); }

}  // namespace

// --- timing on the game loop -------------------------------------------------

class TweenDuration : public ::testing::TestWithParam<double> {};

TEST_P(TweenDuration, CompletesInTheFrameItsTimeIsReachedWithTheExactFinalValue) {
    support::TestGame game;
    auto& rt = game.runtime;
    auto rect = addRect(*rt.stage.root(), 0, 0, 10, 10);
    double duration = GetParam();
    // Stays negative until the completion runs, which both ends the loop below and marks a tween
    // that never finished.
    int completedInFrame = -1;
    int frame = 0;
    TweenSpec spec = moveX(100, duration, [&] { completedInFrame = frame; });
    spec.easing = Easing::OutBack;  // overshoots on the way: the end must still be exact
    spec.to.alpha = 0.3;
    rt.tweens.to(rect, spec);

    // The completion reads frame by reference, so it records the frame being run. The three spare
    // frames let a late completion be reported with its number, and keep the loop finite if there
    // is none.
    for (frame = 1; frame <= framesFor(duration) + 3 && completedInFrame < 0; ++frame) {
        rt.frame(kFrameMs);
        if (completedInFrame < 0) {
            EXPECT_NE(rect->x, 100) << "frame " << frame;
        }
    }
    // framesFor takes a tiny amount off the quotient before rounding up, so that a duration of
    // whole frames does not gain one through rounding error: 12.0000000001 gives 12, while 12.5
    // gives 13.
    EXPECT_EQ(completedInFrame, framesFor(duration));
    EXPECT_EQ(rect->x, 100);
    // Compared exactly on purpose. Interpolating from 1 with 1 + (0.3 - 1) gives
    // 0.30000000000000004 in doubles, so arithmetic alone may miss the target.
    EXPECT_EQ(rect->alpha, 0.3);
    EXPECT_EQ(rt.tweens.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Durations, TweenDuration,
                         ::testing::Values(100.0, 200.0, 250.0, 500.0, 1000.0, 1500.0, 3000.0, 10000.0));

TEST(Tweens, MoveLinearlyByDefaultAndFollowTheirEasing) {
    struct Case {
        Easing easing;
        double atHalf;
    };
    for (const Case& c : {Case{Easing::Linear, 50}, Case{Easing::InQuad, 25}, Case{Easing::OutQuad, 75},
                          Case{Easing::InOutQuad, 50}}) {
        Tweens tweens;
        auto rect = std::make_shared<Rect>();
        TweenSpec spec = moveX(100, 400);
        spec.easing = c.easing;
        tweens.to(rect, spec);
        // update() takes the time on the clock, not a step: 100 and then 200 are a quarter and a
        // half of the 400 the tween lasts.
        tweens.update(100);
        double quarter = rect->x;
        tweens.update(200);
        EXPECT_NEAR(rect->x, c.atHalf, 1e-9) << int(c.easing);
        // Linear and InOutQuad both stand at 50 halfway, so only the quarter point tells them
        // apart.
        EXPECT_NEAR(quarter, 100 * ease(c.easing, 0.25), 1e-9) << int(c.easing);
    }
}

TEST(Tweens, LeaveUntouchedThePropertiesTheyDoNotName) {
    Tweens tweens;
    auto rect = std::make_shared<Rect>();
    rect->y = 7;
    rect->rotation = 30;
    TweenSpec spec;
    spec.to.xScale = 2;
    spec.to.yScale = 3;
    spec.time = 100;
    tweens.to(rect, spec);
    // The tween is already running but names no x, so it must neither restore the old value nor
    // overwrite this one.
    rect->x = 5;  // moved by the game meanwhile
    tweens.update(50);
    tweens.update(100);
    EXPECT_EQ(rect->xScale, 2);
    EXPECT_EQ(rect->yScale, 3);
    EXPECT_EQ(rect->x, 5);
    EXPECT_EQ(rect->y, 7);
    EXPECT_EQ(rect->rotation, 30);
}

TEST(Tweens, ByDeltaMoveFromWhereTheObjectIsWhenTheyStart) {
    Tweens tweens;
    auto rect = std::make_shared<Rect>();
    rect->x = 10;
    rect->rotation = 90;
    TweenSpec spec;
    spec.to.x = 30;
    spec.to.rotation = -45;
    spec.delta = true;
    spec.delay = 100;
    spec.time = 200;
    tweens.to(rect, spec);
    tweens.update(50);
    rect->x = 20;  // moved during the delay: the offset applies from here
    tweens.update(200);
    // The move runs from 100 to 300 on the clock, so 200 is halfway: 20 plus half of 30 is 35.
    // Starting from the x at the time of the call would give 25.
    EXPECT_NEAR(rect->x, 35, 1e-9);
    tweens.update(300);
    EXPECT_EQ(rect->x, 50);
    EXPECT_EQ(rect->rotation, 45);
}

TEST(Tweens, WaitOutTheirDelayBeforeMovingAndFinishAfterDelayPlusTime) {
    support::TestGame game;
    auto& rt = game.runtime;
    auto rect = addRect(*rt.stage.root(), 0, 0, 10, 10);
    bool done = false;
    TweenSpec spec = moveX(60, 200, [&done] { done = true; });
    spec.delay = 300;
    rt.tweens.to(rect, spec);
    runFrames(rt, framesFor(300));
    // The delay is only just used up in this frame, so no movement shows yet; the next frame
    // brings the first.
    EXPECT_EQ(rect->x, 0);
    runFrames(rt, 1);
    EXPECT_GT(rect->x, 0);
    // With the frames already run, this stops one frame short of framesFor(500), so the single
    // frame after it must be the one that completes.
    runFrames(rt, framesFor(500) - framesFor(300) - 2);
    EXPECT_FALSE(done);
    runFrames(rt, 1);
    EXPECT_TRUE(done);
    EXPECT_EQ(rect->x, 60);
}

TEST(Tweens, WithoutPropertiesArePlainWaits) {
    Tweens tweens;
    std::vector<double> firedAt;
    TweenSpec spec;
    spec.time = 250;
    spec.onComplete = [&] { firedAt.push_back(tweens.now()); };
    tweens.to(nullptr, spec);
    // Goes on well past 250 so that a wait firing twice would add a second entry.
    for (double t = 50; t <= 500; t += 50) tweens.update(t);
    EXPECT_EQ(firedAt, (std::vector<double>{250}));
}

// --- cancellation -----------------------------------------------------------

struct CancelCase {
    const char* what;
    std::function<void(Tweens&, const std::vector<TweenHandle>&)> cancel;
    std::vector<std::string> completed;  // of "a" (tag one), "b" (tag two), "c" (no tag), "d" (tag one)
};
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.what; }

class TweenCancel : public ::testing::TestWithParam<CancelCase> {};

// Four tweens of 200 are cancelled at the halfway mark, and what completes afterwards must match
// in content and in order, which is the order they were started in.
TEST_P(TweenCancel, StopsExactlyTheTweensMeantAndCallsNothingForThem) {
    Tweens tweens;
    std::vector<std::string> completed;
    std::vector<TweenHandle> handles;
    std::vector<std::shared_ptr<Rect>> rects;
    const char* tags[] = {"one", "two", "", "one"};
    const char* names[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        rects.push_back(std::make_shared<Rect>());
        TweenSpec spec = moveX(100, 200, [&completed, name = names[i]] { completed.push_back(name); });
        spec.tag = tags[i];
        handles.push_back(tweens.to(rects.back(), spec));
    }
    tweens.update(100);
    GetParam().cancel(tweens, handles);
    // A tween that survived its cancellation would move its rect from 50 to 75 here, even if its
    // completion were suppressed.
    tweens.update(150);
    tweens.update(1000);
    EXPECT_EQ(completed, GetParam().completed);
    for (int i = 0; i < 4; ++i) {
        // Completed tweens leave their rect at 100. Cancelled ones leave it at 50, neither jumping
        // to the end nor going back to the start.
        bool finished = std::find(completed.begin(), completed.end(), names[i]) != completed.end();
        EXPECT_EQ(rects[size_t(i)]->x, finished ? 100 : 50) << names[i] << " stays where it was cancelled";
    }
}

// Tag one is carried by both a and d, so cancelling it leaves b and c. The empty tag matches
// nothing, although c has an empty tag; otherwise cancelTag with an empty string would stop every
// untagged tween.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenCancel,
    ::testing::Values(
        CancelCase{"nothing", [](Tweens&, const auto&) {}, {"a", "b", "c", "d"}},
        CancelCase{"by handle", [](Tweens& t, const auto& h) { t.cancel(h[1]); }, {"a", "c", "d"}},
        CancelCase{"by an unknown handle", [](Tweens& t, const auto&) { t.cancel(999); }, {"a", "b", "c", "d"}},
        CancelCase{"by tag", [](Tweens& t, const auto&) { t.cancelTag("one"); }, {"b", "c"}},
        CancelCase{"by a tag nobody carries", [](Tweens& t, const auto&) { t.cancelTag("three"); },
                   {"a", "b", "c", "d"}},
        CancelCase{"by the empty tag, which is no tag", [](Tweens& t, const auto&) { t.cancelTag(""); },
                   {"a", "b", "c", "d"}},
        CancelCase{"all", [](Tweens& t, const auto&) { t.cancelAll(); }, {}}));

TEST(Tweens, ReportWhatIsStillRunning) {
    Tweens tweens;
    TweenSpec tagged;
    tagged.tag = "shelf";
    tagged.time = 100;
    TweenHandle a = tweens.to(nullptr, tagged);
    tweens.to(nullptr, tagged);
    TweenHandle c = tweens.after(300, [] {});
    EXPECT_EQ(tweens.count(), 3u);
    EXPECT_EQ(tweens.countTag("shelf"), 2u);
    // Takes effect at once: the handle and the tag count change without an update in between.
    tweens.cancel(a);
    EXPECT_FALSE(tweens.isRunning(a));
    EXPECT_EQ(tweens.countTag("shelf"), 1u);
    tweens.update(100);
    EXPECT_EQ(tweens.countTag("shelf"), 0u);
    EXPECT_TRUE(tweens.isRunning(c));
    tweens.update(300);
    EXPECT_FALSE(tweens.isRunning(c));
    EXPECT_EQ(tweens.count(), 0u);
}

TEST(Tweens, ACompletionMayCancelATweenDueInTheSameFrame) {
    Tweens tweens;
    std::vector<std::string> fired;
    // Captured by reference because the first callback is created before the second handle exists.
    // It is filled in by the time update() runs the callback.
    TweenHandle second = 0;
    tweens.after(100, [&] {
        fired.push_back("first");
        tweens.cancel(second);
    });
    second = tweens.after(100, [&] { fired.push_back("second"); });
    tweens.update(100);
    // A second update shows that the cancelled callback was dropped and not just put off by a
    // frame.
    tweens.update(200);
    EXPECT_EQ(fired, (std::vector<std::string>{"first"}));
}

TEST(Tweens, ACompletionThatCancelsAllAlsoStopsTweensItStarted) {
    Tweens tweens;
    int fired = 0;
    tweens.after(100, [&] {
        ++fired;
        // Would be due at 110, so the update to 500 below would fire it if cancelAll spared tweens
        // started within the same completion.
        tweens.after(10, [&] { ++fired; });
        tweens.cancelAll();
    });
    tweens.update(100);
    tweens.update(500);
    EXPECT_EQ(fired, 1);
}

// --- timers -----------------------------------------------------------------

TEST(Timers, FireOnceInTheFrameTheirDelayIsReached) {
    support::TestGame game;
    auto& rt = game.runtime;
    std::vector<int> firedInFrame;
    int frame = 0;
    rt.tweens.after(200, [&] { firedInFrame.push_back(frame); });
    // Even a zero delay waits for the next frame. Had it fired inside the call, the recorded frame
    // would be 0 and not 1.
    rt.tweens.after(0, [&] { firedInFrame.push_back(frame); });
    // Runs on after the longer timer is due, so a repeated firing would show.
    for (frame = 1; frame <= 30; ++frame) rt.frame(kFrameMs);
    EXPECT_EQ(firedInFrame, (std::vector<int>{1, framesFor(200)}));
}

TEST(Timers, CanBeCancelled) {
    Tweens tweens;
    int fired = 0;
    TweenHandle h = tweens.after(100, [&] { ++fired; });
    tweens.update(50);
    tweens.cancel(h);
    tweens.update(500);
    EXPECT_EQ(fired, 0);
}

TEST(Timers, StartedFromACompletionCountFromThatFrameAndNotBefore) {
    Tweens tweens;
    std::vector<double> firedAt;
    tweens.after(100, [&] {
        firedAt.push_back(tweens.now());
        tweens.after(0, [&] { firedAt.push_back(tweens.now()); });
        tweens.after(50, [&] { firedAt.push_back(tweens.now()); });
    });
    // At 100 the outer timer starts two more. The zero delay waits for the next update, at 125,
    // and is not run within the current one; the 50 counts from 100 and ends at 150.
    for (double t = 100; t <= 200; t += 25) tweens.update(t);
    EXPECT_EQ(firedAt, (std::vector<double>{100, 125, 150}));
}

// --- objects that go away ---------------------------------------------------

struct GoneCase {
    const char* what;
    // The object comes as a reference to the test's own pointer, so that a case can also give up
    // the last reference to it.
    std::function<void(Group& stage, Group& holder, std::shared_ptr<Rect>& object)> remove;
};
void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.what; }

class TweenOnRemovedObject : public ::testing::TestWithParam<GoneCase> {};

// In three of the cases the test still holds the object, so it is the removal that must end the
// tweens, not the object's destruction. Having no parent is not enough: rects that were never
// inserted tween normally in the tests above.
TEST_P(TweenOnRemovedObject, EndsQuietly) {
    Tweens tweens;
    Group stage;
    auto holder = std::make_shared<Group>();
    stage.insert(holder);
    auto object = addRect(*holder, 0, 0, 10, 10);
    int called = 0;
    tweens.to(object, moveX(100, 200, [&] { ++called; }));
    // Three kinds of work hang on the object: a running tween, a timer that names it as owner, and
    // a tween still in its delay. All must go together.
    tweens.after(300, [&] { ++called; }, "", object);
    TweenSpec delayed = moveX(100, 200, [&] { ++called; });
    delayed.delay = 500;
    tweens.to(object, delayed);
    tweens.update(100);
    GetParam().remove(stage, *holder, object);
    tweens.update(150);
    // At 150 none of the three is due, so an empty queue means they were dropped and did not
    // finish.
    EXPECT_EQ(tweens.count(), 0u);
    // Later than the last possible end, 500 plus 200, so any callback left behind would have run.
    tweens.update(2000);
    EXPECT_EQ(called, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TweenOnRemovedObject,
                         ::testing::Values(GoneCase{"removed itself",
                                                    [](Group&, Group&, std::shared_ptr<Rect>& o) { o->removeSelf(); }},
                                           GoneCase{"its group removed",
                                                    [](Group&, Group& h, std::shared_ptr<Rect>&) { h.removeSelf(); }},
                                           GoneCase{"emptied from its stage",
                                                    [](Group& s, Group&, std::shared_ptr<Rect>&) { s.removeAll(); }},
                                           GoneCase{"removed and let go",
                                                    [](Group&, Group&, std::shared_ptr<Rect>& o) {
                                                        o->removeSelf();
                                                        o.reset();
                                                    }}));

TEST(Tweens, OnAnObjectDoNotKeepItAlive) {
    Tweens tweens;
    std::weak_ptr<Rect> watch;
    {
        auto rect = std::make_shared<Rect>();
        watch = rect;
        tweens.to(rect, moveX(100, 1000));
    }
    // Checked before any update, so the tween must hold the object weakly from the start and not
    // merely let go of it later.
    EXPECT_TRUE(watch.expired());
    tweens.update(100);
    EXPECT_EQ(tweens.count(), 0u);
}

// A screen left from a completion removes its objects in the middle of an
// update. Timers those objects own, whether checked earlier in that update or
// started in it, must not hold them beyond it.
TEST(Timers, OwnedByAnObjectRemovedDuringAnUpdateEndWithThatUpdate) {
    // The two rounds put the owned timer on either side of the removal: already in the queue ahead
    // of the removing timer, or added during the same update just before it.
    for (bool startedInTheUpdate : {false, true}) {
        SCOPED_TRACE(startedInTheUpdate ? "started in the update" : "checked before the removal");
        Tweens tweens;
        Group stage;
        auto object = addRect(stage, 0, 0, 10, 10);
        std::weak_ptr<DisplayObject> watch = object;
        int called = 0;
        // The timer holds its owner, as a flip-book's frame timer holds its group.
        auto startOwnTimer = [&tweens, &called](const ObjectPtr& owner) {
            // The callback owns the object and the queue owns the callback, so the object lives
            // until the timer is dropped. Letting the timer wait for its 300 would keep a removed
            // object that long.
            tweens.after(300, [&called, owner] { ++called; }, "", owner);
        };
        if (startedInTheUpdate)
            tweens.after(100, [startOwnTimer, object] { startOwnTimer(object); });
        else
            startOwnTimer(object);
        // Registered last with the same due time, so it runs after the timers above. Its own copy
        // of the pointer must also be released once it has fired.
        tweens.after(100, [object] { object->removeSelf(); });
        // From here on only the tree and the callbacks in the queue keep the object alive.
        object.reset();
        // This one update must fire what is due, notice the removal and drop the owned timer,
        // since both checks below follow without another.
        tweens.update(100);
        EXPECT_EQ(tweens.count(), 0u);
        EXPECT_TRUE(watch.expired()) << "a timer holds the removed object";
        tweens.update(1000);
        EXPECT_EQ(called, 0);
    }
}
