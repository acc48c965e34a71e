// The customer's shopping list of a supermarket shift. The shopping screen
// hands the bought list on as the screen parameter "products"
// (a ShoppingList, read with params.get<ShoppingList>("products")); weighing
// and the register read its length, its order and each entry's name.
#pragma once

#include <string>
#include <vector>

namespace game {

struct ShoppingListEntry {
    std::string name;    // the product name, such as fruit7 or supply12
    bool found = false;  // true once the product is in the cart
};

// Eight entries: four first-shelf products, then four second-shelf ones,
// each half in the order drawn. Held by value, so it outlives the screen.
using ShoppingList = std::vector<ShoppingListEntry>;

// A supermarket product's picture: assets/images/<gameType>/<name>.png, the
// fruits in their whole form (<name>_1.png).
std::string productImage(const std::string& gameType, const std::string& name);

}  // namespace game
