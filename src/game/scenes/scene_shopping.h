// Shopping for the customer: the customer pushes the cart in, a list of eight
// products slides in on the inventory bar, and the child drags each listed
// product from the shelves into the cart. After four the shelves move on to
// the second shelf; after eight the bought list goes on to weighing, or,
// for the supply room, straight to the register.
#pragma once

#include "scenes/gameScreen.h"
#include "scenes/shopFloor.h"
#include "shoppingList.h"
#include "utility/assetManager.h"
#include "utility/inventoryBar.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class ShoppingScreen : public GameScreen {
public:
    static constexpr int kListLength = 8;
    static constexpr int kPerShelf = 4;
    static constexpr int kShelfSize = 12;
    static constexpr double kIconSide = 70;
    static constexpr double kFoundIconAlpha = 0.2;
    static constexpr double kSecondShelfX = -0.88 * W;
    static constexpr double kExitPauseMs = 300;

    struct Department {
        std::string prefix;  // product n is named prefix + n
        double cartScale;    // a product's scale once in the cart
    };
    // The department of a gameType; the fruits for one that is not known.
    static Department department(const std::string& gameType);
    // The customer's list, drawn as the screen draws it: four distinct
    // products of the first shelf, then four of the second, none found yet.
    static ShoppingList drawList(platform::Random& random, const std::string& gameType);

    explicit ShoppingScreen(Game& game);
    void create(const platform::Fields& params) override;
    void showDid(const platform::Fields& params) override;

    const ShoppingList& list() const { return list_; }
    int inCart() const { return inCart_; }

private:
    void onDestroy() override;
    void buildShoppingList();
    void addToList(const std::string& name);
    void onCheckCollision(const platform::Event& e);
    void onLanded();
    void leave();

    std::string gameType_;
    Department department_;
    std::unique_ptr<ShopFloor> floor_;
    std::unique_ptr<InventoryBar> bar_;
    ShoppingList list_;
    std::vector<platform::ImagePtr> icons_;
    int inCart_ = 0;
};

}  // namespace game
