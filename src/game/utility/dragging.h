// The three drag kinds of the layouts and the copies the spawners make.
//
//  - draggable: a group that follows the finger by the finger's displacement,
//    so the point grabbed stays under the finger. Raises began_drag,
//    check_collision after every move and stop_drag when lifted.
//  - draggable_spawner: stays put; a touch spawns a copy (its `clone` image
//    and a visible hitbox, placed by the centre of its content) under the
//    finger, raising began_drag with the copy. The touch goes on below.
//  - rect_spawner: an all but invisible rectangle; a touch spawns a copy of
//    its item image, 150 units on its longer side, raising began_clone_move.
//    Ignored while DISABLE_BUTTONS is set.
//
// A copy lives on the top level of the stage and follows the finger, raising
// check_collision after every move; when the finger is lifted it raises
// stop_drag and is removed, unless a screen took it over (takeOverCopy).
// A cancelled touch ends a drag as a lifted finger does.
#pragma once

#include "platform/display.h"
#include "utility/descriptor.h"

namespace game {

class Game;

platform::GroupPtr buildDraggable(Game& game, const Descriptor& descriptor);
platform::GroupPtr buildDraggableSpawner(Game& game, const Descriptor& descriptor);
platform::RectPtr buildRectSpawner(Game& game, const Descriptor& descriptor);

// How a check_collision listener accepts the dragged copy as dropped: it
// releases the touch focus, clears the copy's isFocus, detaches every touch
// listener from the copy and moves the copy into `into`. The copy then hears
// no more of the touch, so no stop_drag follows and it is not removed; it
// belongs to the screen.
void takeOverCopy(Game& game, const platform::ObjectPtr& copy, platform::Group& into);

// A copy still under the finger when its screen goes: removed, and the rest
// of the touch goes nowhere. No stop_drag is raised.
void dropCopyInHand(Game& game);

}  // namespace game
