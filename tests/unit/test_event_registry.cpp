/*
 * Checks which event bindings the registry keeps, drops or ignores, working through the bus: the
 * fixture's helpers dispatch addEvent, removeAllEvents and removeEvent, and the registry changes
 * its bindings in answer. The tests then look at the outcome from the registry's own counts and
 * from how often the handlers run when the bound event is dispatched. Googletest builds a new
 * fixture for each test, so bus, registry and call counter start afresh.
 */
#include "utility/eventManager.h"

#include "platform/event_bus.h"

#include <gtest/gtest.h>

using game::EventBinding;
using game::EventManager;
using game::OnBus;
using platform::EventBus;
using platform::Fields;

namespace {

struct Registry : ::testing::Test {
    // Must stay above registry, which takes the bus in its constructor; members are destroyed in
    // reverse, so the bus also outlives it.
    EventBus bus;
    EventManager registry{bus};
    int calls = 0;
    // Shared by the records on purpose: two records count as equal only if they hold the same
    // handler object.
    platform::Listener handler = platform::makeListener([this](const platform::Event&) { ++calls; });

    void SetUp() override { registry.initialize(); }
    void add(const EventBinding& b) { bus.dispatch("addEvent", Fields().set("data", b)); }
    void removeTag(const std::string& tag) { bus.dispatch("removeAllEvents", Fields().set("eventTag", tag)); }
    void removeName(const std::string& name) { bus.dispatch("removeEvent", Fields().set("eventName", name)); }
};

TEST_F(Registry, EqualRecordsAttachOnceAndOneRemovalLeavesNothing) {
    EventBinding b{"home_hit", handler, OnBus{}, "modes"};
    add(b);
    add(b);
    // Built separately with equal fields, so the match has to be by value and not by the identity
    // of b.
    add(EventBinding{"home_hit", handler, OnBus{}, "modes"});
    EXPECT_EQ(registry.size(), 1u);
    bus.dispatch("home_hit");
    EXPECT_EQ(calls, 1);
    removeTag("modes");
    EXPECT_EQ(registry.size(), 0u);
    // Asks the bus as well, since the registry could forget a binding and still leave its listener
    // attached.
    EXPECT_EQ(bus.count("home_hit"), 0u);
    bus.dispatch("home_hit");
    EXPECT_EQ(calls, 1);
}

TEST_F(Registry, RecordWithoutTagMatchesAnyTag) {
    add({"home_hit", handler, OnBus{}, "modes"});
    add({"home_hit", handler, OnBus{}, std::nullopt});
    EXPECT_EQ(registry.size(), 1u);
    bus.dispatch("home_hit");
    EXPECT_EQ(calls, 1);
}

TEST_F(Registry, SameHandlerUnderTwoTagsGivesTwoBindings) {
    add({"home_hit", handler, OnBus{}, "a"});
    add({"home_hit", handler, OnBus{}, "b"});
    EXPECT_EQ(registry.size(), 2u);
    removeTag("a");
    EXPECT_EQ(registry.size(), 1u);
    EXPECT_EQ(registry.countTag("b"), 1u);
}

TEST_F(Registry, DifferentHandlersAreNotDuplicates) {
    // Adds 10 where the shared handler adds 1, so 11 means that each ran exactly once.
    auto other = platform::makeListener([this](const platform::Event&) { calls += 10; });
    add({"home_hit", handler, OnBus{}, "a"});
    add({"home_hit", other, OnBus{}, "a"});
    bus.dispatch("home_hit");
    EXPECT_EQ(calls, 11);
}

TEST_F(Registry, RemovalsThatMatchNothingChangeNothing) {
    add({"home_hit", handler, OnBus{}, "a"});
    removeTag("nobody");
    removeName("no_such_event");
    EXPECT_EQ(registry.size(), 1u);
}

TEST_F(Registry, RemoveByNameDropsEveryBindingOfThatEvent) {
    add({"home_hit", handler, OnBus{}, "a"});
    add({"home_hit", handler, OnBus{}, "b"});
    add({"play_hit", handler, OnBus{}, "a"});
    removeName("home_hit");
    EXPECT_EQ(registry.size(), 1u);
    bus.dispatch("home_hit");
    bus.dispatch("play_hit");
    EXPECT_EQ(calls, 1);
}

TEST_F(Registry, HandlerThatDropsItsOwnTagDuringDeliveryIsSafe) {
    int later = 0;
    auto leaving = platform::makeListener([this](const platform::Event&) { removeTag("screen"); });
    auto after = platform::makeListener([&](const platform::Event&) { ++later; });
    add({"home_hit", leaving, OnBus{}, "screen"});
    // Added second, so its turn comes after leaving has already removed the tag from both.
    add({"home_hit", after, OnBus{}, "screen"});
    bus.dispatch("home_hit");
    EXPECT_EQ(later, 0) << "a binding removed during the delivery is not called afterwards";
    EXPECT_EQ(registry.size(), 0u);
}

TEST_F(Registry, RecordWithoutNameOrHandlerIsIgnored) {
    add({std::nullopt, handler, OnBus{}, "a"});
    add({"home_hit", nullptr, OnBus{}, "a"});
    EXPECT_EQ(registry.size(), 0u);
}

}  // namespace
