#include "scenes/scenes.h"

#include "main.h"
#include "scenes/scene_drug_modes.h"
#include "scenes/scene_menu.h"
#include "scenes/scene_modes.h"
#include "scenes/scene_placeholder.h"
#include "scenes/scene_supermarket_modes.h"

#include <memory>
#include <vector>

namespace game {

namespace {

template <class Screen>
platform::SceneFactory make(Game& game) {
    return [&game] { return std::make_unique<Screen>(game); };
}

}  // namespace

std::map<std::string, platform::SceneFactory> sceneFactories(Game& game) {
    std::map<std::string, platform::SceneFactory> out = {
        {"scene_menu", make<MenuScreen>(game)},
        {"scene_modes", make<ModesScreen>(game)},
        {"scene_supermarket_modes", make<SupermarketModesScreen>(game)},
        {"scene_drug_modes", make<DrugModesScreen>(game)},
    };
    // Stand-ins for the screens still to come, so every button leads somewhere.
    static const std::vector<std::string> toCome = {"scene_restock",  "scene_shopping", "scene_weight",
                                                    "scene_register", "scene_payment",  "scene_freeshop",
                                                    "scene_free_register", "scene_gas"};
    for (const auto& name : toCome)
        out[name] = [&game, name] { return std::make_unique<PlaceholderScreen>(game, name); };
    return out;
}

}  // namespace game
