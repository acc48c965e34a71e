/*
 * Turns a press on a department button into a restocking shift: create loads the menu and its
 * controls, showDid binds the events, and departmentOf translates the button's name into the
 * gameType passed to scene_restock.
 */
#include "scenes/scene_supermarket_modes.h"

#include <map>

namespace game {

std::string SupermarketModesScreen::departmentOf(const std::string& buttonName) {
    static const std::map<std::string, std::string> departments = {
        {"level1", "fruits"}, {"level2", "candy"}, {"level3", "meat"}, {"level4", "bread"}, {"level5", "stock"}};
    auto it = departments.find(buttonName);
    return it == departments.end() ? "" : it->second;
}

void SupermarketModesScreen::create(const platform::Fields&) {
    requestInterstitialSoon(game);
    assets_ = getAssets(game, "menu/supermarket_modes", *view);
    showMusicToggleState(game, assets_);
    controls_ = std::make_unique<MenuControls>(game, view, assets_);
}

void SupermarketModesScreen::showDid(const platform::Fields&) {
    controls_->bind([this](const std::string& event, platform::Handler handler) { bind(event, std::move(handler)); });
    leadsTo("scene_restock", {"fruits", "candy", "meat", "bread", "stock"});
    bind("level_hit", [this](const platform::Event& e) {
        game.rt.bus.dispatch("button_sound");
        auto button = e.fields.object("target");
        // A missing target or an unknown name gives an empty string, and the screen stays after
        // the sound; "level3" gives "meat".
        std::string department = button ? departmentOf(button->name) : "";
        if (!department.empty()) game.changeScene("scene_restock", platform::Fields().set("gameType", department));
    });
}

void SupermarketModesScreen::onDestroy() {
    // controls_ is null until create has run.
    if (controls_) controls_->leave();
}

}  // namespace game
