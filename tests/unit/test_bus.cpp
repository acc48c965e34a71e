/*
 * Tests how an EventBus delivers events by name and what holds when listeners change it in the
 * middle of a delivery. The plain tests cover order, counts and identity by handle. The table of
 * cases runs on LoggingListeners, which keeps the bus, the log of who heard what and a second
 * handle to each listener under its name, so that one listener can remove another. Each case
 * arranges its listeners, delivers the same event twice and compares both logs: the first shows
 * who was still called during the change, the second the order that remains.
 */
#include "platform/event_bus.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using platform::Event;
using platform::EventBus;
using platform::Listener;
using platform::makeListener;

namespace {

// Listeners that write their name into a shared log when they hear "ping".
struct LoggingListeners {
    EventBus bus;
    std::vector<std::string> log;
    std::map<std::string, Listener> byName;

    // Writes the name before running extra, so a listener that changes the bus still shows up
    // ahead of the effects. The closure keeps this pointer, so the object must stay where it is
    // while its bus has listeners.
    Listener add(const std::string& name, std::function<void()> extra = nullptr) {
        auto listener = makeListener([this, name, extra](const Event&) {
            log.push_back(name);
            if (extra) extra();
        });
        byName[name] = listener;
        bus.add("ping", listener);
        return listener;
    }
    // Clears the log first, so the result covers this delivery and any nested inside it, but no
    // earlier one.
    std::vector<std::string> deliver() {
        log.clear();
        bus.dispatch("ping");
        return log;
    }
};

}  // namespace

TEST(EventBus, DeliversToEveryListenerOfTheNameInTheOrderTheyWereAdded) {
    EventBus bus;
    std::vector<std::string> heard;
    for (const char* who : {"first", "second", "third"}) {
        bus.add("score", makeListener([&heard, who](const Event& e) {
            heard.push_back(std::string(who) + ":" + std::to_string(int(e.fields.number("coins"))));
        }));
    }
    bus.add("other", makeListener([&heard](const Event&) { heard.push_back("other"); }));

    bus.dispatch("score", platform::Fields().set("coins", 5));
    EXPECT_EQ(heard, (std::vector<std::string>{"first:5", "second:5", "third:5"}));

    heard.clear();
    bus.dispatch("nobody-listens");
    EXPECT_TRUE(heard.empty());
}

TEST(EventBus, ListenersAreIdentifiedByTheirHandle) {
    EventBus bus;
    int calls = 0;
    auto handler = [&calls](const Event&) { ++calls; };
    Listener a = makeListener(handler);
    Listener b = makeListener(handler);  // the same code, another listener
    // Two names share a's handle: three entries for two listeners. Removing a from e leaves e with
    // b and f with a, which is the total of 2 at the end.
    bus.add("e", a);
    bus.add("e", b);
    bus.add("f", a);
    EXPECT_EQ(bus.count("e"), 2u);
    EXPECT_EQ(bus.total(), 3u);

    bus.remove("e", a);
    EXPECT_FALSE(bus.has("e", a));
    EXPECT_TRUE(bus.has("e", b));
    EXPECT_TRUE(bus.has("f", a));  // removing from one name leaves the others
    bus.dispatch("e");
    EXPECT_EQ(calls, 1);

    bus.remove("e", a);  // already gone: nothing happens
    bus.remove("nothing", b);
    bus.add("e", nullptr);  // an empty handle is not a listener
    EXPECT_EQ(bus.total(), 2u);
}

// What listeners do to the bus while a delivery is under way, and who hears
// that delivery and the next one.
struct ChangeDuringDelivery {
    const char* what;
    std::function<void(LoggingListeners&)> setUp;
    std::vector<std::string> firstDelivery;
    std::vector<std::string> secondDelivery;
};

// GoogleTest calls this to print the parameter, which would otherwise show as raw bytes.
void PrintTo(const ChangeDuringDelivery& c, std::ostream* os) { *os << c.what; }

class EventBusChanges : public ::testing::TestWithParam<ChangeDuringDelivery> {};

TEST_P(EventBusChanges, AreSafeAndTakeEffectAsDocumented) {
    LoggingListeners l;
    GetParam().setUp(l);
    // Both deliveries use the same bus, so the second runs on whatever the first left behind.
    EXPECT_EQ(l.deliver(), GetParam().firstDelivery);
    EXPECT_EQ(l.deliver(), GetParam().secondDelivery);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventBusChanges,
    ::testing::Values(
        ChangeDuringDelivery{"a listener removes a later one",
                             [](LoggingListeners& l) {
                                 // Looks b up when a runs, not when a is added, because b does not
                                 // exist yet at this point.
                                 l.add("a", [&l] { l.bus.remove("ping", l.byName["b"]); });
                                 l.add("b");
                                 l.add("c");
                             },
                             {"a", "c"},
                             {"a", "c"}},
        ChangeDuringDelivery{"a listener removes itself",
                             [](LoggingListeners& l) {
                                 l.add("a");
                                 l.add("b", [&l] { l.bus.remove("ping", l.byName["b"]); });
                                 l.add("c");
                             },
                             {"a", "b", "c"},
                             {"a", "c"}},
        ChangeDuringDelivery{"a listener removes an earlier one",
                             [](LoggingListeners& l) {
                                 l.add("a");
                                 l.add("b", [&l] { l.bus.remove("ping", l.byName["a"]); });
                             },
                             {"a", "b"},
                             {"b"}},
        ChangeDuringDelivery{"the last listener removes every listener",
                             [](LoggingListeners& l) {
                                 l.add("a");
                                 l.add("b", [&l] {
                                     // Removes from the bus only, so the map being walked does not
                                     // change.
                                     for (auto& [name, listener] : l.byName) l.bus.remove("ping", listener);
                                 });
                             },
                             {"a", "b"},
                             {}},
        ChangeDuringDelivery{"a listener adds another: it hears only the next delivery",
                             [](LoggingListeners& l) {
                                 l.add("a", [&l] {
                                     // Without this check the second delivery would add another
                                     // late listener.
                                     if (!l.byName.count("late")) l.add("late");
                                 });
                                 l.add("b");
                             },
                             {"a", "b"},
                             {"a", "b", "late"}},
        ChangeDuringDelivery{"a listener removes a later one and adds it back",
                             [](LoggingListeners& l) {
                                 l.add("a", [&l, done = false]() mutable {
                                     if (done) return;
                                     done = true;
                                     // b has not been called yet, but adding it back counts as a
                                     // new entry: it misses this delivery and moves to the end,
                                     // behind c.
                                     l.bus.remove("ping", l.byName["b"]);
                                     l.bus.add("ping", l.byName["b"]);
                                 });
                                 l.add("b");
                                 l.add("c");
                             },
                             {"a", "c"},
                             {"a", "c", "b"}},
        ChangeDuringDelivery{"a listener delivers the same event again from inside",
                             [](LoggingListeners& l) {
                                 l.add("a", [&l, nested = false]() mutable {
                                     if (nested) return;
                                     // Set before the dispatch, since the nested delivery calls a
                                     // again and would otherwise go on without end.
                                     nested = true;
                                     l.bus.dispatch("ping");
                                 });
                                 l.add("b", [&l] { l.bus.remove("ping", l.byName["b"]); });
                             },
                             // the nested delivery removes b, so the outer one no longer calls it
                             {"a", "a", "b"},
                             {"a"}}));

TEST(EventBus, AListenerThatDropsTheLastHandleToItselfKeepsRunningSafely) {
    EventBus bus;
    std::vector<std::string> heard;
    Listener self;
    // The words live inside the closure and are read after the last outside handle is gone. The
    // delivery has to hold the listener itself until the call returns, or the loop would read
    // freed memory.
    self = makeListener([&bus, &self, &heard, words = std::vector<std::string>{"still", "here"}](const Event&) {
        bus.remove("e", self);
        self.reset();  // the bus and this variable held the only handles
        for (const auto& w : words) heard.push_back(w);
    });
    bus.add("e", self);
    bus.dispatch("e");
    EXPECT_EQ(heard, (std::vector<std::string>{"still", "here"}));
    EXPECT_EQ(bus.total(), 0u);
}
