/*
 * Builds the title screen and keeps its two animations going by having each finished tween start
 * the next. Creation clears the shopping trip's state and places the logo, character and parents'
 * control; buttons are bound once the screen is shown. The logo and the blink carry the screen's
 * tag on their tweens. The greeting flag is kept in the game's module state, so it survives this
 * screen being built again.
 */
#include "scenes/scene_menu.h"

#include "menuControls.h"
#include "parentGate.h"
#include "parentPanel.h"
#include "utility/pulse.h"

#include <array>

namespace game {

namespace {

// Frame numbers of one blink cycle, one step every 200 ms.
constexpr std::array<int, 6> kBlinkSequence = {1, 2, 3, 2, 1, 1};

constexpr double kCharacterX = 165, kCharacterY = 470;
constexpr double kDemoX = 1010, kDemoY = 615;
constexpr double kDemoSize = 226;
constexpr double kParentsX = 52, kParentsY = 52;
// Said once a launch, the first time the title shows.
constexpr const char* kGreeting = "Hello! Let's play shop! Tap the big green button.";

}  // namespace

void MenuScreen::create(const platform::Fields&) {
    game.state.GATHERED_ITEMS.reset();
    game.state.CUSTOMER.reset();
    assets_ = getAssets(game, "menu/menu", *view);
    showMusicToggleState(game, assets_);
    if (auto logo = assets_.find("logo"); logo != assets_.end() && logo->second.object) {
        logo_ = logo->second.object;
        bobLogo(logo_->y);
    }
    buildCharacter();
    // Has to come after buildCharacter, since it indexes the frames loaded there.
    blink(0);
    auto parents = parentPanel::newControl(game, tag);
    parents->x = kParentsX;
    parents->y = kParentsY;
    view->insert(parents);
}

void MenuScreen::showDid(const platform::Fields&) {
    leadsTo("scene_modes");
    if (ENABLE_DEMO_GAME_BUTTON) addDemoButton();
    bind("more_games_hit", [this](const platform::Event&) {
        game.rt.bus.dispatch("button_sound");
        parentGate::openAddress(game, game.settings.MORE_GAMES_LINK);
    });
    bind("play_hit", [this](const platform::Event&) {
        game.rt.bus.dispatch("button_sound");
        game.changeScene("scene_modes");
    });
    game.rt.bus.dispatch("menu_music");
    // The flag is set before the greeting is sent, and later visits find it and stay quiet.
    auto& module = game.moduleState["scene_menu"];
    if (!module.flag("greeted")) {
        module.set("greeted", true);
        game.rt.bus.dispatch("speak", platform::Fields().set("text", kGreeting));
    }
}

// Down over a second, back up over a second and a half, a short rest, again.
void MenuScreen::bobLogo(double restY) {
    // The resting height is handed from round to round instead of being read from the logo, so the
    // position cannot drift. One round takes 1000 + 1500 + 100 = 2600 ms.
    platform::TweenSpec down;
    down.to.y = restY + kBobDistance;
    down.time = kBobDownMs;
    down.tag = tag;
    down.onComplete = [this, restY] {
        platform::TweenSpec up;
        up.to.y = restY;
        up.time = kBobUpMs;
        up.tag = tag;
        up.onComplete = [this, restY] {
            platform::TweenSpec rest;
            // A tween with no object serves as a plain timer here.
            rest.time = kBobRestMs;
            rest.tag = tag;
            rest.onComplete = [this, restY] { bobLogo(restY); };
            game.rt.tweens.to(nullptr, std::move(rest));
        };
        game.rt.tweens.to(logo_, std::move(up));
    };
    game.rt.tweens.to(logo_, std::move(down));
}

void MenuScreen::buildCharacter() {
    auto character = std::make_shared<platform::Group>();
    character->name = "character";
    for (int n = 1; n <= 3; ++n) {
        auto frame = game.rt.newImage("assets/images/characters/girl" + std::to_string(n) + ".png", 628, 1200);
        frame->xScale = frame->yScale = 0.5;
        frame->x = kCharacterX;
        frame->y = kCharacterY;
        // Frames start hidden because blink shows one at a time.
        frame->isVisible = false;
        frame->name = "girl" + std::to_string(n);
        character->insert(frame);
        frames_.push_back(frame);
    }
    view->insert(character);
}

void MenuScreen::blink(size_t step) {
    // The sequence counts frames from 1 and the vector from 0: step 2 holds 3, so it shows
    // frames_[2].
    auto& frame = frames_[size_t(kBlinkSequence[step] - 1)];
    frame->isVisible = true;
    platform::TweenSpec wait;
    wait.time = kBlinkStepMs;
    wait.tag = tag;
    wait.onComplete = [this, frame, step] {
        // Hiding this frame and showing the next happen in the same callback, so the character
        // never vanishes between steps. The sequence ends and begins with frame 1, which therefore
        // stays up for three steps, 600 ms, between blinks.
        frame->isVisible = false;
        blink((step + 1) % kBlinkSequence.size());
    };
    game.rt.tweens.to(nullptr, std::move(wait));
}

void MenuScreen::addDemoButton() {
    auto demo = game.rt.newImage("assets/images/buttons/demo_button.png", kDemoSize, kDemoSize);
    demo->name = "demo_button";
    demo->x = kDemoX;
    demo->y = kDemoY;
    demo->addListener("tap", [this](platform::TouchEvent&) {
        game.rt.bus.dispatch("button_sound");
        parentGate::openAddress(game, game.settings.DEMO_GAME_URL);
        return true;
    });
    view->insert(demo);
    startPulse(game.rt.tweens, demo, tag);
}

}  // namespace game
