// What every screen of the game shares: its tag, handlers bound through the
// event registry under that tag, and a destroy that cancels the tag's tweens
// and drops its bindings.
#pragma once

#include "idleHint.h"
#include "main.h"
#include "platform/composer.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class GameScreen : public platform::Scene {
public:
    GameScreen(Game& game, std::string tag) : game(game), tag(std::move(tag)) {}

    void destroy() final;

    // The hand that shows the idle child the next thing to do; null on a
    // screen that has none.
    IdleHint* idleHint() const { return idleHint_.get(); }

protected:
    // Starts counting the child's idle time; `finder` names the next thing
    // to do at any moment, or nothing.
    void watchIdle(IdleTargetFinder finder) { idleHint_ = std::make_unique<IdleHint>(game, std::move(finder)); }
    // Binds a handler on the bus through the event registry, under the tag.
    void bind(const std::string& event, platform::Handler handler);
    // Where this screen may lead: the screen, entered without parameters or
    // with each of these game types. Its pictures are made ready meanwhile.
    void leadsTo(const std::string& screen, const std::vector<std::string>& gameTypes = {});
    // Runs before the tweens of the tag are cancelled and the bindings dropped.
    virtual void onDestroy() {}

    Game& game;
    const std::string tag;

private:
    std::unique_ptr<IdleHint> idleHint_;
};

}  // namespace game
