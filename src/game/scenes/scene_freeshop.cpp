/*
 * Lets the child fill a cart, either from one aisle of a trip or in the quick shop; the game type
 * decides the limit, the prompt and the way out. A dropped product goes from check_collision
 * through the floor's moveIntoCart() to onLanded(), which adds it to the list. At the limit an
 * aisle shows an alert that leads back to the aisle select, while the quick shop brings in the
 * cashier, whose tap takes the items to the register.
 */
#include "scenes/scene_freeshop.h"

#include "gatheredItem.h"
#include "utility/pulse.h"

namespace game {

namespace {

constexpr const char* kAislePrompt = "assets/images/prompt/text_shop5.png";
constexpr const char* kQuickPrompt = "assets/images/prompt/text_shop10.png";
constexpr const char* kCashierPicture = "assets/images/buttons/button_cashier.png";
constexpr double kCashierWidth = 264;
constexpr double kCashierHeight = 280;
constexpr int kDefaultAisleLimit = 5;

// Null when the layout has no such entry, which is why the pan buttons are tested before each use.
platform::ObjectPtr objectOf(const Assets& assets, const std::string& name) {
    auto it = assets.find(name);
    return it == assets.end() ? nullptr : it->second.object;
}

}  // namespace

// Where the shelves rest at first, as a share of the screen width: on a width of 1000, toys start
// at -100 and grocery at -50.
double FreeShopScreen::startX(const std::string& gameType) {
    if (gameType == "toys") return -0.1 * W;
    if (gameType == "grocery") return -0.05 * W;
    return 0;
}

FreeShopScreen::FreeShopScreen(Game& game) : GameScreen(game, "freesherpin") { game.rt.random.seedOnce(); }

void FreeShopScreen::create(const platform::Fields& params) {
    gameType_ = params.text("gameType", "quick");
    cashierShown_ = false;

    floor_ = std::make_unique<ShopFloor>(game, *view, tag);
    floor_->build("freeshop", gameType_, game.state.CUSTOMER.value_or(1));
    floor_->walkIn();

    auto ui = getAssets(game, "gameplay/ui", *view);
    panLeft_ = objectOf(ui, "pan_left");
    panRight_ = objectOf(ui, "pan_right");
    // The shelves start at their near end, so there is nothing to go back to yet.
    if (panRight_) panRight_->isVisible = false;
    for (const auto& pan : {panLeft_, panRight_})
        if (pan) startPulse(game.rt.tweens, pan, tag);

    // Kept because onPan() brings the shelves back to this place rather than to 0.
    startX_ = startX(gameType_);
    floor_->shelves()->x = startX_;
    placePrompt();
}

void FreeShopScreen::showDid(const platform::Fields&) {
    if (isQuickMart())
        leadsTo("scene_free_register", {"quick"});
    else
        leadsTo("scene_drug_modes");
    floor_->bind([this](const std::string& event, platform::Handler handler) { bind(event, std::move(handler)); });
    bind("check_collision", [this](const platform::Event& e) { onCheckCollision(e); });
    bind("pan_hit", [this](const platform::Event& e) { onPan(e); });
    watchIdle([this] { return nextThingToDo(); });
}

// The cashier once it is there; else a product not yet in the cart; else
// the way to the other half of the aisle.
std::optional<IdleTarget> FreeShopScreen::nextThingToDo() {
    // Asked before the limit: the quick shop's list is full by the time the cashier shows, and the
    // next test would then answer with nothing.
    if (cashierShown_) return IdleTarget{cashier_, {}};
    if (int(items().size()) >= itemLimit()) return std::nullopt;
    auto product = floor_->productToPick([this](const std::string& name) { return !holdsItem(items(), name); });
    // While the floor is walking or showing a hint, an empty answer is passed on as it is, so no
    // pan button is pointed at.
    if (product || floor_->walking() || floor_->hintShowing()) return product;
    for (const auto& pan : {panLeft_, panRight_})
        if (pan && pan->isShown()) return IdleTarget{pan, {}};
    return std::nullopt;
}

void FreeShopScreen::onDestroy() {
    if (floor_) floor_->leave();
}

// The trip's list for this aisle; made here only when the screen is entered
// without a trip, which the game itself never does.
std::vector<GatheredItem>& FreeShopScreen::items() {
    // The index below adds an empty list for a game type the basket lacks, so callers get a
    // reference they can push to.
    if (!game.state.GATHERED_ITEMS) game.state.GATHERED_ITEMS.emplace();
    return (*game.state.GATHERED_ITEMS)[gameType_];
}

int FreeShopScreen::itemLimit() const {
    return isQuickMart() ? kQuickItems : game.state.MAX_ITEMS_PER_AISLE.value_or(kDefaultAisleLimit);
}

void FreeShopScreen::placePrompt() {
    auto prompt = game.rt.newImage(isQuickMart() ? kQuickPrompt : kAislePrompt);
    prompt->name = "prompt";
    prompt->x = W / 2;
    prompt->y = kPromptY;
    view->insert(prompt);
}

void FreeShopScreen::onCheckCollision(const platform::Event& e) {
    auto copy = e.fields.object("target");
    // Once the cashier shows, the quick list is full and further drops are ignored.
    if (!copy || cashierShown_ || !ShopFloor::inDropZone(copy->x, copy->y)) return;
    // A product counts as the same by its name, so each can be in the list once.
    if (holdsItem(items(), copy->name)) return;
    floor_->moveIntoCart(copy, kCartScale,
                         [this, name = copy->name, filename = copy->filename] { onLanded(name, filename); });
}

void FreeShopScreen::onLanded(const std::string& name, const std::string& filename) {
    auto& list = items();
    list.push_back(makeGatheredItem(name, filename));
    // Tested for equality, so the ending is set off by the item that reaches the limit, such as
    // the fifth of five, and not again by one landing after it.
    if (int(list.size()) != itemLimit()) return;
    if (isQuickMart())
        showCashier();
    else
        showAisleFull();
}

void FreeShopScreen::showAisleFull() {
    Game& game = this->game;  // the alert may answer after the screen is gone
    game.rt.alerts.show({"Complete",
                         "You shopped for all the items you can here, go to another aisle or check out at the "
                         "cashier!",
                         {"Okay"}},
                        [&game](int) { game.changeScene("scene_drug_modes"); });
}

void FreeShopScreen::showCashier() {
    // A second cashier would lie over the first and leave cashier_ pointing at the newer one only.
    if (cashierShown_) return;
    auto cashier = game.rt.newImage(kCashierPicture, kCashierWidth, kCashierHeight);
    cashier->name = "button_cashier";
    cashier->x = kCashierX;
    cashier->y = kCashierY;
    cashier->addListener("touch", [](platform::TouchEvent&) { return true; });
    cashier->addListener("tap", [this](platform::TouchEvent&) {
        goToRegister();
        return true;
    });
    view->insert(cashier);
    startPulse(game.rt.tweens, cashier, tag);
    cashier_ = cashier;
    cashierShown_ = true;
}

void FreeShopScreen::goToRegister() {
    game.rt.bus.dispatch("button_sound");
    platform::Fields params;
    params.set("products", items()).set("gameType", "quick");
    game.changeScene("scene_free_register", params);
}

void FreeShopScreen::onPan(const platform::Event& e) {
    game.rt.bus.dispatch("button_sound");
    auto pressed = e.fields.object("target");
    // The sound has played by now, so a press during the walk is heard but moves nothing.
    if (floor_->walking() || !pressed) return;
    bool toFar = pressed->name == "pan_left";
    // Both buttons go while the shelves travel, so no second pan can be started from them midway;
    // on arrival the one for the way back appears.
    for (const auto& pan : {panLeft_, panRight_})
        if (pan) pan->isVisible = false;
    floor_->panShelvesTo(toFar ? kFarX : startX_, [this, toFar] {
        // After pan_left the shelves are at kFarX and pan_right shows; after pan_right they are at
        // startX_ and pan_left shows.
        if (auto& shown = toFar ? panRight_ : panLeft_) shown->isVisible = true;
    });
}

}  // namespace game
