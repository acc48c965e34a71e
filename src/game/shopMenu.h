// The coin shop: a full-screen panel over a select screen that shows the
// balance and offers a rewarded video for coins, more games and home. It
// lives in the view of the screen that opened it; every tap on it closes it
// except one on the rewarded-video button, and so does a back request. While open it listens for
// updateCoins on the bus, and only while open.
#pragma once

#include "main.h"

#include <string>
#include <vector>

namespace game::shopMenu {

// Builds the overlay on top of view and opens it (closing one already open).
void initialize(Game& game, const platform::GroupPtr& view);
// Removes the overlay and stops listening; nothing when it is closed.
void close(Game& game);
bool isOpen(Game& game);
// The pictures the overlay shows, so a screen that can open it has them ready.
std::vector<std::string> pictures();

}  // namespace game::shopMenu
