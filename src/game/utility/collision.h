// The overlap test with which screens decide whether a dragged object has
// reached its target.
#pragma once

#include "platform/display.h"

namespace game {

class Game;

// Whether the content boxes of a and b on the stage overlap. Boxes that only
// share an edge or a corner overlap; visibility is ignored, so a hidden
// target area still counts. False when either is absent or has no box.
// The first use seeds the game's random generator, as the screens do.
bool isColliding(Game& game, const platform::ObjectPtr& a, const platform::ObjectPtr& b);

}  // namespace game
