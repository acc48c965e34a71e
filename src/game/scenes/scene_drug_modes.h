// The drugstore's aisle select, the hub of a drugstore trip. It owns the
// trip's basket (GATHERED_ITEMS) and draws its customer; five aisles take up
// to MAX_ITEMS_PER_AISLE items each, and the cashier rings up the lot.
#pragma once

#include "menuControls.h"
#include "scenes/gameScreen.h"
#include "utility/assetManager.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class DrugModesScreen : public GameScreen {
public:
    static constexpr int kMaxItemsPerAisle = 5;
    static constexpr double kPromptHoldMs = 2000;
    static constexpr double kPromptFadeMs = 400;
    static constexpr const char* kPromptPicture = "assets/images/prompt/text_shopmorecheckout.png";

    explicit DrugModesScreen(Game& game);
    void create(const platform::Fields& params) override;
    void showDid(const platform::Fields& params) override;

    static const std::vector<std::string>& aisles();
    // A drugstore trip: an empty basket with a list for every aisle, and a
    // customer drawn; nothing when a trip is on already.
    static void startTripIfNone(Game& game);
    // What the cashier rings up: every item of the basket, aisle after aisle.
    static std::vector<GatheredItem> basketItems(const Basket& basket);

private:
    void onDestroy() override;
    void showPromptIfShopping();
    void onLevelHit(const platform::Event& e);
    void checkOut();

    Assets assets_;
    std::unique_ptr<MenuControls> controls_;
};

}  // namespace game
