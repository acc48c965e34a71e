// Where the pointing hand stands beside what it points at: beside it, whole
// on the canvas, over at most a fifth of it and a third of any neighbour;
// flipped or turned near an edge, smaller only among crowded things.
#include "utility/handPlacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using game::HandPlacement;
using platform::Bounds;

constexpr double W = 1136, H = 768;

Bounds box(double cx, double cy, double w, double h) { return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2}; }

bool onCanvas(const Bounds& b) { return b.xMin >= 0 && b.yMin >= 0 && b.xMax <= W && b.yMax <= H; }

// How far the hand's drawn part stays from the target, at its nearest.
double distance(const Bounds& a, const Bounds& b) {
    double dx = std::max({0.0, a.xMin - b.xMax, b.xMin - a.xMax});
    double dy = std::max({0.0, a.yMin - b.yMax, b.yMin - a.yMax});
    return std::hypot(dx, dy);
}

struct Case {
    std::string name;
    Bounds target;
    std::vector<Bounds> neighbours;
    double rotation;  // the side it should end up on
    bool smaller;     // than its hint size of 0.25
};

class HandPlacementCases : public ::testing::TestWithParam<Case> {};

TEST_P(HandPlacementCases, StandsBesideWholeAndHidesLittle) {
    const auto& c = GetParam();
    HandPlacement p = game::placeHand(c.target, c.neighbours, W, H);
    EXPECT_TRUE(p.whole);
    EXPECT_TRUE(onCanvas(p.reach)) << p.reach.xMin << "," << p.reach.yMin << " " << p.reach.xMax << "," << p.reach.yMax;
    EXPECT_LE(p.targetCovered, game::kMostOfTargetCovered + 1e-9);
    EXPECT_LE(p.neighbourCovered, game::kMostOfNeighbourCovered + 1e-9);
    EXPECT_DOUBLE_EQ(p.pose.rotation, c.rotation);
    if (c.smaller)
        EXPECT_LT(p.pose.scale, 0.25);
    else
        EXPECT_DOUBLE_EQ(p.pose.scale, 0.25);
    // It pokes towards the target and reaches it within a few units.
    EXPECT_LE(distance(game::handCover(p.pose), c.target), 12);
    EXPECT_DOUBLE_EQ(std::hypot(p.pose.pokeX, p.pose.pokeY), game::kPokeDistance);
}

// A shelf of products 92 units wide, 152 apart, rows 120 apart.
std::vector<Bounds> shelfAround(double cx, double cy) {
    std::vector<Bounds> out;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) out.push_back(box(cx + 152 * dx, cy + 120 * dy, 92, 92));
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Places, HandPlacementCases,
    ::testing::Values(Case{"in_the_open_right_of_it", box(568, 384, 100, 100), {}, -90, false},
                      Case{"at_the_right_edge_left_of_it", box(1100, 384, 60, 60), {}, 90, false},
                      Case{"in_the_top_left_corner_below_it", box(40, 30, 60, 40), {}, 0, false},
                      Case{"at_the_bottom_above_it", box(568, 740, 200, 50), {box(200, 740, 200, 50), box(936, 740, 200, 50)}, 180, false},
                      Case{"on_a_crowded_shelf_smaller", box(568, 300, 92, 92), shelfAround(568, 300), -90, true}),
    [](const auto& info) { return info.param.name; });

TEST(HandPlacement, WithNoRoomAnywhereItStillStaysOnTheCanvas) {
    // A target as large as the canvas: no side has room.
    HandPlacement p = game::placeHand(box(W / 2, H / 2, W, H), {}, W, H);
    EXPECT_TRUE(onCanvas(p.reach));
}

TEST(HandPlacement, CoveredShareIsTheOverlapOverTheBox) {
    EXPECT_DOUBLE_EQ(game::coveredShare(box(0, 0, 10, 10), box(5, 0, 10, 10)), 0.5);
    EXPECT_DOUBLE_EQ(game::coveredShare(box(0, 0, 10, 10), box(50, 0, 10, 10)), 0);
    EXPECT_DOUBLE_EQ(game::coveredShare(box(0, 0, 10, 10), box(0, 0, 40, 40)), 1);
}

}  // namespace
