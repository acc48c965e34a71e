// The three drag kinds through real touch sequences, the copies and their
// take-over, DISABLE_BUTTONS, and the overlap test.
#include "layout_support.h"

#include "utility/collision.h"
#include "utility/dragging.h"

#include <gtest/gtest.h>

using namespace platform;
using support::EventLog;
using support::LayoutGame;

namespace {

// The log listens for these names, so the exact sequences compared below say nothing about other
// events on the bus.
const std::vector<std::string> kDragEvents = {"began_drag", "check_collision", "stop_drag", "began_clone_move"};

class DragTest : public ::testing::Test {
protected:
    // The order of the members matters: the assets are loaded through the game and the log
    // subscribes to its bus, so the game must be built first and destroyed last.
    LayoutGame g;
    game::Assets assets = g.load("kinds");
    EventLog log{g.rt.bus, kDragEvents};

    ObjectPtr object(const std::string& name) { return assets.at(name).object; }
    // A spawned copy goes on top of the stage root, so this finds it when called straight after
    // the touch began.
    ObjectPtr topOfStage() const { return g.rt.stage.root()->children().back(); }

    // Began at from, three moves on the way, ended at to.
    void drag(double x0, double y0, double x1, double y1) {
        g.touch(Phase::Began, x0, y0);
        // The moves fall at thirds of the way, and the last is already at the end point. From x
        // 700 to 900 they are at about 766.7, 833.3 and 900.
        for (int i = 1; i <= 3; ++i) g.touch(Phase::Moved, x0 + (x1 - x0) * i / 3, y0 + (y1 - y0) * i / 3);
        g.touch(Phase::Ended, x1, y1);
    }
};

TEST_F(DragTest, ADraggableGrabbedNearItsEdgeKeepsThatPointUnderTheFingerAndStaysWhereReleased) {
    auto item = object("item");
    auto picture = item->fields.object("firstState");
    auto before = *picture->contentBounds();  // 67..217 by 430..530
    // The small offsets of 3 and 4 are what the drag has to preserve. Centring the item on the
    // finger, as happens with copies, would fail the checks below.
    const double grabX = before.xMin + 3, grabY = before.yMin + 4;

    g.touch(Phase::Began, grabX, grabY);
    EXPECT_TRUE(item->fields.flag("isFocus"));
    for (auto [x, y] : {std::pair{grabX + 40, grabY + 10}, {grabX + 250, grabY - 80}, {grabX + 300, grabY - 200}}) {
        g.touch(Phase::Moved, x, y);
        auto now = *picture->contentBounds();
        EXPECT_NEAR(now.xMin, x - 3, 1e-9);
        EXPECT_NEAR(now.yMin, y - 4, 1e-9);
    }
    g.touch(Phase::Ended, grabX + 300, grabY - 200);

    EXPECT_EQ(log.names(), (std::vector<std::string>{"began_drag", "check_collision", "check_collision",
                                                     "check_collision", "stop_drag"}));
    for (const auto& e : log.events) EXPECT_EQ(e.fields.object("target"), item);
    EXPECT_FALSE(item->fields.flag("isFocus"));
    // These equal the finger's whole travel from the grab point, 300 right and 200 up, and are not
    // the picture's place on the stage.
    EXPECT_DOUBLE_EQ(item->x, 300);
    EXPECT_DOUBLE_EQ(item->y, -200);
    EXPECT_EQ(item->parent(), g.view.get()) << "the draggable itself moves; it is never copied";
    EXPECT_EQ(g.rt.stage.focus(), nullptr);
}

TEST_F(DragTest, ADraggableSpawnerSpawnsACopyUnderTheFingerAndLetsTheTouchGoOnBelow) {
    bool belowHeardBegan = false;
    auto under = support::addRect(*g.rt.stage.root(), 430, 470, 50, 50);
    // Index 0 puts the rectangle beneath everything else, so it hears the touch just when the
    // spawner lets it through.
    g.rt.stage.root()->insertAt(0, under);
    under->addListener("touch", [&](TouchEvent& e) {
        belowHeardBegan |= e.phase == Phase::Began;
        return true;
    });

    g.touch(Phase::Began, 430, 470);
    auto copy = topOfStage();
    EXPECT_TRUE(belowHeardBegan);
    // A fatal check, because the next line indexes the first event.
    ASSERT_EQ(log.names(), std::vector<std::string>{"began_drag"});
    EXPECT_EQ(log.events[0].fields.object("target"), copy);
    EXPECT_EQ(copy->name, "fruit7");
    EXPECT_TRUE(copy->fields.flag("isFocus"));
    EXPECT_EQ(g.rt.stage.focus(), copy);

    auto copyGroup = std::static_pointer_cast<Group>(copy);
    auto hitbox = copy->fields.object("hitbox");
    // The copy is a group with the picture below and the hitbox above, and the hitbox is also
    // reachable as a field.
    ASSERT_EQ(copyGroup->numChildren(), 2u);
    EXPECT_EQ(copyGroup->children()[0]->filename, "images/clone.png");
    EXPECT_EQ(copyGroup->children()[1], hitbox);
    EXPECT_DOUBLE_EQ(hitbox->width(), 30);
    EXPECT_DOUBLE_EQ(hitbox->alpha, 0.6);
    EXPECT_TRUE(hitbox->isVisible);
    // The copy is centred on the finger, with no grab offset, and stays so as it moves.
    auto box = *copy->contentBounds();
    EXPECT_DOUBLE_EQ(box.centerX(), 430);
    EXPECT_DOUBLE_EQ(box.centerY(), 470);

    g.touch(Phase::Moved, 600, 300);
    box = *copy->contentBounds();
    EXPECT_DOUBLE_EQ(box.centerX(), 600);
    EXPECT_DOUBLE_EQ(box.centerY(), 300);
    EXPECT_EQ(log.events.back().name, "check_collision");
    EXPECT_EQ(log.events.back().fields.object("target"), copy);
}

struct RectCopyCase {
    const char* spawner;
    double x, y;
    double scale, width, height;
    const char* name;
    const char* filename;
};

TEST_F(DragTest, ARectSpawnerCopyMeasures150OnItsLongerSideAndIsNamedByProductOrSpawner) {
    // The scale is 150 divided by the longer side: 150 / 300 = 0.5 turns 300 x 200 into 150 x 100,
    // and 150 / 400 = 0.375 turns 100 x 400 into 37.5 x 150.
    const RectCopyCase cases[] = {
        {"shelf_wide", 700, 470, 0.5, 150, 100, "shelf_wide", "images/item_wide.png"},   // 300 x 200
        {"shelf_tall", 700, 680, 0.375, 37.5, 150, "fruit9", "images/item_tall.png"},    // 100 x 400
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spawner);
        log.clear();
        g.touch(Phase::Began, c.x, c.y);
        auto copy = topOfStage();
        EXPECT_EQ(log.names(), std::vector<std::string>{"began_clone_move"});
        // Unlike began_drag, this event carries no target, so a listener cannot get the copy from
        // it.
        EXPECT_TRUE(log.events[0].fields.all().empty());
        EXPECT_DOUBLE_EQ(copy->xScale, c.scale);
        EXPECT_DOUBLE_EQ(copy->yScale, c.scale);
        auto box = *copy->contentBounds();
        EXPECT_DOUBLE_EQ(box.width(), c.width);
        EXPECT_DOUBLE_EQ(box.height(), c.height);
        EXPECT_DOUBLE_EQ(box.centerX(), c.x);
        EXPECT_DOUBLE_EQ(box.centerY(), c.y);
        EXPECT_EQ(copy->name, c.name);
        EXPECT_EQ(copy->filename, c.filename);
        EXPECT_TRUE(copy->fields.flag("isFocus"));
        // Ending the touch finishes this copy's drag before the next row starts its own.
        g.touch(Phase::Ended, c.x, c.y);
    }
}

TEST_F(DragTest, ACopyReleasedWhereNoScreenTakesItRaisesStopDragAndIsRemoved) {
    for (auto [x, y] : {std::pair{430.0, 470.0}, {700.0, 470.0}}) {  // one copy of each spawner kind
        log.clear();
        size_t before = g.rt.stage.root()->numChildren();
        bool onStageDuringStopDrag = false;
        // The copy's state has to be recorded from inside the event, because by the time the touch
        // call returns the copy has been removed.
        auto check = makeListener([&](const Event& e) {
            auto copy = e.fields.object("target");
            onStageDuringStopDrag = copy && !copy->isRemoved() && copy->parent() == g.rt.stage.root().get();
        });
        g.rt.bus.add("stop_drag", check);
        g.touch(Phase::Began, x, y);
        auto copy = topOfStage();
        g.touch(Phase::Moved, 900, 100);
        g.touch(Phase::Ended, 900, 100);
        // The listener refers to variables of this round of the loop, so it must be off the bus
        // before they go out of scope.
        g.rt.bus.remove("stop_drag", check);

        EXPECT_EQ(log.count("stop_drag"), 1u);
        EXPECT_EQ(log.events.back().fields.object("target"), copy);
        EXPECT_TRUE(onStageDuringStopDrag) << "stop_drag listeners run before the copy goes";
        EXPECT_TRUE(copy->isRemoved());
        EXPECT_FALSE(copy->fields.flag("isFocus"));
        EXPECT_EQ(g.rt.stage.root()->numChildren(), before);
    }
}

TEST_F(DragTest, ACopyTakenOverDuringCheckCollisionStaysAndNoStopDragFollows) {
    auto cart = std::make_shared<Group>();
    g.view->insert(cart);
    auto accept = makeListener([&](const Event& e) {
        auto copy = e.fields.object("target");
        // The limit lies between the first two moves: 700 is refused and 900 is accepted.
        if (copy->x > 800) game::takeOverCopy(g.game, copy, *cart);
    });
    g.rt.bus.add("check_collision", accept);

    for (auto [x, y] : {std::pair{430.0, 470.0}, {700.0, 470.0}}) {
        SCOPED_TRACE(x + y);
        log.clear();
        g.touch(Phase::Began, x, y);
        auto copy = topOfStage();
        g.touch(Phase::Moved, 700, 200);
        g.touch(Phase::Moved, 900, 200);  // accepted here
        g.touch(Phase::Moved, 1000, 300);
        g.touch(Phase::Ended, 1000, 300);

        EXPECT_EQ(log.count("stop_drag"), 0u);
        // The moves to 700 and 900 are counted. The move to 1000 and the release find no touch
        // listener on the copy, so it stays at x 900 and raises no stop_drag.
        EXPECT_EQ(log.count("check_collision"), 2u) << "no more phases reach a copy once taken over";
        EXPECT_FALSE(copy->isRemoved());
        EXPECT_EQ(copy->parent(), cart.get());
        EXPECT_DOUBLE_EQ(copy->x, 900);
        EXPECT_FALSE(copy->fields.flag("isFocus"));
        EXPECT_FALSE(copy->hasListeners("touch"));
    }
    // One copy from each spawner kind ends up in the same cart, so taking over the second does not
    // disturb the first.
    EXPECT_EQ(cart->numChildren(), 2u);
    g.rt.bus.remove("check_collision", accept);
}

TEST_F(DragTest, WhileButtonsAreDisabledAShelfSpawnerSpawnsNothing) {
    g.game.state.DISABLE_BUTTONS = true;
    size_t before = g.rt.stage.root()->numChildren();
    // A complete drag is played, to show that neither the moves nor the release start anything
    // when the beginning was refused.
    drag(700, 470, 900, 200);
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(g.rt.stage.root()->numChildren(), before);

    g.game.state.DISABLE_BUTTONS = false;
    // The same spot works once the flag is cleared, so it was the flag that held the spawner back.
    g.touch(Phase::Began, 700, 470);
    EXPECT_EQ(log.names(), std::vector<std::string>{"began_clone_move"});
    auto copy = topOfStage();

    // A copy already under way keeps following the finger.
    g.game.state.DISABLE_BUTTONS = true;
    // The flag bars new copies, not a drag in progress. The release still raises stop_drag, so the
    // copy is not left hanging on the stage.
    g.touch(Phase::Moved, 800, 300);
    EXPECT_DOUBLE_EQ(copy->x, 800);
    g.touch(Phase::Ended, 800, 300);
    EXPECT_EQ(log.count("stop_drag"), 1u);
}

struct OverlapCase {
    const char* what;
    double bx, by, bw, bh;  // b's centre and size; a is 100 x 100 centred on (100, 100)
    bool colliding;
};

TEST(Collision, BoxesCollideWhenTheyShareAnEdgeOrCornerAndNotOneUnitApart) {
    // The comparison includes the edges. The first box ends at x 150: a 100 wide box centred at
    // 200 starts at 150 and collides, while one centred at 201 starts at 151 and does not.
    const OverlapCase cases[] = {
        {"overlapping", 140, 120, 100, 100, true},
        {"right edge on left edge", 200, 100, 100, 100, true},
        {"one unit to the right", 201, 100, 100, 100, false},
        {"left edge on right edge", 0, 100, 100, 100, true},
        {"one unit to the left", -1, 100, 100, 100, false},
        {"bottom edge on top edge", 100, 200, 100, 100, true},
        {"one unit below", 100, 201, 100, 100, false},
        {"top edge on bottom edge", 100, 0, 100, 100, true},
        {"one unit above", 100, -1, 100, 100, false},
        {"corner on corner", 200, 200, 100, 100, true},
        {"inside", 100, 100, 10, 10, true},
    };
    LayoutGame g;
    auto& root = *g.rt.stage.root();
    auto a = support::addRect(root, 100, 100, 100, 100);
    for (const auto& c : cases) {
        auto b = support::addRect(root, c.bx, c.by, c.bw, c.bh);
        EXPECT_EQ(game::isColliding(g.game, a, b), c.colliding) << c.what;
        EXPECT_EQ(game::isColliding(g.game, b, a), c.colliding) << c.what << ", swapped";
        // Hiding a box must not change the answer, since bounds are measured without regard to
        // visibility.
        b->isVisible = false;
        EXPECT_EQ(game::isColliding(g.game, a, b), c.colliding) << c.what << ", hidden";
        b->removeSelf();
    }
}

TEST(Collision, AnAbsentObjectOrOneWithoutBoundsCollidesWithNothing) {
    LayoutGame g;
    auto a = support::addRect(*g.rt.stage.root(), 100, 100, 100, 100);
    auto empty = std::make_shared<Group>();
    // The group is on the stage, so it is the lack of a box, and not of a parent, that rules out a
    // collision. Both argument positions are tried because either may be the absent one.
    g.rt.stage.root()->insert(empty);
    EXPECT_FALSE(game::isColliding(g.game, a, nullptr));
    EXPECT_FALSE(game::isColliding(g.game, nullptr, a));
    EXPECT_FALSE(game::isColliding(g.game, a, empty));
    EXPECT_FALSE(game::isColliding(g.game, empty, a));
}

}  // namespace
