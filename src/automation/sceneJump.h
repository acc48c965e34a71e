// Opening a screen directly, for scripts that start in the middle of a trip:
// the screen gets the parameters its callers would give it, made by the
// game's own code from the seeded generator (a shopping list as the shopping
// screen draws it, a basket as the aisle select starts it and a child fills it).
// Any trip in progress ends first, as on the title screen. The screen opened
// has no previous screen.
#pragma once

#include "main.h"

#include <string>
#include <utility>
#include <vector>

namespace automation {

using SceneSettings = std::vector<std::pair<std::string, std::string>>;

// False with the reason, the current screen unchanged, for an unknown
// screen, an unknown key or a value the screen does not take.
bool jumpToScene(game::Game& game, const std::string& scene, const SceneSettings& settings, std::string& why);

}  // namespace automation
