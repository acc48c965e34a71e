// Coins earned by serving a customer go straight into the saved balance:
// read, add, write, at the moment they are earned, so nothing held in memory
// can overwrite a balance that changed meanwhile.
#pragma once

namespace game {

class Game;

void addCredits(Game& game, long long coins);

}  // namespace game
