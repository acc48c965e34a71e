// The game context and start-up. Everything mutable of one game lives here
// (or in the runtime it stands on), so two games never see each other.
#pragma once

#include "adService.h"
#include "breakReminder.h"
#include "globals.h"
#include "parentSettings.h"
#include "platform/runtime.h"
#include "sound/soundManager.h"
#include "utility/eventManager.h"
#include "utility/fileParsing.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace game {

class Game {
public:
    Game(platform::Runtime& rt, Settings settings = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Runs start-up once and opens the title screen.
    void start();

    // The only way from one screen to the next. An unknown name is logged and
    // the current screen stays.
    void changeScene(const std::string& name, const platform::Fields& params = {});

    // What the grown-ups chose in the parent panel: saved at once and in
    // effect at once.
    void changeParentSettings(const ParentSettings& next);

    platform::Runtime& rt;
    Settings settings;
    PlayState state;
    FileParsing fileParsing;
    EventManager eventManager;
    SoundManager soundManager;
    // What the grown-ups set in the parent panel, read at start-up.
    ParentSettings parents;
    AdBridge adService;
    BreakReminder breakReminder;

    // Values that a screen module keeps between visits, by module.
    std::map<std::string, platform::Fields> moduleState;

private:
    void registerScenes();
    void applyParentSettings(const ParentSettings& before, bool everySwitch);
    void onLifecycle(const platform::Event& e);
    platform::Listener lifecycleListener_;
    bool started_ = false;
};

}  // namespace game
