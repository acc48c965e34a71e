/*
 * Registers a screen's handlers under its tag and drops them by that same tag, so handlers bound
 * elsewhere are not covered by destroy().
 */
#include "scenes/gameScreen.h"

namespace game {

void GameScreen::bind(const std::string& event, platform::Handler handler) {
    EventBinding binding{event, platform::makeListener(std::move(handler)), OnBus{}, tag};
    game.rt.bus.dispatch("addEvent", platform::Fields().set("data", binding));
}

void GameScreen::leadsTo(const std::string& screen, const std::vector<std::string>& gameTypes) {
    if (gameTypes.empty()) game.rt.preparer.mayLeadTo(screen);
    for (const auto& gameType : gameTypes) game.rt.preparer.mayLeadTo(screen, platform::Fields().set("gameType", gameType));
}

void GameScreen::destroy() {
    // The idle hint goes first, before the subclass clears up what its finder may look at.
    idleHint_.reset();
    onDestroy();
    game.rt.tweens.cancelTag(tag);
    game.rt.bus.dispatch("removeAllEvents", platform::Fields().set("eventTag", tag));
}

}  // namespace game
