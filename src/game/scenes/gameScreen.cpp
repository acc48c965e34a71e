#include "scenes/gameScreen.h"

namespace game {

void GameScreen::bind(const std::string& event, platform::Handler handler) {
    EventBinding binding{event, platform::makeListener(std::move(handler)), OnBus{}, tag};
    game.rt.bus.dispatch("addEvent", platform::Fields().set("data", binding));
}

void GameScreen::destroy() {
    idleHint_.reset();
    onDestroy();
    game.rt.tweens.cancelTag(tag);
    game.rt.bus.dispatch("removeAllEvents", platform::Fields().set("eventTag", tag));
}

}  // namespace game
