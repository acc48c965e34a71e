/*
 * Turns the parents' settings into JSON and back, and keeps them in a file of their own. Reading
 * and writing both walk the parentSwitches() table, so its keys are the file's keys; the reminder
 * is handled beside it because it is a number. A value that cannot be used is reported and costs
 * only itself.
 */
#include "parentSettings.h"

#include "main.h"
#include "menuControls.h"

#include <algorithm>
#include <iostream>

namespace game {

// The order here is also the order of the rows on the panel.
const std::vector<ParentSwitch>& parentSwitches() {
    static const std::vector<ParentSwitch> rows = {
        {"music", "Music", &ParentSettings::music,
         [](Game& game, bool on) {
             // The setting says "on" and the sound manager asks for "muted", so the value is
             // turned round.
             game.soundManager.setMusicMuted(!on);
             syncMusicToggles(game);
         }},
        {"soundEffects", "Sound effects", &ParentSettings::soundEffects,
         [](Game& game, bool on) { game.soundManager.setEffectsMuted(!on); }},
        // The advertising bridge asks the setting at every request.
        {"advertising", "Advertising", &ParentSettings::advertising, [](Game&, bool) {}},
        // PLAYSHOP_VOICES=off at launch keeps them off whatever the panel says.
        {"voices", "Voices", &ParentSettings::voices,
         [](Game& game, bool on) { game.state.VOICES_MUTED = !on || !game.settings.VOICES; }},
    };
    return rows;
}

namespace parentSettings {

nlohmann::json toJson(const ParentSettings& settings) {
    nlohmann::json value = nlohmann::json::object();
    for (const auto& row : parentSwitches()) value[row.key] = settings.*row.value;
    value[kBreakReminderKey] = settings.breakReminderMinutes;
    return value;
}

ParentSettings fromJson(const nlohmann::json& value) {
    ParentSettings settings;
    if (!value.is_object()) return settings;
    for (const auto& row : parentSwitches()) {
        auto it = value.find(row.key);
        if (it == value.end()) continue;
        // Only a real true or false is taken; a 1 or a "true" in quotes leaves the default.
        if (it->is_boolean()) {
            settings.*row.value = it->get<bool>();
        } else {
            std::cerr << kFile << ": " << row.key << " is not true or false; reading it as "
                      << (settings.*row.value ? "true" : "false") << "\n";
        }
    }
    if (auto it = value.find(kBreakReminderKey); it != value.end()) {
        // The type is tested first, so 15.5 or "15" is refused without being read as an integer.
        // The comparison is made before narrowing to int: 4294967311 could otherwise turn into 15.
        bool known = it->is_number_integer() &&
                     std::count(kBreakReminderChoices.begin(), kBreakReminderChoices.end(), it->get<long long>());
        if (known) {
            settings.breakReminderMinutes = int(it->get<long long>());
        } else {
            std::cerr << kFile << ": " << kBreakReminderKey << " is not one of 0, 15, 30, 45; reading it as "
                      << settings.breakReminderMinutes << "\n";
        }
    }
    return settings;
}

ParentSettings load(const FileParsing& files) {
    auto value = files.loadObjectOrSetAside(kFile, "went back to the parents' defaults");
    return value ? fromJson(*value) : ParentSettings{};
}

bool save(const FileParsing& files, const ParentSettings& settings) { return files.saveData(toJson(settings), kFile); }

}  // namespace parentSettings

}  // namespace game
