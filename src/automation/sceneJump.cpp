/*
 * Checks a screen name and its settings against a fixed table, then clears the trip state, makes
 * the parameters that screen expects and hands both to the game's changeScene. Every check comes
 * before the first change to the game, so a refusal leaves it as it was. The aisle screens build
 * on shared state: the trip must be started before its list can be filled, and the list filled
 * before a basket is made from it.
 */
#include "automation/sceneJump.h"

#include "gatheredItem.h"
#include "scenes/scene_drug_modes.h"
#include "scenes/scene_freeshop.h"
#include "scenes/scene_restock.h"
#include "scenes/scene_shopping.h"
#include "utility/assetManager.h"
#include "utility/distinctPick.h"

#include <algorithm>

namespace automation {

namespace {

using Values = std::vector<std::string>;

const Values kDepartments = {"fruits", "candy", "meat", "bread", "stock"};
const Values kAislesAndQuick = {"pharmacy", "cosmetic", "toys", "grocery", "personal", "quick"};

// What each screen takes: its gameType values, or none for a screen that
// takes no parameters.
struct Entry {
    std::string scene;
    Values gameTypes;
};

// Built on the first call, after the lists above it exist, and never changed, so the entry found
// in jumpToScene stays good for the whole call.
const std::vector<Entry>& screens() {
    static const std::vector<Entry> table = {
        {"scene_menu", {}},
        {"scene_modes", {}},
        {"scene_supermarket_modes", {}},
        {"scene_drug_modes", {}},
        {"scene_restock", {"fruits", "candy", "meat", "bread", "stock", "quick"}},
        {"scene_shopping", kDepartments},
        {"scene_weight", {"fruits", "candy", "meat", "bread"}},
        {"scene_register", kDepartments},
        {"scene_payment", {}},
        {"scene_freeshop", kAislesAndQuick},
        {"scene_free_register", kAislesAndQuick},
        {"scene_gas", {}},
    };
    return table;
}

std::string joined(const Values& values) {
    std::string out;
    for (const auto& v : values) out += (out.empty() ? "" : ", ") + v;
    return out;
}

// A trip of that aisle (or of the quick mart) started as the game starts it.
void startTrip(game::Game& game, const std::string& gameType) {
    if (gameType == "quick") {
        game::RestockScreen::startQuickTrip(game);
        return;
    }
    // A limit already set is kept and an empty one gets the default, so the limit stored here is
    // the one fillAisle reads later.
    game.state.MAX_ITEMS_PER_AISLE =
        game.state.MAX_ITEMS_PER_AISLE.value_or(game::DrugModesScreen::kMaxItemsPerAisle);
    game::DrugModesScreen::startTripIfNone(game);
}

// Fills the aisle's list as a child would, to the most it takes: distinct
// products of its shelves, drawn from the seeded generator. The shelves'
// spawners are built by the factory from the aisle's layout and dropped.
void fillAisle(game::Game& game, const std::string& gameType) {
    auto scratch = std::make_shared<platform::Group>();
    std::vector<platform::ObjectPtr> spawners;
    // An object counts as a spawner when it has both a picture and a touch listener, so scenery
    // without a listener is passed over.
    for (const auto& [name, built] : game::getAssets(game, "freeshop/shopping_problems_" + gameType, *scratch))
        if (built.object && !built.object->filename.empty() && built.object->hasListeners("touch"))
            spawners.push_back(built.object);
    int most = gameType == "quick" ? game::FreeShopScreen::kQuickItems
                                   : game.state.MAX_ITEMS_PER_AISLE.value_or(game::DrugModesScreen::kMaxItemsPerAisle);
    // startTrip must have run first: this dereferences GATHERED_ITEMS, which jumpToScene has
    // emptied.
    auto& list = (*game.state.GATHERED_ITEMS)[gameType];
    for (int i : game::distinctNumbers(game.rt.random, 0, int(spawners.size()) - 1, most)) {
        const auto& spawner = *spawners[size_t(i)];
        // The product field names the item, and the object's own name stands in where that field
        // is missing.
        list.push_back(game::makeGatheredItem(spawner.fields.text("product", spawner.name), spawner.filename));
    }
    scratch->removeAll();
}

platform::Fields parametersFor(game::Game& game, const std::string& scene, const std::string& gameType) {
    platform::Fields params;
    if (gameType.empty()) return params;
    params.set("gameType", gameType);
    if (scene == "scene_weight" || scene == "scene_register") {
        auto list = game::ShoppingScreen::drawList(game.rt.random, gameType);
        for (auto& entry : list) entry.found = true;  // all bought, as shopping hands them on
        params.set("products", list);
    } else if (scene == "scene_freeshop") {
        startTrip(game, gameType);
    } else if (scene == "scene_free_register") {
        startTrip(game, gameType);
        fillAisle(game, gameType);
        params.set("products", game::DrugModesScreen::basketItems(*game.state.GATHERED_ITEMS));
    }
    return params;
}

}  // namespace

bool jumpToScene(game::Game& game, const std::string& scene, const SceneSettings& settings, std::string& why) {
    auto entry = std::find_if(screens().begin(), screens().end(), [&](const Entry& e) { return e.scene == scene; });
    if (entry == screens().end()) {
        why = "there is no screen " + scene;
        return false;
    }
    std::string gameType;
    for (const auto& [key, value] : settings) {
        // For a screen with no gameType values even the key gameType is refused: scene_gas with
        // gameType=quick fails here.
        if (key != "gameType" || entry->gameTypes.empty()) {
            why = scene + " takes " + (entry->gameTypes.empty() ? "no parameters" : "only gameType") + ", not " + key;
            return false;
        }
        if (std::find(entry->gameTypes.begin(), entry->gameTypes.end(), value) == entry->gameTypes.end()) {
            why = scene + " takes gameType " + joined(entry->gameTypes) + ", not " + value;
            return false;
        }
        // An empty gameType means none seen yet, which works because no value in the table is
        // empty.
        if (!gameType.empty()) {
            why = "gameType is given twice";
            return false;
        }
        gameType = value;
    }
    if (!entry->gameTypes.empty() && gameType.empty()) {
        why = scene + " needs gameType (" + joined(entry->gameTypes) + ")";
        return false;
    }
    // Whatever trip was on ends here, as it does on the title screen.
    game.state.GATHERED_ITEMS.reset();
    game.state.CUSTOMER.reset();
    // The parameters are made after the resets above, so startTripIfNone finds no old trip, and
    // before changeScene itself runs, since they are its argument.
    game.changeScene(scene, parametersFor(game, scene, gameType));
    // Cleared after the change, so nothing changeScene records here survives.
    game.state._previousScene.reset();
    return true;
}

}  // namespace automation
