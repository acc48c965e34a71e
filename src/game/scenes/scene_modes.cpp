/*
 * Lets the child choose a shop and sells the ones that are still locked. On creation the saved
 * record decides which mode buttons get a lock, with the flag, price and unlock prompt stored in
 * the button's own fields. A tap then either opens that prompt or changes to the scene found in
 * the destination table. Unlocking saves the new balance and the open mode together before
 * anything on screen changes.
 */
#include "scenes/scene_modes.h"

#include "shopMenu.h"

namespace game {

namespace {

constexpr double kUnlockWidth = 512, kUnlockHeight = 160;

struct Destination {
    const char* scene;
    const char* gameType;  // nullptr: no parameters
};

// The keys must match the button names in the layout, the fields in the saved record and the
// entries in LOCKED_PRICES, since the same string is used to look up all of them.
const std::map<std::string, Destination>& destinations() {
    static const std::map<std::string, Destination> table = {
        {"supermarket", {"scene_supermarket_modes", nullptr}},
        {"drug", {"scene_drug_modes", nullptr}},
        {"quick", {"scene_restock", "quick"}},
        {"gas", {"scene_gas", nullptr}},
    };
    return table;
}

// Only a stored true means locked. A mode that is missing from the record, or stored as something
// other than a boolean, is treated as open.
bool savedAsLocked(const Json& record, const std::string& mode) {
    return record.contains(mode) && record[mode].is_boolean() && record[mode].get<bool>();
}

}  // namespace

// The comparison is on the exact text: "1500" gets the dearer picture and any other price,
// including the "0" used when none is listed, gets the cheaper one.
std::string unlockImageFor(const std::string& price) {
    return price == "1500" ? ModesScreen::kDearerUnlock : ModesScreen::kCheaperUnlock;
}

void ModesScreen::create(const platform::Fields&) {
    requestInterstitialSoon(game);
    assets_ = getAssets(game, "menu/modes", *view);
    showMusicToggleState(game, assets_);
    Json record = game.fileParsing.getUserData();
    for (const auto& [mode, destination] : destinations()) {
        auto button = assets_.find(mode);
        if (button == assets_.end() || !button->second.object || !savedAsLocked(record, mode)) continue;
        auto price = LOCKED_PRICES.find(mode);
        lockMode(button->second.object, price == LOCKED_PRICES.end() ? "0" : price->second);
    }
    controls_ = std::make_unique<MenuControls>(game, view, assets_);
}

void ModesScreen::showDid(const platform::Fields&) {
    auto binder = [this](const std::string& event, platform::Handler handler) { bind(event, std::move(handler)); };
    controls_->bind(binder);
    for (const auto& [mode, to] : destinations())
        leadsTo(to.scene, to.gameType ? std::vector<std::string>{to.gameType} : std::vector<std::string>{});
    bind("level_hit", [this](const platform::Event& e) { onLevelHit(e); });
    watchIdle([this] { return nextThingToDo(); });
}

// A shop that is open to play, the supermarket first; nothing while a lock
// prompt or the coin shop covers them.
std::optional<IdleTarget> ModesScreen::nextThingToDo() const {
    if (shopMenu::isOpen(game)) return std::nullopt;
    std::vector<platform::ObjectPtr> shops;
    // The order is spelled out because the destination map sorts by name and would put the
    // drugstore first.
    for (const char* mode : {"supermarket", "drug", "quick", "gas"}) {
        auto it = assets_.find(mode);
        if (it == assets_.end() || !it->second.object) continue;
        auto prompt = it->second.object->fields.object("prompt");
        // One visible prompt covers the whole screen, so no shop at all is suggested.
        if (prompt && prompt->isShown()) return std::nullopt;
        shops.push_back(it->second.object);
    }
    // The first unlocked and visible shop becomes the target; the others, locked ones included,
    // are passed along as its neighbours.
    for (const auto& shop : shops) {
        if (shop->fields.flag("locked") || !shop->isShown()) continue;
        IdleTarget next{shop, {}};
        for (const auto& other : shops)
            if (other != shop) next.neighbours.push_back(other);
        return next;
    }
    return std::nullopt;
}

void ModesScreen::onDestroy() {
    if (controls_) controls_->leave();
}

// The price must be numeric text, as std::stod throws on anything else. Storing the prompt on the
// button lets onLevelHit and unlock find it again without a separate table.
void ModesScreen::lockMode(const platform::ObjectPtr& button, const std::string& price) {
    auto prompt = buildPrompt(button, price);
    button->fields.set("locked", true);
    button->fields.set("price", std::stod(price));
    button->fields.set("prompt", platform::ObjectPtr(prompt));
    view->insert(prompt);
}

// A dim backdrop that takes every touch and closes the prompt when tapped,
// and the unlock button over the mode's own button.
platform::GroupPtr ModesScreen::buildPrompt(const platform::ObjectPtr& button, const std::string& price) {
    auto prompt = std::make_shared<platform::Group>();
    prompt->name = "prompt_" + button->name;
    prompt->isVisible = false;

    auto dim = game.rt.newRect(W, H);
    dim->name = "prompt_dim";
    dim->fill = {0, 0, 0, 1};
    dim->alpha = 0.5;
    dim->x = W / 2;
    dim->y = H / 2;
    // The listener belongs to a child of the prompt, so a strong pointer here would make the
    // prompt keep itself alive.
    std::weak_ptr<platform::Group> weakPrompt = prompt;
    dim->addListener("touch", [](platform::TouchEvent&) { return true; });
    dim->addListener("tap", [this, weakPrompt](platform::TouchEvent&) {
        if (auto p = weakPrompt.lock()) hidePrompt(*p);
        return true;
    });
    prompt->insert(dim);

    auto unlockButton = game.rt.newImage(unlockImageFor(price), kUnlockWidth, kUnlockHeight);
    unlockButton->name = "unlock_" + button->name;
    unlockButton->xScale = unlockButton->yScale = 0.5;
    unlockButton->x = button->x;
    unlockButton->y = button->y;
    // Weak for the same reason: the button holds the prompt in its fields, and the prompt holds
    // this listener.
    std::weak_ptr<platform::DisplayObject> weakButton = button;
    unlockButton->addListener("tap", [this, weakButton](platform::TouchEvent&) {
        if (auto b = weakButton.lock()) unlock(b);
        return true;
    });
    prompt->insert(unlockButton);
    return prompt;
}

// A back request does what a tap on the dim backdrop does.
void ModesScreen::showPrompt(const platform::ObjectPtr& prompt) {
    // Other objects may have been added above the prompt since it was built, so it is raised
    // before it is shown.
    prompt->toFront();
    prompt->isVisible = true;
    std::weak_ptr<platform::DisplayObject> weak = prompt;
    promptCloser_ = game.rt.closers.push(prompt, [this, weak] {
        if (auto p = weak.lock()) hidePrompt(*p);
    });
}

void ModesScreen::hidePrompt(platform::DisplayObject& prompt) {
    prompt.isVisible = false;
    // Withdraws the back handler on every way of hiding, so a later back request is not spent on a
    // prompt that is already closed.
    game.rt.closers.remove(promptCloser_);
    promptCloser_ = 0;
}

// Paid from the balance on file at this moment, never the number on screen.
void ModesScreen::unlock(const platform::ObjectPtr& button) {
    game.rt.bus.dispatch("button_sound");
    Json record = game.fileParsing.getUserData();
    // A record without a balance counts as 0 coins.
    long long credits = record.value("credits", 0LL);
    auto price = static_cast<long long>(button->fields.number("price"));
    // Having exactly the price is enough: 1500 coins at a price of 1500 leave 0, while 1499 only
    // bring up the alert.
    if (credits < price) {
        game.rt.alerts.show({"Not enough coins", "You don't have enough coins.  Get some from the shop!", {"Okay"}});
        return;
    }
    record["credits"] = credits - price;
    record[button->name] = false;
    // A purchase that could not be saved did not happen: the prompt stays.
    if (!game.fileParsing.saveShopData(record)) return;
    // From here on the purchase is saved, so the counter, the prompt and the lock flag can follow
    // it.
    controls_->counter().refresh();
    if (auto prompt = button->fields.object("prompt")) prompt->removeSelf();
    button->fields.erase("prompt");
    button->fields.set("locked", false);
    game.rt.alerts.show({"Unlocked", "Game Unlocked!", {"Okay"}});
}

// Sends a tap on any mode button by that button's fields and name. A locked one shows its prompt
// and goes no further; a name without a destination does nothing after the click sound.
void ModesScreen::onLevelHit(const platform::Event& e) {
    game.rt.bus.dispatch("button_sound");
    auto button = e.fields.object("target");
    if (!button) return;
    if (button->fields.flag("locked")) {
        if (auto prompt = button->fields.object("prompt")) showPrompt(prompt);
        return;
    }
    auto destination = destinations().find(button->name);
    if (destination == destinations().end()) return;
    platform::Fields params;
    // Only the quick mart has a game type to pass on; the other scenes receive empty parameters.
    if (destination->second.gameType) params.set("gameType", destination->second.gameType);
    game.changeScene(destination->second.scene, params);
}

}  // namespace game
