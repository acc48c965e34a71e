// Every screen the game reaches, by scene name.
#pragma once

#include "platform/composer.h"

#include <map>
#include <string>

namespace game {

class Game;

std::map<std::string, platform::SceneFactory> sceneFactories(Game& game);

}  // namespace game
