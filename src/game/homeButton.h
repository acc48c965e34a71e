// The home button of the screen showing, pressed for a back request when
// nothing is open on top of the screen.
#pragma once

#include "main.h"

namespace game {

// The shown object of the screen (not of an overlay above it) that raises
// home_hit when pressed; nothing on the title screen, which has none.
platform::ObjectPtr findHomeButton(Game& game);

// Raises what the home button raises when it is pressed, if a tap on its
// middle would reach it now (nothing covers it that takes touches). False
// when there is no such button to press.
bool pressHomeButton(Game& game);

}  // namespace game
