/*
 * Checks how Stage delivers touches: which objects under the finger hear a phase, when a focus
 * overrides the hit test, when a touch also counts as a tap, and how PushButton behaves on top of
 * that. Tests build a small tree of rects, feed phases through Stage::touch and compare what the
 * listeners wrote down with an expected list, so order and silence count as much as presence.
 * Journal records for the delivery and focus tests, ButtonRig for the buttons. The coordinates
 * rely on two rules: a rect's x and y are its centre, and what is inserted later lies above.
 */
#include "platform/stage.h"
#include "unit/platform_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace platform;
using support::addRect;

namespace {

// Records which objects heard which touch phases and taps, in order.
struct Journal {
    std::vector<std::string> entries;

    // The listeners capture this, so a journal must stay at its address and outlive the last touch
    // of its test. A listener that returns true consumes the event. By default phases pass on to
    // whatever lies below, while a tap stops at the first object that hears it.
    void listen(DisplayObject& object, bool consumeTouch = false, bool consumeTap = true) {
        // Copied out so that the listeners hold no pointer to the object. They would otherwise
        // keep it alive and spoil the test that expects a removed object to be destroyed.
        std::string name = object.name;
        object.addListener("touch", [this, name, consumeTouch](TouchEvent& e) {
            entries.push_back(name + " " + phaseName(e.phase));
            return consumeTouch;
        });
        object.addListener("tap", [this, name, consumeTap](TouchEvent& e) {
            EXPECT_TRUE(e.isTap);
            entries.push_back(name + " tap");
            return consumeTap;
        });
    }
    // Empties the journal while reading it, so an expectation covers just the touches made since
    // the previous call.
    std::vector<std::string> take() { return std::exchange(entries, {}); }
};

using Lines = std::vector<std::string>;

}  // namespace

// --- delivery order and consumption ------------------------------------------

struct ConsumeCase {
    const char* what;
    bool top, middle, bottom;  // whether each of three stacked objects consumes
    Lines heard;
};
// GoogleTest finds this overload by argument lookup and prints the case's name; without it a
// failure would show the parameter as raw bytes. It has to live in the same namespace as the type.
void PrintTo(const ConsumeCase& c, std::ostream* os) { *os << c.what; }

class TouchConsumption : public ::testing::TestWithParam<ConsumeCase> {};

TEST_P(TouchConsumption, GoesTopDownUntilAListenerConsumesIt) {
    Stage stage;
    Journal journal;
    const auto& c = GetParam();
    journal.listen(*addRect(*stage.root(), 100, 100, 100, 100, "bottom"), c.bottom);
    journal.listen(*addRect(*stage.root(), 110, 100, 100, 100, "middle"), c.middle);
    journal.listen(*addRect(*stage.root(), 120, 100, 100, 100, "top"), c.top);
    addRect(*stage.root(), 500, 500, 10, 10, "elsewhere");  // on top, but not under the finger
    // The rects are 100 wide and centred at x 100, 110 and 120, so they span 50 to 150, 60 to 160
    // and 70 to 170. The finger at 115 is inside all three, and only consumption can shorten the
    // list.
    stage.touch(Phase::Began, 115, 100);
    EXPECT_EQ(journal.take(), c.heard);
}

INSTANTIATE_TEST_SUITE_P(Cases, TouchConsumption,
                         ::testing::Values(ConsumeCase{"nobody consumes", false, false, false,
                                                       {"top began", "middle began", "bottom began"}},
                                           ConsumeCase{"the top one consumes", true, false, false, {"top began"}},
                                           ConsumeCase{"the middle one consumes", false, true, false,
                                                       {"top began", "middle began"}},
                                           ConsumeCase{"only the bottom one consumes", false, false, true,
                                                       {"top began", "middle began", "bottom began"}}));

// The group has no area of its own here: it is hit through its children, left spanning x 20 to 80
// and right 170 to 230, and hears the event after the child that was hit.
TEST(TouchDelivery, AGroupsListenerHearsItsChildrenAfterThemAndBeforeWhatLiesBelow) {
    Stage stage;
    Journal journal;
    auto below = addRect(*stage.root(), 100, 100, 400, 400, "below");
    auto group = std::make_shared<Group>();
    group->name = "group";
    stage.root()->insert(group);
    auto left = addRect(*group, 50, 100, 60, 60, "left");
    auto right = addRect(*group, 200, 100, 60, 60, "right");
    // Listeners are added from the bottom up, the reverse of the expected delivery, so the journal
    // cannot come out right merely by following the order of registration.
    for (auto& o : std::vector<ObjectPtr>{below, group, left, right}) journal.listen(*o);

    stage.touch(Phase::Began, 200, 100);
    EXPECT_EQ(journal.take(), (Lines{"right began", "group began", "below began"}));
    stage.touch(Phase::Ended, 200, 100);
    // The tap comes after the whole Ended pass. All three objects listen for taps, but right is
    // asked first and consumes it, so the group and below get none.
    EXPECT_EQ(journal.take(), (Lines{"right ended", "group ended", "below ended", "right tap"}));

    stage.touch(Phase::Began, 50, 100);
    EXPECT_EQ(journal.take(), (Lines{"left began", "group began", "below began"}));
    // The finger has not moved, yet a cancelled touch must not turn into a tap.
    stage.touch(Phase::Cancelled, 50, 100);
    EXPECT_EQ(journal.take(), (Lines{"left cancelled", "group cancelled", "below cancelled"}));

    stage.touch(Phase::Began, 125, 100);  // between the children: the group is not hit
    EXPECT_EQ(journal.take(), (Lines{"below began"}));
}

TEST(TouchDelivery, AGroupHearsATouchOnceEvenWhenSeveralOfItsChildrenAreHit) {
    Stage stage;
    Journal journal;
    auto group = std::make_shared<Group>();
    group->name = "group";
    stage.root()->insert(group);
    journal.listen(*group);
    addRect(*group, 100, 100, 50, 50, "a");
    addRect(*group, 110, 100, 50, 50, "b");
    // The children span x 75 to 125 and 85 to 135, so 105 hits both. A delivery that walked up
    // from each hit child separately would enter the group twice.
    stage.touch(Phase::Began, 105, 100);
    EXPECT_EQ(journal.take(), (Lines{"group began"}));
}

TEST(TouchDelivery, TheOverlayLiesAboveTheStage) {
    Stage stage;
    Journal journal;
    // Both rects consume, so the single entry tells which of the two was asked first.
    journal.listen(*addRect(*stage.root(), 100, 100, 50, 50, "stage"), true);
    journal.listen(*addRect(*stage.overlay(), 100, 100, 50, 50, "overlay"), true);
    stage.touch(Phase::Began, 100, 100);
    EXPECT_EQ(journal.take(), (Lines{"overlay began"}));
}

struct HitCase {
    const char* what;
    // Applied after the tree is built and before the first touch. The arguments are the outer
    // group, the group inside it and the rect inside that, so a case can act at any of the three
    // levels.
    std::function<void(Group& outer, Group& inner, DisplayObject& object)> change;
    bool hit;
};
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.what; }

class HitTest : public ::testing::TestWithParam<HitCase> {};

// The object covers x 150 to 250 and y 180 to 220, and the floor 0 to 600 both ways, so (200, 200)
// starts out on both. Each case then changes one level of the tree, and hitTest and touch must
// agree on the outcome.
TEST_P(HitTest, SkipsWhatCannotBeSeen) {
    Stage stage;
    Journal journal;
    auto floor = addRect(*stage.root(), 300, 300, 600, 600, "floor");
    auto outer = std::make_shared<Group>();
    stage.root()->insert(outer);
    auto inner = std::make_shared<Group>();
    outer->insert(inner);
    auto object = addRect(*inner, 200, 200, 100, 40, "object");
    journal.listen(*floor);
    journal.listen(*object, true);
    GetParam().change(*outer, *inner, *object);

    auto hits = stage.hitTest(200, 200);
    // Hits are listed topmost first, so the object counts as hit only when it leads the list. The
    // emptiness check guards front().
    bool objectHit = !hits.empty() && hits.front() == object;
    EXPECT_EQ(objectHit, GetParam().hit);
    stage.touch(Phase::Began, 200, 200);
    // The object consumes touches and the floor does not, so exactly one of them is heard: the
    // floor's entry shows that the object was passed over.
    EXPECT_EQ(journal.take(), GetParam().hit ? Lines{"object began"} : Lines{"floor began"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::Values(
        HitCase{"as made", [](Group&, Group&, DisplayObject&) {}, true},
        HitCase{"hidden", [](Group&, Group&, DisplayObject& o) { o.isVisible = false; }, false},
        HitCase{"inside a hidden group", [](Group&, Group& i, DisplayObject&) { i.isVisible = false; }, false},
        HitCase{"two levels inside a hidden group", [](Group& o, Group&, DisplayObject&) { o.isVisible = false; },
                false},
        HitCase{"fully transparent", [](Group&, Group&, DisplayObject& o) { o.alpha = 0; }, false},
        HitCase{"nearly transparent", [](Group&, Group&, DisplayObject& o) { o.alpha = 0.01; }, true},
        HitCase{"inside a nearly transparent group", [](Group&, Group& i, DisplayObject&) { i.alpha = 0.01; }, true},
        HitCase{"removed", [](Group&, Group&, DisplayObject& o) { o.removeSelf(); }, false},
        HitCase{"its group removed", [](Group&, Group& i, DisplayObject&) { i.removeSelf(); }, false},
        HitCase{"scaled to nothing", [](Group&, Group&, DisplayObject& o) { o.xScale = 0; }, false},
        HitCase{"turned so that the point falls outside",
                [](Group&, Group&, DisplayObject& o) {
                    o.x = 230;  // upright it would still cover (200, 200)
                    // Upright the rect spans x 180 to 280. A quarter turn swaps its 100 by 40
                    // sides, leaving x 210 to 250, which misses 200.
                    o.rotation = 90;
                },
                false},
        HitCase{"turned so that the point falls inside",
                [](Group&, Group&, DisplayObject& o) {
                    o.y = 240;  // upright it would miss (200, 200)
                    // Upright the rect spans y 220 to 260. After the turn it is 100 tall and spans
                    // y 190 to 290, which takes in 200.
                    o.rotation = 90;
                },
                true},
        HitCase{"moved away by its group's scale",
                [](Group& o, Group&, DisplayObject&) {
                    // The group's origin stays at 0, so the object's centre goes from x 200 to 400
                    // and its width from 100 to 200. It now spans 300 to 500.
                    o.xScale = 2;
                },
                false}));

// --- focus ------------------------------------------------------------------

TEST(TouchFocus, TheFocusedObjectHearsEveryLaterPhaseWhereverTheFingerGoes) {
    Stage stage;
    Journal journal;
    auto other = addRect(*stage.root(), 800, 400, 200, 200, "other");
    auto holder = addRect(*stage.root(), 100, 100, 50, 50, "holder");
    journal.listen(*other);
    journal.listen(*holder);
    // A second touch listener on the same object: the journal's own records the phase, this one
    // takes the focus during Began.
    holder->addListener("touch", [&stage, holder](TouchEvent& e) {
        if (e.phase == Phase::Began) stage.setFocus(holder);
        return false;
    });

    stage.touch(Phase::Began, 100, 100);
    stage.touch(Phase::Moved, 800, 400);
    stage.touch(Phase::Ended, 800, 400);
    // The finger is over other from the second phase on, but other stays silent while the focus
    // holds. No tap follows either, as the finger ended far from where it began.
    EXPECT_EQ(journal.take(), (Lines{"holder began", "holder moved", "holder ended"}));
    EXPECT_EQ(stage.focus(), nullptr);  // a touch's focus ends with it

    stage.touch(Phase::Began, 800, 400);
    EXPECT_EQ(journal.take(), (Lines{"other began"}));
}

TEST(TouchFocus, ReleasingTheFocusHandsLaterPhasesBackToTheHitTest) {
    Stage stage;
    Journal journal;
    auto other = addRect(*stage.root(), 800, 400, 200, 200, "other");
    auto holder = addRect(*stage.root(), 100, 100, 50, 50, "holder");
    journal.listen(*other);
    journal.listen(*holder);
    holder->addListener("touch", [&stage, holder](TouchEvent& e) {
        // Keeps the focus on Began and drops it on the first later phase that arrives here.
        stage.setFocus(e.phase == Phase::Began ? holder : nullptr);
        return false;
    });
    stage.touch(Phase::Began, 100, 100);
    stage.touch(Phase::Moved, 110, 100);  // still focused here; lets go of it
    stage.touch(Phase::Moved, 800, 400);
    stage.touch(Phase::Ended, 800, 400);
    // The phase during which the focus is dropped still belongs to the holder; the next one goes
    // by position. The other rect gets no tap because it was not under the finger when the touch
    // began.
    EXPECT_EQ(journal.take(), (Lines{"holder began", "holder moved", "other moved", "other ended"}));
}

TEST(TouchFocus, AFocusedObjectThatIsRemovedHearsNoMore) {
    Stage stage;
    Journal journal;
    auto other = addRect(*stage.root(), 100, 100, 400, 400, "other");
    auto holder = addRect(*stage.root(), 100, 100, 50, 50, "holder");
    journal.listen(*other);
    journal.listen(*holder, true);
    std::weak_ptr<DisplayObject> watch = holder;
    stage.setFocus(holder);  // taken before the touch: a new touch starts without focus
    stage.touch(Phase::Began, 100, 100);
    // Needed again because Began cleared the focus set above. This is the one that is active when
    // the holder goes away.
    stage.setFocus(holder);
    holder->removeSelf();
    holder.reset();
    EXPECT_TRUE(watch.expired());  // the focus does not keep it alive
    stage.touch(Phase::Moved, 100, 100);
    stage.touch(Phase::Ended, 100, 100);
    // The holder lay on top and consumed Began, so other never heard that phase. It still gets the
    // tap: what counts is lying under the finger at both ends, not having heard the start.
    EXPECT_EQ(journal.take(), (Lines{"holder began", "other moved", "other ended", "other tap"}));
}

// --- taps -------------------------------------------------------------------

struct TapCase {
    const char* what;
    // Needs at least one point, since the test reads both front and back; with two points no Moved
    // is sent.
    std::vector<Point> path;  // began, moves, ended
    Lines heard;
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.what; }

class Taps : public ::testing::TestWithParam<TapCase> {};

// A button made of a background and a label over its centre, and a separate
// tile beside it. Only taps are listened to.
TEST_P(Taps, BeginAndEndOnTheSameObjectWithoutMovingFar) {
    Stage stage;
    Lines heard;
    // Listens for taps alone and also checks that a tap event carries the Ended phase.
    auto listenTaps = [&heard](DisplayObject& o, bool consume = true) {
        std::string name = o.name;
        o.addListener("tap", [&heard, name, consume](TouchEvent& e) {
            heard.push_back(name + " tap");
            EXPECT_EQ(e.phase, Phase::Ended);
            return consume;
        });
    };
    auto floor = addRect(*stage.root(), 568, 384, 1136, 768, "floor");
    auto button = std::make_shared<Group>();
    button->name = "button";
    stage.root()->insert(button);
    // The background spans x 200 to 400, the label 270 to 330 and the tile further down 550 to
    // 650. The short paths in the cases step across just these edges.
    addRect(*button, 300, 300, 200, 80, "background");
    addRect(*button, 300, 300, 60, 30, "label");
    auto tile = addRect(*stage.root(), 600, 300, 100, 100, "tile");
    listenTaps(*floor);
    // The listener sits on the group, so background and label count as one object for a tap,
    // whichever of them the finger is on.
    listenTaps(*button);
    listenTaps(*tile, false);

    const auto& path = GetParam().path;
    stage.touch(Phase::Began, path.front().x, path.front().y);
    // Sends the points strictly between first and last. Writing i + 1 < size() rather than i <
    // size() - 1 avoids unsigned wraparound on an empty path.
    for (size_t i = 1; i + 1 < path.size(); ++i) stage.touch(Phase::Moved, path[i].x, path[i].y);
    stage.touch(Phase::Ended, path.back().x, path.back().y);
    EXPECT_EQ(heard, GetParam().heard);
}

// Ends up to 11 units apart still make a tap, as from 320 to 331. A detour of 60 rules it out for
// every object, the floor included, even if the finger comes back to its start.
INSTANTIATE_TEST_SUITE_P(
    Cases, Taps,
    ::testing::Values(
        TapCase{"still", {{300, 300}, {300, 300}}, {"button tap"}},
        TapCase{"a small wobble", {{300, 300}, {306, 304}, {304, 302}}, {"button tap"}},
        TapCase{"from the label onto the background of the same button", {{320, 300}, {331, 300}}, {"button tap"}},
        TapCase{"moved far and back", {{300, 300}, {360, 300}, {300, 300}}, {}},
        // the floor lay under the finger at both ends, the button only at the start
        TapCase{"ended off the button", {{395, 300}, {405, 300}}, {"floor tap"}},
        TapCase{"began on the floor and ended on the button", {{195, 300}, {203, 300}}, {"floor tap"}},
        TapCase{"began on the tile and ended on the floor", {{645, 300}, {655, 300}}, {"floor tap"}},
        TapCase{"an unconsumed tap goes on below", {{600, 300}, {600, 300}}, {"tile tap", "floor tap"}},
        TapCase{"on nothing but the floor", {{900, 600}, {900, 600}}, {"floor tap"}}));

// First phases without a Began, then a complete touch over an empty stage. Neither may fail or
// leave a focus behind.
TEST(Taps, ATouchWithNothingUnderItIsHarmless) {
    Stage stage;
    stage.touch(Phase::Moved, 10, 10);  // no touch began
    stage.touch(Phase::Ended, 10, 10);
    stage.touch(Phase::Began, 10, 10);
    stage.touch(Phase::Ended, 10, 10);
    EXPECT_EQ(stage.focus(), nullptr);
}

// --- push buttons -----------------------------------------------------------

namespace {

// A stage with a full-size floor and a button above it. The callbacks capture this, so a rig must
// not be copied or moved.
struct ButtonRig {
    Stage stage;
    std::shared_ptr<PushButton> button;
    int released = 0;
    Lines floorHeard;

    ButtonRig() {
        auto floor = addRect(*stage.root(), 568, 384, 1136, 768, "floor");
        // The floor consumes and records whatever reaches it, which makes any phase the button
        // lets through visible.
        floor->addListener("touch", [this](TouchEvent& e) {
            floorHeard.push_back(phaseName(e.phase));
            return true;
        });
        auto normal = std::make_shared<Image>();
        // Both images have the same size, so swapping them does not change the area that can be
        // hit. With the button at (300, 300) it covers x 200 to 400 and y 250 to 350.
        normal->setSize(200, 100);
        auto pressed = std::make_shared<Image>();
        pressed->setSize(200, 100);
        button = std::make_shared<PushButton>(normal, pressed, stage);
        button->x = 300;
        button->y = 300;
        stage.root()->insert(button);
        button->onRelease = [this](PushButton&) { ++released; };
    }
    // Also checks that exactly one of the two images is visible, so every call guards against both
    // or neither being shown.
    bool showsPressed() const {
        EXPECT_NE(button->pressedImage()->isVisible, button->normalImage()->isVisible);
        return button->pressedImage()->isVisible;
    }
};

struct Step {
    Phase phase;
    double x, y;
    // What the button must show once this phase has been delivered, not before it.
    bool pressedAfter;
};

}  // namespace

struct ButtonCase {
    const char* what;
    std::vector<Step> steps;
    int released;
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.what; }

class PushButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(PushButtons, ShowThePressedImageWhileDownAndFireOnReleaseInside) {
    ButtonRig rig;
    EXPECT_FALSE(rig.showsPressed());
    for (const auto& step : GetParam().steps) {
        rig.stage.touch(step.phase, step.x, step.y);
        EXPECT_EQ(rig.showsPressed(), step.pressedAfter) << phaseName(step.phase) << " at " << step.x;
    }
    EXPECT_EQ(rig.released, GetParam().released);
    // However the touch ended, by release inside, release outside or cancellation, no focus may
    // remain.
    EXPECT_EQ(rig.stage.focus(), nullptr);
}

// Release counts only when the touch began on the button and ended inside it, by Ended and not
// Cancelled. Sliding off to x 500 shows the normal image and coming back to 310 presses it again,
// while a finger that began at 600 never presses it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PushButtons,
    ::testing::Values(
        ButtonCase{"pressed and released inside",
                   {{Phase::Began, 300, 300, true}, {Phase::Ended, 300, 300, false}},
                   1},
        ButtonCase{"slid about inside and released",
                   {{Phase::Began, 220, 260, true}, {Phase::Moved, 390, 340, true}, {Phase::Ended, 390, 340, false}},
                   1},
        ButtonCase{"slid off and released outside",
                   {{Phase::Began, 300, 300, true}, {Phase::Moved, 500, 300, false}, {Phase::Ended, 500, 300, false}},
                   0},
        ButtonCase{"slid off and back on",
                   {{Phase::Began, 300, 300, true},
                    {Phase::Moved, 300, 500, false},
                    {Phase::Moved, 310, 310, true},
                    {Phase::Ended, 310, 310, false}},
                   1},
        ButtonCase{"cancelled while inside",
                   {{Phase::Began, 300, 300, true}, {Phase::Cancelled, 300, 300, false}},
                   0},
        ButtonCase{"begun beside it and released on it",
                   {{Phase::Began, 600, 300, false}, {Phase::Moved, 300, 300, false}, {Phase::Ended, 300, 300, false}},
                   0}));

TEST(PushButtons, KeepTheTouchToThemselves) {
    ButtonRig rig;
    rig.stage.touch(Phase::Began, 300, 300);
    // The point is on the floor and well outside the button, yet the floor must hear neither this
    // move nor the end.
    rig.stage.touch(Phase::Moved, 700, 300);
    rig.stage.touch(Phase::Ended, 700, 300);
    EXPECT_TRUE(rig.floorHeard.empty());
    rig.stage.touch(Phase::Began, 700, 300);  // a touch that begins beside it is the floor's
    EXPECT_EQ(rig.floorHeard, (Lines{"began"}));
}

TEST(PushButtons, MayRemoveThemselvesWhenReleased) {
    ButtonRig rig;
    std::weak_ptr<DisplayObject> watch = rig.button;
    // Captures the rig by reference and not the button's pointer: a callback stored in the button
    // that owned the button would keep it alive for good.
    rig.button->onRelease = [&rig](PushButton& b) {
        ++rig.released;
        b.removeSelf();
        rig.button.reset();  // nothing else holds it now
        // Both the tree's reference and the rig's are gone by now, so this write is valid only if
        // the delivery itself holds the button until the callback returns.
        b.name = "still usable until the delivery ends";
    };
    rig.stage.touch(Phase::Began, 300, 300);
    rig.stage.touch(Phase::Ended, 300, 300);
    EXPECT_EQ(rig.released, 1);
    // That temporary hold must end with the touch call.
    EXPECT_TRUE(watch.expired());
    // Although the button left the tree while Ended was being delivered, the phase must not fall
    // through to the floor.
    EXPECT_TRUE(rig.floorHeard.empty());
}
