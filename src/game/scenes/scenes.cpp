/*
 * Builds the table that turns a scene name into a function making its screen. No screen is
 * constructed while the table is built; a new one is made each time its function is called. The
 * functions hold the Game by reference, so it has to outlive the table and any copy of a function
 * taken from it.
 */
#include "scenes/scenes.h"

#include "main.h"
#include "scenes/scene_drug_modes.h"
#include "scenes/scene_freeshop.h"
#include "scenes/scene_gas.h"
#include "scenes/scene_menu.h"
#include "scenes/scene_modes.h"
#include "scenes/scene_payment.h"
#include "scenes/scene_register.h"
#include "scenes/scene_restock.h"
#include "scenes/scene_shopping.h"
#include "scenes/scene_supermarket_modes.h"
#include "scenes/scene_weight.h"

#include <memory>

namespace game {

namespace {

template <class Screen>
platform::SceneFactory make(Game& game) {
    return [&game] { return std::make_unique<Screen>(game); };
}

}  // namespace

std::map<std::string, platform::SceneFactory> sceneFactories(Game& game) {
    // RegisterScreen takes a counter besides the game, so its two scenes write out their lambdas
    // instead of using make.
    return {
        {"scene_menu", make<MenuScreen>(game)},
        {"scene_modes", make<ModesScreen>(game)},
        {"scene_supermarket_modes", make<SupermarketModesScreen>(game)},
        {"scene_drug_modes", make<DrugModesScreen>(game)},
        {"scene_gas", make<GasScreen>(game)},
        {"scene_restock", make<RestockScreen>(game)},
        {"scene_shopping", make<ShoppingScreen>(game)},
        {"scene_freeshop", make<FreeShopScreen>(game)},
        {"scene_weight", make<WeightScreen>(game)},
        {"scene_payment", make<PaymentScreen>(game)},
        {"scene_register", [&game] { return std::make_unique<RegisterScreen>(game, RegisterCounter::Supermarket); }},
        {"scene_free_register", [&game] { return std::make_unique<RegisterScreen>(game, RegisterCounter::Drugstore); }},
    };
}

}  // namespace game
