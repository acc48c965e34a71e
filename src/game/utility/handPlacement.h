// Where a pointing hand stands beside a thing it points at: close enough to
// say "this one", never over much of it, never over much of the things next
// to it, and always whole on the canvas. The hand stands right of its target
// when there is room, and otherwise flips to the left, or turns to point up
// or down from below or above.
#pragma once

#include "platform/geometry.h"

#include <vector>

namespace game {

// The hand at rest and the way it pokes: towards its target and back.
struct HandPose {
    double x = 0, y = 0;        // the hand's centre, in canvas units
    double rotation = -90;      // degrees; -90 points left, 90 right, 0 up, 180 down
    double pokeX = 0, pokeY = 0;  // the poke's offset from rest, towards the target
    double scale = 0.25;        // of the 392 by 539 picture; smaller among crowded things
};

struct HandPlacement {
    HandPose pose;
    platform::Bounds reach;    // the picture's box wherever it goes while it pokes
    double targetCovered = 0;  // share of the target's box under the hand (0 to 1)
    double neighbourCovered = 0;  // the largest share of any neighbour's box under it
    bool whole = false;        // the reach lies on the canvas
};

constexpr double kPokeDistance = 60;
constexpr double kMostOfTargetCovered = 0.2;
constexpr double kMostOfNeighbourCovered = 1.0 / 3.0;

// The hand picture's box, turned and scaled, around its centre.
platform::Bounds handBox(double rotation, double scale = 0.25);
// The picture's box at rest and at the far end of its poke.
platform::Bounds handReach(const HandPose& pose);
// The drawn hand (the picture without its clear margins), at rest and at
// the far end of its poke: what it hides.
platform::Bounds handCover(const HandPose& pose);
// The hand's pose and what it covers, for a target and its neighbours (all
// in canvas units) on a canvas of that size. The hand keeps its hint size
// where that fits, and only shrinks (to 0.2, 0.16, 0.13) where things crowd.
HandPlacement placeHand(const platform::Bounds& target, const std::vector<platform::Bounds>& neighbours,
                        double canvasWidth, double canvasHeight);
// The hint beside a target: its own place, 130 units right of the target's
// right edge at its middle, poking left; but where the hand would stand
// there partly off the canvas or over more than a third of a neighbour, the
// place placeHand finds instead.
constexpr double kBesideGap = 130;
HandPlacement placeBeside(const platform::Bounds& target, const std::vector<platform::Bounds>& neighbours,
                          double canvasWidth, double canvasHeight);
// The share of `box` that `cover` hides.
double coveredShare(const platform::Bounds& box, const platform::Bounds& cover);

}  // namespace game
