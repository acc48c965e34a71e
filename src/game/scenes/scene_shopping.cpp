/*
 * Runs the shopping trip on top of a ShopFloor, which handles the walk-in and the moves of shelves
 * and products. bar_ stays null until the walk-in ends and buildShoppingList runs; the idle check
 * and onCheckCollision both take that as the sign that there is no list yet. From then on a
 * "check_collision" event marks an entry found and sends the copy to the cart, and onLanded counts
 * arrivals to move the shelves or leave. list_ and icons_ run in parallel, one icon per entry.
 */
#include "scenes/scene_shopping.h"

#include "utility/distinctPick.h"

#include <algorithm>
#include <map>

namespace game {

ShoppingScreen::Department ShoppingScreen::department(const std::string& gameType) {
    static const std::map<std::string, Department> departments = {
        {"fruits", {"fruit", 1}}, {"candy", {"candy", 0.5}},  {"meat", {"meat", 0.5}},
        {"bread", {"bread", 0.5}}, {"stock", {"supply", 0.5}},
    };
    auto it = departments.find(gameType);
    return it == departments.end() ? departments.at("fruits") : it->second;
}

ShoppingScreen::ShoppingScreen(Game& game) : GameScreen(game, "sherpin") { game.rt.random.seedOnce(); }

void ShoppingScreen::create(const platform::Fields& params) {
    gameType_ = params.text("gameType", "fruits");
    department_ = department(gameType_);
    inCart_ = 0;

    floor_ = std::make_unique<ShopFloor>(game, *view, tag);
    floor_->build("gameplay", gameType_, game.rt.random.range(1, 3));
    floor_->walkIn([this] { buildShoppingList(); });

    auto ui = getAssets(game, "gameplay/ui", *view);
    for (const char* pan : {"pan_left", "pan_right"})
        if (auto it = ui.find(pan); it != ui.end() && it->second.object) it->second.object->isVisible = false;
}

void ShoppingScreen::showDid(const platform::Fields&) {
    leadsTo(gameType_ == "stock" ? "scene_register" : "scene_weight", {gameType_});
    auto binder = [this](const std::string& event, platform::Handler handler) { bind(event, std::move(handler)); };
    floor_->bind(binder);
    bind("check_collision", [this](const platform::Event& e) { onCheckCollision(e); });
    // A product of the list that is not yet in the cart.
    watchIdle([this]() -> std::optional<IdleTarget> {
        if (!bar_) return std::nullopt;
        return floor_->productToPick([this](const std::string& product) {
            return std::any_of(list_.begin(), list_.end(),
                               [&](const auto& entry) { return entry.name == product && !entry.found; });
        });
    });
}

void ShoppingScreen::onDestroy() {
    if (floor_) floor_->leave();
}

void ShoppingScreen::buildShoppingList() {
    bar_ = std::make_unique<InventoryBar>(game);
    list_.clear();
    icons_.clear();
    for (const auto& entry : drawList(game.rt.random, gameType_)) addToList(entry.name);
    view->insert(bar_->group());
    bar_->slideIn(tag);
}

ShoppingList ShoppingScreen::drawList(platform::Random& random, const std::string& gameType) {
    std::string prefix = department(gameType).prefix;
    ShoppingList list;
    // For "candy" this gives four names from candy1 to candy12, then four from candy13 to candy24,
    // the split that onLanded relies on when it pans after four.
    for (int n : distinctNumbers(random, 1, kShelfSize, kPerShelf)) list.push_back({prefix + std::to_string(n), false});
    for (int n : distinctNumbers(random, kShelfSize + 1, 2 * kShelfSize, kPerShelf))
        list.push_back({prefix + std::to_string(n), false});
    return list;
}

void ShoppingScreen::addToList(const std::string& name) {
    auto icon = game.rt.newImage(productImage(gameType_, name));
    icon->name = "list_" + name;
    double longSide = std::max(icon->width(), icon->height());
    if (longSide > 0) icon->xScale = icon->yScale = kIconSide / longSide;
    // list_ does not hold the new entry yet, so its size is the entry's place: 0 for the first, 7
    // for the eighth.
    icon->x = InventoryBar::placeX(int(list_.size()));
    icon->y = InventoryBar::placeY();
    bar_->group()->insert(icon);
    list_.push_back({name, false});
    icons_.push_back(icon);
}

void ShoppingScreen::onCheckCollision(const platform::Event& e) {
    auto copy = e.fields.object("target");
    if (!copy || !bar_) return;
    auto entry = std::find_if(list_.begin(), list_.end(), [&](const auto& item) { return item.name == copy->name; });
    if (entry == list_.end() || entry->found || !ShopFloor::inDropZone(copy->x, copy->y)) return;
    // Marked before the copy travels, so a second copy of the same product is refused while the
    // first is still moving. The entry's position in list_ also picks the icon to fade.
    entry->found = true;
    icons_[size_t(entry - list_.begin())]->alpha = kFoundIconAlpha;
    floor_->moveIntoCart(copy, department_.cartScale, [this] { onLanded(); });
}

// Counts landings rather than finds, so the shelves stay put until the fourth product is in the
// cart.
void ShoppingScreen::onLanded() {
    ++inCart_;
    if (inCart_ == kPerShelf) floor_->panShelvesTo(kSecondShelfX);
    if (inCart_ == kListLength) game.rt.tweens.after(kExitPauseMs, [this] { leave(); }, tag);
}

void ShoppingScreen::leave() {
    platform::Fields params;
    // WeightScreen::create reads the list back under this key and as this type, so both ends must
    // agree.
    params.set("gameType", gameType_).set("products", list_);
    game.changeScene(gameType_ == "stock" ? "scene_register" : "scene_weight", params);
}

}  // namespace game
