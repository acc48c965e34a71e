// The game's global tunables (constants), its settings (values supplied at
// launch) and the play-state globals the screens share.
#pragma once

#include "platform/fields.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

constexpr double W = 1136;
constexpr double H = 768;

// Tunables: set once and never changed.
constexpr int STARTING_COINS = 0;
constexpr int REWARDED_VIDEO_CREDITS = 200;
constexpr int COINS_ON_COMPLETE = 100;
constexpr int COINS_ON_COMPLETE_GAS = 50;
constexpr bool ENABLE_DEMO_GAME_BUTTON = true;
// Lock flag of each mode in a fresh save; true means locked.
inline const std::map<std::string, bool> LOCKED_MODES = {
    {"supermarket", false}, {"gas", true}, {"quick", true}, {"drug", true}};
// Coin price of each mode, as text.
inline const std::map<std::string, std::string> LOCKED_PRICES = {
    {"supermarket", "1000"}, {"gas", "1000"}, {"quick", "1500"}, {"drug", "1500"}};

// Addresses and identifiers the game only passes on. The defaults can be
// overridden at launch (flags or environment variables).
struct Settings {
    std::string MORE_GAMES_LINK = "https://playshop.example/more-games";
    std::string DEMO_GAME_URL = "https://playshop.example/demo";
    std::string AD_APP_ID = "playshop-app";
    std::string AD_REWARD_VIDEO_ZONE = "playshop-rewarded";
    // How long the child may touch nothing before a hand shows the next
    // thing to do; 0 shows none.
    double IDLE_HINT_MS = 6000;
    // Whether the game speaks its alerts and greeting aloud.
    bool VOICES = true;
};

// One gathered item of a drugstore or quick-mart trip. Entries are shared:
// the register receives the basket's own entries, not copies.
using GatheredItem = std::shared_ptr<platform::Fields>;
// Aisle key to the ordered items gathered there.
using Basket = std::map<std::string, std::vector<GatheredItem>>;

// Play state shared by the screens and changed during play.
struct PlayState {
    bool MUSIC_MUTED = false;
    std::optional<bool> SOUND_MUTED;
    bool VOICES_MUTED = false;
    std::optional<Basket> GATHERED_ITEMS;
    std::optional<int> CUSTOMER;
    std::optional<int> MAX_ITEMS_PER_AISLE;
    std::optional<bool> DISABLE_BUTTONS;
    std::optional<std::string> _currentScene;
    std::optional<std::string> _previousScene;
};

}  // namespace game
