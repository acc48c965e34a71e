#include "main.h"

#include "homeButton.h"
#include "scenes/scenes.h"

#include <iostream>
#include <utility>

namespace game {

namespace {
constexpr const char* kVoiceIndex = "assets/sound/voice/lines.json";
}

Game::Game(platform::Runtime& runtime, Settings s)
    : rt(runtime),
      settings(std::move(s)),
      fileParsing(runtime.files),
      eventManager(runtime.bus),
      soundManager(runtime.bus, runtime.audio(), runtime.random, state),
      adService(runtime, settings, parents),
      breakReminder(*this) {
    fileParsing.onWriteFailed = [this](const std::string&, const std::string& why) { tellProgressCannotBeSaved(why); };
    soundManager.isLate = [this](const std::string& path) { return rt.files.isLate(path); };
}

Game::~Game() {
    // The screen goes first: its destroy still talks to the registry.
    rt.composer.leave();
    if (lifecycleListener_) rt.bus.remove("system", lifecycleListener_);
    rt.closers.setFallback(nullptr);
}

void Game::start() {
    if (started_) return;
    started_ = true;
    rt.device.statusBarHidden = true;                       // 1
    // 2: the saved-progress store needs no loading.
    if (rt.device.simulator) fileParsing.deleteUserData();  // 3
    parents = parentSettings::load(fileParsing);
    // 4: the screen manager always discards a screen's objects when it is left.
    // 5: the tunables are constants (globals.h).
    adService.initialize();                                 // 6
    state._currentScene.reset();                            // 7
    state._previousScene.reset();
    fileParsing.tidyInterruptedSave();
    fileParsing.getUserData();                              // 8
    state.MUSIC_MUTED = false;                              // 9
    registerScenes();                                       // 10
    lifecycleListener_ = platform::makeListener([this](const platform::Event& e) { onLifecycle(e); });
    rt.bus.add("system", lifecycleListener_);               // 11
    // A back request with nothing open on top is the screen's home button.
    rt.closers.setFallback([this] { pressHomeButton(*this); });
    eventManager.initialize();                              // 12
    soundManager.load();                                    // 13
    soundManager.initialize();
    state.VOICES_MUTED = !settings.VOICES;
    applyParentSettings(ParentSettings{}, false);
    soundManager.loadVoices(rt.files.read(kVoiceIndex, platform::Folder::Resources), kVoiceIndex);
    changeScene("scene_menu");                              // 14
}

void Game::registerScenes() {
    for (const auto& [name, factory] : sceneFactories(*this)) rt.composer.registerScene(name, factory);
}

void Game::changeScene(const std::string& name, const platform::Fields& params) {
    if (!rt.composer.hasScene(name)) {
        std::cerr << "changeScene: there is no screen named \"" << name << "\"; staying on "
                  << state._currentScene.value_or("the current screen") << "\n";
        return;
    }
    const platform::Fields entered = params;  // params may belong to the screen being left
    state._previousScene = state._currentScene ? *state._currentScene : name;
    // Set before the switch, so a screen that moves on from its own create
    // leaves the names of the screen it moved to.
    state._currentScene = name;
    previousParams_ = std::exchange(currentParams_, entered);

    auto outer = std::exchange(unbuilt_, std::nullopt);
    ++entering_;
    rt.composer.gotoScene(name, entered);
    --entering_;
    auto failed = std::exchange(unbuilt_, outer);
    // A screen that moved on by itself left nobody stuck.
    if (failed && rt.composer.currentName() == name) goBackFrom(name, failed->file, failed->problem);
}

// Once a launch, the grown-ups learn in the game that nothing sticks on this
// device; the console says why at every failed write.
void Game::tellProgressCannotBeSaved(const std::string& why) {
    if (std::exchange(toldProgressCannotBeSaved_, true)) return;
    std::cerr << "progress cannot be saved on this device: " << why << " in " << rt.files.documents().string()
              << "; the player is told once\n";
    rt.alerts.show({"Cannot Save", "Progress cannot be saved on this device, so coins and shops will not be kept.",
                    {"Okay"}});
}

void Game::layoutFailed(const std::string& file, const std::string& problem) {
    if (entering_ > 0) {
        if (!unbuilt_) unbuilt_ = Unbuilt{file, problem};
        return;
    }
    std::cerr << file << ": " << problem << "; nothing built\n";
}

// Back where the child came from, with what that screen was entered with;
// the title when there is nowhere else, or when the way back fails too.
void Game::goBackFrom(const std::string& name, const std::string& file, const std::string& problem) {
    std::string from = state._previousScene.value_or("");
    bool toTitle = goingBack_ || from.empty() || from == name;
    std::string target = toTitle ? "scene_menu" : from;
    if (target == name) {
        std::cerr << file << ": " << problem << "; " << name << " cannot be built and there is nothing to go back to\n";
        return;
    }
    std::cerr << file << ": " << problem << "; " << name << " cannot be built, back to " << target << "\n";
    bool wasGoingBack = std::exchange(goingBack_, true);
    changeScene(target, toTitle ? platform::Fields{} : previousParams_);
    goingBack_ = wasGoingBack;
}

void Game::changeParentSettings(const ParentSettings& next) {
    ParentSettings before = parents;
    parents = next;
    parentSettings::save(fileParsing, parents);
    applyParentSettings(before, true);
}

// At launch only what differs from the defaults changes, so a launch with the
// defaults touches no volume. After a choice in the panel every switch is in
// effect as the panel shows it, even one the child turned on the title since.
void Game::applyParentSettings(const ParentSettings& before, bool everySwitch) {
    for (const auto& row : parentSwitches())
        if (everySwitch || parents.*row.value != before.*row.value) row.apply(*this, parents.*row.value);
    if (parents.advertising) adService.advertisingAllowed();
    if (parents.breakReminderMinutes != before.breakReminderMinutes) breakReminder.arm(parents.breakReminderMinutes);
}

void Game::onLifecycle(const platform::Event& e) {
    if (e.fields.text("type") == "applicationResume") rt.device.busyIndicatorShown = false;
}

}  // namespace game
