#include "scenes/scenes.h"

#include "main.h"
#include "scenes/scene_placeholder.h"

#include <memory>
#include <vector>

namespace game {

std::map<std::string, platform::SceneFactory> sceneFactories(Game& game) {
    static const std::vector<std::string> names = {
        "scene_menu",     "scene_modes",    "scene_supermarket_modes", "scene_drug_modes",
        "scene_restock",  "scene_shopping", "scene_weight",            "scene_register",
        "scene_payment",  "scene_freeshop", "scene_free_register",     "scene_gas"};
    std::map<std::string, platform::SceneFactory> out;
    for (const auto& name : names) {
        std::vector<std::string> links;
        if (name == "scene_menu") links.assign(names.begin() + 1, names.end());
        out[name] = [&game, name, links] { return std::make_unique<PlaceholderScreen>(game, name, links); };
    }
    return out;
}

}  // namespace game
