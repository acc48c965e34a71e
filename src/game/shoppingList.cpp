/*
 * Builds picture paths: "fruits" with "fruit7" gives assets/images/fruits/fruit7_1.png, while
 * other types get plain .png.
 */
#include "shoppingList.h"

namespace game {

std::string productImage(const std::string& gameType, const std::string& name) {
    std::string suffix = gameType == "fruits" ? "_1.png" : ".png";
    return "assets/images/" + gameType + "/" + name + suffix;
}

}  // namespace game
