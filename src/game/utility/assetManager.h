// Layout files: assetData/<name>.json in the resource folder, a list of
// object descriptors under "display_objects", built in order into a group.
#pragma once

#include "platform/display.h"
#include "utility/factory.h"

#include <map>
#include <string>

namespace game {

class Game;

// Object name to what was built; of two objects with one name the later.
using Assets = std::map<std::string, Built>;

// Builds every descriptor of the layout in list order and inserts each into
// parent as soon as it is built, so later objects draw above earlier ones.
// A layout that is missing, is not JSON or has no display_objects list is
// reported on standard error and gives an empty map; a bad entry is
// reported and the rest still builds.
Assets getAssets(Game& game, const std::string& layoutName, platform::Group& parent);

// The animation built under that name, or null.
AnimationPtr findAnimation(const Assets& assets, const std::string& name);

}  // namespace game
