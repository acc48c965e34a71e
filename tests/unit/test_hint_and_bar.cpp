/*
 * Shows the pointing hand and slides in the inventory bar inside a test game, then checks where
 * they stand at chosen moments. The fixture puts an empty group on the stage, and each test adds
 * the hand or the bar to it. Game time is moved on with g.wait, so a check reads a position at an
 * exact number of milliseconds into a movement.
 */
#include "utility/inventoryBar.h"
#include "utility/pointingHand.h"

#include "support/test_game.h"

#include <gtest/gtest.h>

using testing_support::TestGame;

namespace {

struct HintAndBar : ::testing::Test {
    TestGame g;
    platform::GroupPtr view = std::make_shared<platform::Group>();
    void SetUp() override { g.rt.stage.root()->insert(view); }
};

TEST_F(HintAndBar, TheHandPokesSixtyUnitsLeftAndSnapsBack) {
    game::PointingHand hint(g.game, *view);
    hint.showAt(500, 300);
    auto hand = hint.hand();
    ASSERT_TRUE(hand);
    EXPECT_DOUBLE_EQ(hand->xScale, 0.25);
    EXPECT_DOUBLE_EQ(hand->rotation, -90);
    EXPECT_EQ(hand->filename, "assets/images/buttons/button_hand.png");
    g.wait(150);
    // Halfway through the 300 ms stroke the hand is half of 60 units out: 500 - 30 = 470.
    EXPECT_NEAR(hand->x, 470, 1.5);
    g.wait(150);
    EXPECT_NEAR(hand->x, 440, 1e-6);
    g.wait(300);
    EXPECT_NEAR(hand->x, 500, 1e-6);
    // A whole poke takes 600 ms, out and back, so 1200 ms more ends on a start again.
    g.wait(1200);
    EXPECT_NEAR(hand->x, 500, 1e-6) << "after two whole pokes it is back at its start";
    EXPECT_DOUBLE_EQ(hand->y, 300);
}

TEST_F(HintAndBar, OneHandAtATimeDrawnAboveTheScreenAndClearingRemovesIt) {
    game::PointingHand hint(g.game, *view);
    view->insert(g.rt.newRect(10, 10));
    hint.showAt(100, 100);
    // This rectangle now lies above the first hand, so the second showAt has to put its hand at
    // the end of the children to be on top.
    view->insert(g.rt.newRect(10, 10));
    hint.showAt(200, 200);
    int hints = 0;
    for (const auto& c : view->children()) hints += c->name == "hint";
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(view->children().back()->name, "hint");
    // A count of one shows that replacing the hand also ended the old hand's tween.
    EXPECT_EQ(g.rt.tweens.countTag(game::kPointTag), 1u);
    hint.clear();
    EXPECT_EQ(g.rt.tweens.countTag(game::kPointTag), 0u);
    for (const auto& c : view->children()) EXPECT_NE(c->name, "hint");
}

TEST_F(HintAndBar, BesideATargetIsRightOfItsRightEdgeAtItsMiddle) {
    auto target = g.rt.newRect(100, 40);
    target->x = 300;
    target->y = 200;
    view->insert(target);
    view->x = -50;  // a panned layer: the hand still points at the target
    game::PointingHand hint(g.game, *view);
    hint.showBeside(*target);
    // The hand's x and y are in the view's own units, so they are carried to the stage before
    // comparing. The target's right edge is 350 in the view and 300 on the stage, which puts the
    // hand at 430.
    auto p = view->stageTransform().apply({hint.hand()->x, hint.hand()->y});
    EXPECT_DOUBLE_EQ(p.x, 250 + 50 + 130);  // the right edge on the stage, then the gap
    EXPECT_DOUBLE_EQ(p.y, 200);
}

TEST_F(HintAndBar, TheBarSlidesUpCentredAndHasEightPlaces) {
    game::InventoryBar bar(g.game);
    view->insert(bar.group());
    bool arrived = false;
    bar.slideIn("test", [&] { arrived = true; });
    EXPECT_DOUBLE_EQ(bar.group()->x, 568);
    EXPECT_DOUBLE_EQ(bar.group()->y, 1.5 * 768);
    // The slide lasts 400 ms: one millisecond short of that the callback must not have run yet.
    g.wait(399);
    EXPECT_FALSE(arrived);
    g.wait(1);
    EXPECT_TRUE(arrived);
    EXPECT_DOUBLE_EQ(bar.group()->y, 0.88 * 768);
    EXPECT_DOUBLE_EQ(game::InventoryBar::placeX(0), -288);
    // The last place is at 289.5, so the row of eight lies nearly even about the group's middle.
    EXPECT_DOUBLE_EQ(game::InventoryBar::placeX(7), -288 + 7 * 82.5);
    auto picture = bar.group()->children().front();
    EXPECT_DOUBLE_EQ(picture->width(), 1450);
    EXPECT_DOUBLE_EQ(picture->xScale, 0.5);
}

}  // namespace
