// The title screen: the bobbing logo, the blinking shopkeeper, play, more
// games, the music toggle and the pulsing demo-game button. Entering it ends
// any shopping trip in progress.
#pragma once

#include "scenes/gameScreen.h"
#include "utility/assetManager.h"

namespace game {

class MenuScreen : public GameScreen {
public:
    static constexpr double kBobDistance = 30;
    static constexpr double kBobDownMs = 1000;
    static constexpr double kBobUpMs = 1500;
    static constexpr double kBobRestMs = 100;
    static constexpr double kBlinkStepMs = 200;

    explicit MenuScreen(Game& game) : GameScreen(game, "mainmenu") {}
    void create(const platform::Fields& params) override;
    void showDid(const platform::Fields& params) override;

private:
    void bobLogo(double restY);
    void buildCharacter();
    void blink(size_t step);
    void addDemoButton();

    Assets assets_;
    platform::ObjectPtr logo_;
    std::vector<platform::ImagePtr> frames_;
};

}  // namespace game
