// The grown-ups' gate: a card over everything that asks for three numbers,
// written as words, to be tapped in order on nine digit keys. A child who
// cannot read yet gets past it by chance about once in 729 tries. Solved, the
// gate closes and the action behind it runs; a wrong key or a tap beside the
// card closes it and runs nothing. Each opening draws new numbers from the
// game's generator.
#pragma once

#include "main.h"

#include <functional>
#include <vector>

namespace game::parentGate {

constexpr int kDigitsAsked = 3;
constexpr double kKeySize = 100;

// Opens the gate (closing one already open without running anything).
// onSolved runs once the numbers were tapped in order; onTurnedAway runs when a
// wrong key or a tap beside the card closed it.
void open(Game& game, std::function<void()> onSolved, std::function<void()> onTurnedAway = nullptr);
// Closes the gate and runs nothing; nothing when it is closed.
void close(Game& game);
bool isOpen(Game& game);
// The digits the open gate asks for, in order; empty when it is closed.
std::vector<int> asked(Game& game);

// A way out of the game: the gate first; solved, the address opens, then
// `after` runs.
void openAddress(Game& game, const std::string& address, std::function<void()> after = nullptr);

// "one" to "nine".
const char* numberWord(int digit);

}  // namespace game::parentGate
