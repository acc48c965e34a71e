// Mode select: the supermarket, the drugstore, the quick mart and the gas
// station. A locked mode's button opens a prompt that buys it with coins
// from the saved balance.
#pragma once

#include "menuControls.h"
#include "scenes/gameScreen.h"
#include "utility/assetManager.h"

#include <memory>
#include <optional>

namespace game {

class ModesScreen : public GameScreen {
public:
    static constexpr const char* kCheaperUnlock = "assets/images/buttons/button_unlock.png";
    static constexpr const char* kDearerUnlock = "assets/images/buttons/button_unlock2.png";

    explicit ModesScreen(Game& game) : GameScreen(game, "modes") {}
    void create(const platform::Fields& params) override;
    void showDid(const platform::Fields& params) override;

private:
    void onDestroy() override;
    void lockMode(const platform::ObjectPtr& button, const std::string& price);
    platform::GroupPtr buildPrompt(const platform::ObjectPtr& button, const std::string& price);
    void showPrompt(const platform::ObjectPtr& prompt);
    void hidePrompt(platform::DisplayObject& prompt);
    void unlock(const platform::ObjectPtr& button);
    void onLevelHit(const platform::Event& e);
    std::optional<IdleTarget> nextThingToDo() const;

    Assets assets_;
    std::unique_ptr<MenuControls> controls_;
    platform::BackStack::Id promptCloser_ = 0;
};

// The unlock picture for a price: the dearer one for exactly "1500".
std::string unlockImageFor(const std::string& price);

}  // namespace game
