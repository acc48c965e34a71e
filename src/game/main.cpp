#include "main.h"

#include "homeButton.h"
#include "scenes/scenes.h"

#include <iostream>

namespace game {

Game::Game(platform::Runtime& runtime, Settings s)
    : rt(runtime),
      settings(std::move(s)),
      fileParsing(runtime.files),
      eventManager(runtime.bus),
      soundManager(runtime.bus, runtime.audio(), runtime.random, state),
      adService(runtime, settings) {}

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
    // 4: the screen manager always discards a screen's objects when it is left.
    // 5: the tunables are constants (globals.h).
    adService.initialize();                                 // 6
    state._currentScene.reset();                            // 7
    state._previousScene.reset();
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
    state._previousScene = state._currentScene ? *state._currentScene : name;
    // Set before the switch, so a screen that moves on from its own create
    // leaves the names of the screen it moved to.
    state._currentScene = name;
    rt.composer.gotoScene(name, params);
}

void Game::onLifecycle(const platform::Event& e) {
    if (e.fields.text("type") == "applicationResume") rt.device.busyIndicatorShown = false;
}

}  // namespace game
