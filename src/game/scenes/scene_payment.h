// The card payment that ends every customer's trip: the terminal pops up,
// the card slides in, the player swipes it, the terminal authorizes, and the
// customer's coins go into the saved balance and are announced. The award's
// "Okay" leads back to the title screen.
#pragma once

#include "scenes/gameScreen.h"
#include "utility/assetManager.h"

#include <functional>

namespace game {

class PaymentScreen : public GameScreen {
public:
    static constexpr double kTerminalX = 0.85 * W;
    static constexpr double kTerminalY = 0.35 * H;
    static constexpr double kTerminalStartScale = 0.01;
    static constexpr double kTerminalScale = 0.75;
    static constexpr double kPopUpMs = 400;
    // The card's x in the terminal's own coordinates: waiting off to the
    // right, then in the terminal.
    static constexpr double kCardStartX = 1.5 * W;
    static constexpr double kCardInX = 0.85 * W;
    static constexpr double kCardInMs = 300;
    static constexpr double kSwipeDrop = 800;
    static constexpr double kSwipeStepMs = 400;
    static constexpr double kArrowX = 1067, kArrowY = 450;
    static constexpr double kArrowWidth = 230, kArrowHeight = 754, kArrowScale = 0.5;
    static constexpr double kArrowDrop = 250;
    static constexpr double kArrowStepMs = 400;
    static constexpr double kStatusX = 0.5 * W, kStatusY = 0.575 * H;
    static constexpr double kStatusSize = 36;
    static constexpr double kStatusStepMs = 300;
    static constexpr const char* kArrowTag = "pointer";

    explicit PaymentScreen(Game& game) : GameScreen(game, "pay") {}
    void create(const platform::Fields& params) override;
    void showDid(const platform::Fields& params) override;

private:
    void onDestroy() override;
    void buildTerminal();
    void popUp();
    void slideCardIn();
    void promptSwipe();
    void cycleArrow();
    void swipe();
    void authorize(size_t step);
    void showRewardAlert();
    void wait(double ms, std::function<void()> then);

    Assets assets_;
    platform::GroupPtr terminal_;
    platform::GroupPtr terminalPieces_;
    platform::ObjectPtr card_;
    platform::ListenerId cardListener_ = 0;
    platform::ImagePtr arrow_;
    platform::TextPtr status_;
};

}  // namespace game
