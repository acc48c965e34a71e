// What a grown-up sets in the parent panel, kept in a file of its own in the
// documents folder (the saved progress keeps its own format). Missing, the
// defaults hold; damaged, the file is kept aside and the defaults hold.
//
// A new on/off setting is one member here and one row in parentSwitches():
// the file, the panel and start-up all follow the table.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

namespace game {

class FileParsing;
class Game;

struct ParentSettings {
    bool music = true;
    bool soundEffects = true;
    bool advertising = true;
    bool voices = true;  // the game says its alerts and greeting aloud
    int breakReminderMinutes = 0;  // 0: no reminder

    bool operator==(const ParentSettings&) const = default;
};

// The play-time reminder's choices, in minutes of play; 0 is off.
inline constexpr std::array<int, 4> kBreakReminderChoices = {0, 15, 30, 45};

// One on/off row of the panel: its key in the file, its words on the panel,
// the setting, and what changes in the game when it is set (also at launch).
struct ParentSwitch {
    const char* key;
    const char* label;
    bool ParentSettings::*value;
    void (*apply)(Game& game, bool on);
};
const std::vector<ParentSwitch>& parentSwitches();

namespace parentSettings {

constexpr const char* kFile = "parentSettings.json";
constexpr const char* kBreakReminderKey = "breakReminderMinutes";

nlohmann::json toJson(const ParentSettings& settings);
// Keys that are missing or of the wrong kind read as their defaults.
ParentSettings fromJson(const nlohmann::json& value);

ParentSettings load(const FileParsing& files);
bool save(const FileParsing& files, const ParentSettings& settings);

}  // namespace parentSettings

}  // namespace game
