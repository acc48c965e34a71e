// The inventory bar at the bottom of the restocking and shopping screens:
// eight item places on a shelf strip that slides up into view.
#pragma once

#include "platform/display.h"

#include <functional>
#include <string>

namespace game {

class Game;

class InventoryBar {
public:
    static constexpr int kPlaces = 8;

    // The bar group with its picture centred on the group's origin; not yet
    // on the screen.
    explicit InventoryBar(Game& game);

    const platform::GroupPtr& group() const { return group_; }
    // Place k (0 to 7) in the bar's own units.
    static double placeX(int k) { return -288 + 82.5 * k; }
    static double placeY() { return 3; }

    // Centres the bar horizontally and slides it from 1.5 H to 0.88 H over 400 ms.
    void slideIn(const std::string& tag, std::function<void()> onArrived = nullptr);

private:
    Game& game_;
    platform::GroupPtr group_;
};

}  // namespace game
