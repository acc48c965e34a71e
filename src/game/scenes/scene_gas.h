// The gas station: one car served at the pump, from the card to the receipt.
// The player drags the card into the slot, keys a four-digit PIN, picks a
// fuel grade, carries the nozzle to the car, waits while it fills, hangs the
// nozzle back up and watches the receipt print; that earns the gas coins.
// Each step is armed by the one before, so nothing happens out of order.
#pragma once

#include "scenes/gameScreen.h"
#include "utility/assetManager.h"
#include "utility/pointingHand.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class GasScreen : public GameScreen {
public:
    static constexpr const char* kTag = "gassss";
    static constexpr const char* kBlinkTag = "blink";

    explicit GasScreen(Game& game) : GameScreen(game, kTag) {}
    void create(const platform::Fields& params) override;
    void showDid(const platform::Fields& params) override;

private:
    // One trip of the nozzle: where the hint points, when the finger has
    // carried it far enough, where it then settles and what comes next.
    struct NozzleLeg {
        platform::Point hint;
        std::function<bool(double x, double y)> reached;
        platform::Point settle;
        bool hideMask = false;  // while carried
        std::function<void()> onSettled;
    };
    struct Frame {
        std::string file;
        platform::Point at;
    };

    void onDestroy() override;

    void bringInCard();
    bool onCardTouch(platform::TouchEvent& e);
    void insertCard();

    void showKeypad();
    void addKey(platform::Group& keypad, double dx, double dy, double width, double height, const std::string& name,
                std::function<void()> onTap);
    void pressDigit(int digit);
    void pressEnter();
    void showPin();

    void offerGrades();
    void blink(bool lit);
    void chooseGrade(size_t grade);

    bool onNozzleTouch(platform::TouchEvent& e);
    void startFuelling();
    void finishFuelling();
    void hangUpNozzle();

    void printReceipt();
    void awardCoins();
    std::optional<IdleTarget> nextThingToDo() const;

    // Shows each frame for ms in turn; every frame but (when keepLast) the
    // last is removed after its time. onDone runs ms after the last appeared.
    void playFrames(std::vector<Frame> frames, double ms, bool keepLast, std::function<void()> onDone);
    void after(double ms, std::function<void()> fn);
    platform::TextPtr addText(const std::string& text, double size, platform::Point at, platform::Color color);
    void setStatus(const std::string& text, double size = 36);

    Assets assets_;
    std::unique_ptr<PointingHand> hint_;
    platform::ObjectPtr nozzle_, mask_;
    platform::ImagePtr card_;
    platform::GroupPtr keypad_;
    platform::ImagePtr keypadPicture_;
    platform::TextPtr pinText_, statusText_, returnText_;
    std::vector<platform::ImagePtr> lights_;

    std::string pin_;
    bool enterUsed_ = false;
    bool gradeChosen_ = false;
    bool fuelling_ = false;
    platform::Point cardRest_, nozzleRest_;
    std::optional<NozzleLeg> leg_;  // set while the nozzle can be dragged
    // Cleared when the screen goes, for the alert that may outlive it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
