/*
 * Runs the hub between the aisles and the register. create() makes sure a basket exists before
 * anything reads it, because the prompt, the aisle taps and the checkout all dereference
 * GATHERED_ITEMS. showDid() then binds the handlers. A level_hit carries the tapped button, and
 * its name picks the way: to checkOut(), or to an aisle whose list still has room.
 */
#include "scenes/scene_drug_modes.h"

#include <algorithm>

namespace game {

namespace {

size_t itemsIn(const Basket& basket) {
    size_t count = 0;
    for (const auto& [aisle, items] : basket) count += items.size();
    return count;
}

}  // namespace

// One set of names serves as basket keys, button names and the gameType passed on, so a change
// here must be matched in all three.
const std::vector<std::string>& DrugModesScreen::aisles() {
    static const std::vector<std::string> keys = {"pharmacy", "toys", "grocery", "cosmetic", "personal"};
    return keys;
}

// What the module sets up the first time it is used in a game.
DrugModesScreen::DrugModesScreen(Game& game) : GameScreen(game, "drugmodes") {
    // The flag belongs to the game, not to this screen, so a later visit does not reset the limit.
    auto& module = game.moduleState["scene_drug_modes"];
    if (module.flag("loaded")) return;
    module.set("loaded", true);
    game.state.MAX_ITEMS_PER_AISLE = kMaxItemsPerAisle;
    game.rt.random.seedOnce();
}

void DrugModesScreen::create(const platform::Fields&) {
    startTripIfNone(game);
    assets_ = getAssets(game, "menu/drug_modes", *view);
    showMusicToggleState(game, assets_);
    controls_ = std::make_unique<MenuControls>(game, view, assets_);
    showPromptIfShopping();
}

void DrugModesScreen::showDid(const platform::Fields&) {
    controls_->bind([this](const std::string& event, platform::Handler handler) { bind(event, std::move(handler)); });
    leadsTo("scene_freeshop", aisles());
    leadsTo("scene_free_register", aisles());
    bind("level_hit", [this](const platform::Event& e) { onLevelHit(e); });
}

// The controls exist only after create(), hence the test.
void DrugModesScreen::onDestroy() {
    if (controls_) controls_->leave();
}

void DrugModesScreen::startTripIfNone(Game& game) {
    if (game.state.GATHERED_ITEMS) return;
    Basket basket;
    // Each aisle gets its empty list at once, so the draw from 1 to 5 in checkOut() finds an entry
    // even when few aisles were visited.
    for (const auto& aisle : aisles()) basket[aisle] = {};
    game.state.GATHERED_ITEMS = std::move(basket);
    game.state.CUSTOMER = game.rt.random.range(1, 3);
}

// Shop more or check out: shown for a while on coming back with items.
void DrugModesScreen::showPromptIfShopping() {
    if (itemsIn(*game.state.GATHERED_ITEMS) == 0) return;
    auto prompt = game.rt.newImage(kPromptPicture);
    prompt->name = "prompt_shopmorecheckout";
    prompt->x = W / 2;
    prompt->y = H / 2;
    view->insert(prompt);
    // The picture stays for 2000 ms and fades over 400, so it is invisible after 2400; leaving
    // earlier cancels the fade by its tag.
    platform::TweenSpec fade;
    fade.to.alpha = 0;
    fade.delay = kPromptHoldMs;
    fade.time = kPromptFadeMs;
    fade.tag = tag;
    game.rt.tweens.to(prompt, std::move(fade));
}

void DrugModesScreen::onLevelHit(const platform::Event& e) {
    game.rt.bus.dispatch("button_sound");
    auto button = e.fields.object("target");
    if (!button) return;
    const std::string& name = button->name;
    if (name == "cashier") {
        checkOut();
        return;
    }
    // Stands before basket[name], which would add a list for an unknown name.
    if (std::find(aisles().begin(), aisles().end(), name) == aisles().end()) return;
    auto& basket = *game.state.GATHERED_ITEMS;
    // With a limit of 5, four items still let the child in and five bring the alert.
    if (int(basket[name].size()) >= game.state.MAX_ITEMS_PER_AISLE.value_or(kMaxItemsPerAisle)) {
        game.rt.alerts.show({"Complete",
                             "You shopped for all the items you can here, go to another aisle or check out at the "
                             "cashier!",
                             {"Okay"}});
        return;
    }
    game.changeScene("scene_freeshop", platform::Fields().set("gameType", name));
}

std::vector<GatheredItem> DrugModesScreen::basketItems(const Basket& basket) {
    std::vector<GatheredItem> items;
    for (const auto& [aisle, list] : basket) items.insert(items.end(), list.begin(), list.end());
    return items;
}

// The register's look is an aisle drawn at random, whatever the items are.
void DrugModesScreen::checkOut() {
    // Walks the basket in its own order and takes the key of the drawn entry: 3 takes the third,
    // even if its list is empty. If the basket has fewer entries than the number drawn, gameType
    // stays empty and is left out of the parameters.
    int drawn = game.rt.random.range(1, 5);
    std::string gameType;
    int counted = 0;
    for (const auto& entry : *game.state.GATHERED_ITEMS)
        if (++counted == drawn) gameType = entry.first;
    std::vector<GatheredItem> products = basketItems(*game.state.GATHERED_ITEMS);
    if (products.empty()) {
        game.rt.alerts.show(
            {"Go Shopping!", "Get some items before you check out at the register!", {"Okay"}});
        return;
    }
    platform::Fields params;
    params.set("products", std::move(products));
    if (!gameType.empty()) params.set("gameType", gameType);
    game.changeScene("scene_free_register", params);
}

}  // namespace game
