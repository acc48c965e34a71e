/*
 * Tests the alerts that the runtime draws on the stage's overlay, answered either by press() with
 * a button's label or by a tap on the button itself. Alerts form a stack: current() is the newest,
 * only its buttons can be pressed, and closing it brings back the one below. The answer reaches
 * the callback given to show() as the button's position, counted from one. Besides the answers,
 * the tests check that the overlay is empty once all alerts are closed and that no touch gets past
 * an open alert.
 */
#include "platform/native.h"
#include "unit/platform_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// The on-screen button of the top alert with that label.
ObjectPtr alertButton(Runtime& rt, const std::string& label) {
    ObjectPtr found;
    // The search doesn't stop at a match, so of several buttons with the same label the one
    // visited last is returned. Without a match the result is null, which callers must rule out
    // before tapping.
    forEachObject(rt.stage.overlay(), [&](const ObjectPtr& o) {
        if (o->name == "alert_button" && o->fields.text("label") == label) found = o;
    });
    return found;
}

void tapOn(Runtime& rt, const ObjectPtr& object) {
    auto box = object->contentBounds();
    // An object without bounds has no place to tap. The check ends this helper, not the test that
    // called it.
    ASSERT_TRUE(box.has_value());
    support::tapAt(rt, box->centerX(), box->centerY());
}

// A screen-wide object beneath any alert that records what reaches it.
struct Beneath {
    std::vector<std::string> heard;
    // The listeners hold this object's address, so it must stay in place for as long as the
    // runtime sends touches.
    explicit Beneath(Runtime& rt) {
        auto floor = support::addRect(*rt.stage.root(), kCanvasWidth / 2, kCanvasHeight / 2, kCanvasWidth,
                                      kCanvasHeight);
        floor->addListener("touch", [this](TouchEvent& e) {
            heard.push_back(phaseName(e.phase));
            // Returning false leaves the touch unclaimed, so both the touch phases and the tap
            // that follows are noted.
            return false;
        });
        floor->addListener("tap", [this](TouchEvent&) {
            heard.push_back("tap");
            return false;
        });
    }
};

}  // namespace

TEST(Alerts, ShowTheirContentAndReportTheButtonPressedFromOne) {
    struct Case {
        std::vector<std::string> buttons;
        std::string press;
        int expected;
    };
    // Each case has its own runtime. "No" is the second label of its alert, so the callback gets 2
    // and not the index 1.
    for (const Case& c : {Case{{"OK"}, "OK", 1}, Case{{"Yes", "No"}, "No", 2}, Case{{"A", "B", "C"}, "C", 3}}) {
        support::TestGame game;
        auto& rt = game.runtime;
        std::vector<int> pressed;
        rt.alerts.show({"Shop closed", "Come back soon!", c.buttons}, [&pressed](int b) { pressed.push_back(b); });
        ASSERT_NE(rt.alerts.current(), nullptr);
        EXPECT_EQ(rt.alerts.current()->title, "Shop closed");
        EXPECT_EQ(rt.alerts.current()->message, "Come back soon!");
        EXPECT_EQ(rt.alerts.current()->buttons, c.buttons);

        // An unknown label is refused without closing the alert or calling the callback, so the
        // right label still works afterwards.
        EXPECT_FALSE(rt.alerts.press("Maybe"));
        EXPECT_TRUE(pressed.empty());
        EXPECT_TRUE(rt.alerts.press(c.press));
        EXPECT_EQ(pressed, (std::vector<int>{c.expected}));
        EXPECT_EQ(rt.alerts.current(), nullptr);
        // The alert's objects must leave the overlay too, or they would go on covering the screen
        // after the answer.
        EXPECT_EQ(rt.stage.overlay()->numChildren(), 0u);
        EXPECT_FALSE(rt.alerts.press(c.press));  // closed: nothing more to press
    }
}

TEST(Alerts, AreAnsweredByTappingTheirButtons) {
    support::TestGame game;
    auto& rt = game.runtime;
    std::vector<int> pressed;
    rt.alerts.show({"Buy?", "", {"Yes", "No"}}, [&pressed](int b) { pressed.push_back(b); });
    auto no = alertButton(rt, "No");
    ASSERT_NE(no, nullptr);
    tapOn(rt, no);
    EXPECT_EQ(pressed, (std::vector<int>{2}));
    EXPECT_EQ(rt.alerts.count(), 0u);
}

TEST(Alerts, SwallowEveryTouchBeneathThem) {
    support::TestGame game;
    auto& rt = game.runtime;
    Beneath beneath(rt);
    rt.alerts.show({"Hello", "A message", {"OK"}});
    auto ok = alertButton(rt, "OK");
    ASSERT_NE(ok, nullptr);
    // The bounds are copied while the alert is open, to be used for the drag that starts on its
    // button.
    auto okBox = *ok->contentBounds();
    const Point taps[] = {{5, 5},                                 // a far corner, on the dimmed backdrop
                          {kCanvasWidth / 2, kCanvasHeight / 2},  // the middle of the panel
                          {kCanvasWidth / 2, 200}};               // the title
    for (const Point& p : taps) support::tapAt(rt, p.x, p.y);
    // The last drag begins 3 units inside the corner of the OK button and ends 100 units away both
    // ways. It must not count as a press, which the alert count after the loop confirms.
    const Point drags[] = {{5, 5}, {kCanvasWidth / 2, 200}, {okBox.xMin + 3, okBox.yMin + 3}};
    for (const Point& p : drags) {
        rt.touch(Phase::Began, p.x, p.y);
        rt.touch(Phase::Moved, p.x + 100, p.y + 100);
        rt.touch(Phase::Ended, p.x + 100, p.y + 100);
    }
    EXPECT_TRUE(beneath.heard.empty());
    // The alert is still open: neither the taps on backdrop, panel and title nor the drags
    // answered it.
    EXPECT_EQ(rt.alerts.count(), 1u);

    rt.alerts.press("OK");
    support::tapAt(rt, 5, 5);
    // The same corner now reaches the object below, first as the two touch phases and then as the
    // tap. This shows that it was the alert that kept it quiet before.
    EXPECT_EQ(beneath.heard, (std::vector<std::string>{"began", "ended", "tap"}));
}

TEST(Alerts, StackWithTheNewestOnTop) {
    support::TestGame game;
    auto& rt = game.runtime;
    std::vector<std::string> answered;
    rt.alerts.show({"first", "", {"OK"}}, [&](int) { answered.push_back("first"); });
    rt.alerts.show({"second", "", {"Close"}}, [&](int) { answered.push_back("second"); });
    EXPECT_EQ(rt.alerts.current()->title, "second");
    // Only the top alert is asked, so the label of a covered one is refused and both alerts stay
    // open.
    EXPECT_FALSE(rt.alerts.press("OK"));  // belongs to the one below
    tapOn(rt, alertButton(rt, "Close"));
    EXPECT_EQ(rt.alerts.current()->title, "first");
    tapOn(rt, alertButton(rt, "OK"));
    EXPECT_EQ(answered, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(rt.alerts.count(), 0u);
}

TEST(Alerts, ACallbackMayOpenTheNextAlert) {
    support::TestGame game;
    auto& rt = game.runtime;
    int answers = 0;
    // The new alert is opened while the first is still being answered, so closing the first must
    // not take the second with it. After the tap the second has to be the current one.
    rt.alerts.show({"one", "", {"Next"}}, [&](int) {
        ++answers;
        rt.alerts.show({"two", "", {"Done"}}, [&](int) { ++answers; });
    });
    tapOn(rt, alertButton(rt, "Next"));
    ASSERT_NE(rt.alerts.current(), nullptr);
    EXPECT_EQ(rt.alerts.current()->title, "two");
    tapOn(rt, alertButton(rt, "Done"));
    EXPECT_EQ(answers, 2);
    // Both alerts have cleaned up after themselves, the one whose callback opened another
    // included.
    EXPECT_EQ(rt.stage.overlay()->numChildren(), 0u);
}
