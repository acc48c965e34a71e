// The parent panel, behind the grown-ups' gate: music, sound effects and
// advertising on or off, the play-time reminder, and starting the game again
// from a fresh save (after a confirmation). Every choice is saved and in
// effect at once. It stands over everything, on the stage's overlay, and a
// tap beside its card or on "Done" closes it.
#pragma once

#include "main.h"

namespace game::parentPanel {

constexpr double kChoiceW = 150, kChoiceH = 72;

constexpr double kHoldMs = 2000;
constexpr double kControlSize = 72;

// The small lock that leads grown-ups to the panel: a press held two seconds
// opens the gate, and the gate solved opens the panel. A plain tap does
// nothing. Its timer and its swell carry the screen's tag.
platform::ImagePtr newControl(Game& game, const std::string& tag);

// Opens the panel itself (the gate is passed already).
void open(Game& game);
void close(Game& game);
bool isOpen(Game& game);

// The name of the choice that sets `key` to `value`, as found on the stage:
// "parent_music_off", "parent_breakReminderMinutes_15".
std::string choiceName(const std::string& key, const std::string& value);

}  // namespace game::parentPanel
