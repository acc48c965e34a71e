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
#include <optional>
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
    // A screen that cannot build one of its layouts is never left showing:
    // the game goes back to the screen the child came from (the title when
    // there is none), with one line naming the file.
    void changeScene(const std::string& name, const platform::Fields& params = {});

    // Called by the layout reader for a layout that builds nothing (missing,
    // not JSON, no list): while a screen is being entered it decides the way
    // back; otherwise it is reported at once.
    void layoutFailed(const std::string& file, const std::string& problem);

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
    void tellProgressCannotBeSaved(const std::string& why);
    bool toldProgressCannotBeSaved_ = false;
    void goBackFrom(const std::string& name, const std::string& file, const std::string& problem);
    platform::Listener lifecycleListener_;
    bool started_ = false;

    struct Unbuilt {
        std::string file, problem;
    };
    int entering_ = 0;                  // screens being entered, nested
    std::optional<Unbuilt> unbuilt_;    // the first layout that failed meanwhile
    bool goingBack_ = false;
    platform::Fields currentParams_;    // what the current screen was entered with
    platform::Fields previousParams_;
};

}  // namespace game
