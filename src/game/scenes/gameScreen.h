// What every screen of the game shares: its tag, handlers bound through the
// event registry under that tag, and a destroy that cancels the tag's tweens
// and drops its bindings.
#pragma once

#include "main.h"
#include "platform/composer.h"

#include <string>

namespace game {

class GameScreen : public platform::Scene {
public:
    GameScreen(Game& game, std::string tag) : game(game), tag(std::move(tag)) {}

    void destroy() final;

protected:
    // Binds a handler on the bus through the event registry, under the tag.
    void bind(const std::string& event, platform::Handler handler);
    // Runs before the tweens of the tag are cancelled and the bindings dropped.
    virtual void onDestroy() {}

    Game& game;
    const std::string tag;
};

}  // namespace game
