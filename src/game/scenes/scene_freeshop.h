// Aisle shopping in the drugstore and the quick mart: the trip's customer
// pushes the cart in and the child picks any products of the aisle into it,
// each once, panning between the aisle's two halves with the arrows. A
// drugstore aisle is done at MAX_ITEMS_PER_AISLE items and sends the child
// back to the aisle select; the quick mart shows a cashier button at ten.
#pragma once

#include "scenes/gameScreen.h"
#include "scenes/shopFloor.h"
#include "utility/assetManager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class FreeShopScreen : public GameScreen {
public:
    static constexpr int kQuickItems = 10;
    static constexpr double kCartScale = 0.5;
    static constexpr double kFarX = -0.9 * W;
    static constexpr double kPromptY = 620;
    static constexpr double kCashierX = 0.9 * W;
    static constexpr double kCashierY = 0.5 * H;

    // Where the shelves start in each aisle.
    static double startX(const std::string& gameType);

    explicit FreeShopScreen(Game& game);
    void create(const platform::Fields& params) override;
    void showDid(const platform::Fields& params) override;

private:
    void onDestroy() override;
    std::vector<GatheredItem>& items();
    bool isQuickMart() const { return gameType_ == "quick"; }
    int itemLimit() const;
    void placePrompt();
    void onCheckCollision(const platform::Event& e);
    void onLanded(const std::string& name, const std::string& filename);
    void showAisleFull();
    void showCashier();
    void onPan(const platform::Event& e);
    std::optional<IdleTarget> nextThingToDo();
    void goToRegister();

    std::string gameType_;
    double startX_ = 0;
    platform::ObjectPtr cashier_;
    bool cashierShown_ = false;
    std::unique_ptr<ShopFloor> floor_;
    platform::ObjectPtr panLeft_, panRight_;
};

}  // namespace game
