// The back requests' closer stack, and the suspend that holds the game.
#include "platform_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::BackStack;

namespace {

platform::GroupPtr panel() { return std::make_shared<platform::Group>(); }

// Runs a bare BackStack with closers that only write their label to calls, so a test reads from
// that list which closer ran and in what order.
struct Closers : ::testing::Test {
    BackStack stack;
    std::vector<std::string> calls;
    BackStack::Closer note(const std::string& what) {
        return [this, what] { calls.push_back(what); };
    }
};

// back() calls the newest closer without taking it off: only remove(), given the id push returned,
// uncovers the one beneath. The fallback runs once the stack has nothing left to call.
TEST_F(Closers, TheNewestShownOneRunsAndNothingBeneathIt) {
    auto a = panel(), b = panel();
    stack.setFallback(note("home"));
    auto first = stack.push(a, note("a"));
    auto second = stack.push(b, note("b"));
    stack.back();
    EXPECT_EQ(calls, std::vector<std::string>{"b"});
    EXPECT_EQ(stack.count(), 2u) << "it stays until its overlay closes";
    stack.remove(second);
    stack.back();
    stack.remove(first);
    stack.back();
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a", "home"}));
}

TEST_F(Closers, HiddenOnesArePassedOverAndRemovedOnesDropped) {
    auto shown = panel(), hidden = panel(), removed = panel();
    auto holder = panel();
    holder->insert(removed);
    stack.push(shown, note("shown"));
    stack.push(hidden, note("hidden"));
    stack.push(removed, note("removed"));
    // The hidden entry stays counted and can be called again once visible, while the removed one
    // is dropped for good: of three entries two are left.
    hidden->isVisible = false;
    removed->removeSelf();
    EXPECT_EQ(stack.count(), 2u);
    stack.back();
    EXPECT_EQ(calls, std::vector<std::string>{"shown"});
    hidden->isVisible = true;
    stack.back();
    EXPECT_EQ(calls, (std::vector<std::string>{"shown", "hidden"}));
}

TEST_F(Closers, AnOverlayThatWentAwayIsNeverCalled) {
    {
        // The stack must not keep an overlay alive. This handle is the only owner, so the panel is
        // destroyed at the end of the block and its closer has to be skipped.
        auto gone = panel();
        stack.push(gone, note("gone"));
    }
    stack.setFallback(note("home"));
    stack.back();
    EXPECT_EQ(calls, std::vector<std::string>{"home"});
    EXPECT_EQ(stack.count(), 0u);
}

TEST_F(Closers, ACloserMayRemoveItselfAndOpenTheNext) {
    auto a = panel(), b = panel();
    BackStack::Id first = 0;
    first = stack.push(a, [&] {
        stack.remove(first);
        stack.push(b, note("b"));
    });
    stack.back();
    stack.back();
    EXPECT_EQ(calls, std::vector<std::string>{"b"});
    // Ids that name no entry are ignored, so the one left is b, whose closer did not remove
    // itself.
    stack.remove(0);
    stack.remove(12345);
    EXPECT_EQ(stack.count(), 1u);
}

TEST_F(Closers, WithoutAFallbackNothingHappens) {
    stack.back();
    EXPECT_TRUE(calls.empty());
}

struct Suspend : ::testing::Test {
    support::TestGame g;
    platform::Runtime& rt = g.runtime;
    std::vector<std::string> events;
    platform::Listener listener = platform::makeListener(
        [this](const platform::Event& e) { events.push_back(e.fields.text("type")); });
    void SetUp() override { rt.bus.add("system", listener); }
    void TearDown() override { rt.bus.remove("system", listener); }
};

TEST_F(Suspend, HoldsTheClockTimersAndTheAudioUntilTheResume) {
    int fired = 0;
    rt.tweens.after(100, [&] { ++fired; });
    // Half of the 100 ms timer runs before the suspend. The 100 frames while suspended add
    // nothing, so the clock stays at 50 and the timer fires after 49 + 1 ms more.
    rt.frame(50);
    rt.lifecycle("applicationSuspend");
    EXPECT_TRUE(rt.suspended());
    EXPECT_TRUE(rt.audio().isPaused());
    for (int i = 0; i < 100; ++i) rt.frame(platform::kFrameMs);
    EXPECT_EQ(rt.clock.now(), 50);
    EXPECT_EQ(fired, 0);
    rt.lifecycle("applicationResume");
    EXPECT_FALSE(rt.suspended());
    EXPECT_FALSE(rt.audio().isPaused());
    rt.frame(49);
    EXPECT_EQ(fired, 0);
    rt.frame(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(Suspend, EachChangeIsRaisedOnce) {
    // A resume while running and a repeated suspend change nothing and raise nothing, so six calls
    // leave three events.
    rt.lifecycle("applicationResume");
    rt.lifecycle("applicationSuspend");
    rt.lifecycle("applicationSuspend");
    rt.lifecycle("applicationResume");
    rt.lifecycle("applicationResume");
    rt.lifecycle("applicationStart");
    EXPECT_EQ(events, (std::vector<std::string>{"applicationSuspend", "applicationResume", "applicationStart"}));
}

TEST_F(Suspend, TouchesAndBackRequestsAreNotDelivered) {
    int touched = 0, backs = 0;
    auto target = support::addRect(*rt.stage.root(), 100, 100, 50, 50);
    target->addListener("tap", [&](platform::TouchEvent&) { return ++touched > 0; });
    rt.closers.setFallback([&] { ++backs; });
    rt.lifecycle("applicationSuspend");
    support::tapAt(rt, 100, 100);
    rt.back();
    EXPECT_EQ(touched, 0);
    EXPECT_EQ(backs, 0);
    // A count of 1 after the resume shows that the tap and the back request made during the
    // suspend were dropped, not saved for later.
    rt.lifecycle("applicationResume");
    support::tapAt(rt, 100, 100);
    rt.back();
    EXPECT_EQ(touched, 1);
    EXPECT_EQ(backs, 1);
}

}  // namespace
