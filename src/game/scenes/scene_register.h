// The register. The customer's items ride in on the belt one at a time; the
// child drags each over the scanner, keys any digit as its price, confirms
// with the cart key and drags it into the bag. When every item is bagged the
// total key closes the sale and the card payment follows.
//
// One screen with two configurations: the supermarket's register rings up
// the shopping list (each entry's picture follows from the department and
// its product name), the drugstore's and quick mart's rings up the gathered
// items of the basket (each entry names its own picture).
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

enum class RegisterCounter { Supermarket, Drugstore };

class RegisterScreen : public GameScreen {
public:
    // Where the item rests on the belt, and where it starts off the left edge.
    static constexpr double kBeltRestX = 0.3 * W, kBeltY = 0.7 * H, kBeltStartX = -0.5 * W;
    static constexpr double kRideInMs = 3000;
    // Crossing these lines (strictly) drops the item while the finger moves.
    static constexpr double kScanLineX = 590;
    static constexpr double kBagLineX = 480;
    static constexpr double kScanSpotX = 627, kScanSpotY = 490;
    static constexpr double kScanGlideMs = 300;
    // Zoomed in, the keypad and display (500,125)-(1210,605) fill the screen.
    static constexpr double kZoomScale = 1.6, kZoomX = -800, kZoomY = -200;
    static constexpr double kZoomMs = 500;
    static constexpr double kPriceX = 954, kPriceY = 274, kPriceSize = 36;
    static constexpr double kBagMouthX = 390, kBagMouthY = 266, kBagBottomY = 600;
    static constexpr double kBagLegMs = 400;
    static constexpr double kSupermarketTotalScale = 0.7;
    static constexpr double kLeaveDelayMs = 300;
    // The bagged item: the picture fits this size, under the bag and its label.
    static constexpr double kProductSide = 110;

    RegisterScreen(Game& game, RegisterCounter counter);
    void create(const platform::Fields& params) override;
    void showDid(const platform::Fields& params) override;

private:
    enum class DragTo { Nothing, Scanner, Bag };

    void onDestroy() override;

    // The item cycle, in order.
    void nextItem();
    void arrived();
    bool onItemTouch(platform::TouchEvent& event);
    void scan();
    void zoomIn();
    void onDigit(const platform::Event& event);
    void onCart();
    void zoomOut();
    void bag();
    void allBagged();
    void onTotal();

    void buildItem(const std::string& picture);
    void showRestingHint();
    void showDraggingHint();
    bool crossedDropLine() const;
    void zoomTo(double scale, double x, double y, std::function<void()> then);
    void pulseDigits(bool on);
    platform::ObjectPtr named(const std::string& name) const;
    std::optional<IdleTarget> nextThingToDo() const;

    RegisterCounter counter_;
    Assets assets_;
    platform::ObjectPtr layoutSecond_;
    std::vector<std::string> pictures_;  // one per item, in ring-up order
    size_t index_ = 0;
    platform::GroupPtr item_;
    double restX_ = 0, restY_ = 0;
    DragTo dragTo_ = DragTo::Nothing;
    bool keypadArmed_ = false, cartArmed_ = false, totalArmed_ = false;
    platform::TextPtr priceLabel_;
    std::unique_ptr<PointingHand> hint_;
};

}  // namespace game
