// The floor of the two shopping screens (the supermarket's and the aisle
// shopping of the drugstore and the quick mart): the shelves, panned
// sideways; the customer pushing the cart in from the left; the drop zone in
// front of the cart; products moving into the cart; the pointing hand shown
// while a product is dragged; and the home button.
//
// Layers, bottom to top, in the screen's view: shelves, cart (the products
// already in it), customer. What the screen adds later lies above them.
#pragma once

#include "idleHint.h"
#include "main.h"
#include "utility/assetManager.h"
#include "utility/pointingHand.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace game {

class ShopFloor {
public:
    using Binder = std::function<void(const std::string& event, platform::Handler handler)>;

    static constexpr double kCustomerStartX = -0.5 * W;
    static constexpr double kCustomerY = 0.65 * H;
    static constexpr double kCustomerStopX = 0.2 * W;
    static constexpr double kCustomerScale = 0.25;
    static constexpr double kAnimationScale = 3;
    static constexpr double kArrivalPauseMs = 1000;
    static constexpr double kWalkMs = 1500;
    static constexpr double kIntoCartMs = 300;
    // Where the pointing hand stands while a product is dragged: just right
    // of the drop zone.
    static constexpr double kHintX = 0.5 * W;
    static constexpr double kHintY = 515;

    // Sets DISABLE_BUTTONS: the shelves answer once the customer has arrived.
    ShopFloor(Game& game, platform::Group& view, std::string tag);
    ~ShopFloor();
    ShopFloor(const ShopFloor&) = delete;
    ShopFloor& operator=(const ShopFloor&) = delete;

    // Reads <folder>/shopping_<gameType> and <folder>/shopping_problems_<gameType>
    // into the shelf layer, then makes the cart layer and the customer layer
    // with the cart and the animations of characters/character<customer>.
    void build(const std::string& folder, const std::string& gameType, int customer);

    // The customer walks in: 1000 ms pause, then 1500 ms to 0.2 W. On arrival
    // the cart stops rumbling, the shelves answer, the customer stands idle,
    // and then onArrived runs.
    void walkIn(std::function<void()> onArrived = nullptr);
    // The customer walks while the shelves slide to x over 1500 ms; then stands.
    void panShelvesTo(double x, std::function<void()> onStopped = nullptr);
    // While the customer walks in or along the shelves.
    bool walking() const { return walking_; }

    // Plays that animation of the customer and stops every other.
    void playCustomer(const std::string& animation);

    // In front of the cart: strictly inside 173 < x < 445, below y = 512.
    static bool inDropZone(double x, double y);
    // Takes the dragged copy over from its drag and moves it into the cart:
    // to a random point of the cart over 300 ms, reaching `scale` (an
    // absolute scale of the picture). Spawning waits meanwhile; onLanded runs
    // when it is there.
    void moveIntoCart(const platform::ObjectPtr& copy, double scale, std::function<void()> onLanded);

    // Binds the hand (shown on began_clone_move, cleared on stop_drag) and
    // the home button.
    void bind(const Binder& bind);
    // Call on destroy: clears the hand and DISABLE_BUTTONS.
    void leave();

    // For the idle hint: the first product within reach on the shelves that
    // `wanted` takes (by product name), unless the customer walks, the
    // shelves wait, or a product is in hand.
    std::optional<IdleTarget> productToPick(const std::function<bool(const std::string&)>& wanted) const;

    const platform::GroupPtr& shelves() const { return shelves_; }
    const platform::GroupPtr& cart() const { return cart_; }
    const platform::GroupPtr& customer() const { return customer_; }
    bool hintShowing() const { return hint_ && hint_->isShowing(); }

private:
    void startWalking();
    void stopWalking();

    Game& game_;
    platform::Group& view_;
    std::string tag_;
    platform::GroupPtr shelves_, cart_, customer_;
    Assets customerAssets_;
    std::unique_ptr<PointingHand> hint_;
    bool walking_ = false;
};

}  // namespace game
