/*
 * Stages the walk, the sliding shelves and the drop into the cart as tweens whose completion
 * callbacks move the state on. The constructor raises DISABLE_BUTTONS, build creates the layers,
 * and walkIn lowers the flag on arrival. Build has to come before walkIn, panShelvesTo and
 * moveIntoCart, which all work on its layers. The flag, walking_ and the hand together decide
 * whether productToPick offers anything, and leave ends the use of the hand.
 */
#include "scenes/shopFloor.h"

#include "utility/dragging.h"
#include "utility/factory.h"

namespace game {

namespace {

constexpr const char* kCartPicture = "assets/images/cart.png";
constexpr double kCartSize = 1795;
constexpr double kCartX = 900;
constexpr double kCartY = 430;

// The drop zone in front of the cart, and where products land in it.
constexpr double kDropMinX = 173;
constexpr double kDropMaxX = 445;
constexpr double kDropTopY = 512;
// Landing points lie inside the drop zone: x from 246 to 392 is within 173 to 445, and y from 582
// to 606 is past 512, with y growing downward.
constexpr int kLandMinX = 246;
constexpr int kLandMaxX = 392;
constexpr int kLandMinY = 582;
constexpr int kLandMaxY = 606;

platform::GroupPtr newLayer(const std::string& name) {
    auto layer = newGroup();
    layer->name = name;
    return layer;
}

}  // namespace

ShopFloor::ShopFloor(Game& game, platform::Group& view, std::string tag)
    : game_(game), view_(view), tag_(std::move(tag)), hint_(std::make_unique<PointingHand>(game, view)) {
    game_.state.DISABLE_BUTTONS = true;
}

ShopFloor::~ShopFloor() = default;

void ShopFloor::build(const std::string& folder, const std::string& gameType, int customer) {
    // The three layers go into view_ from bottom to top, as a later child is drawn over an earlier
    // one.
    shelves_ = newLayer("shelves_layer");
    view_.insert(shelves_);
    getAssets(game_, folder + "/shopping_" + gameType, *shelves_);
    getAssets(game_, folder + "/shopping_problems_" + gameType, *shelves_);

    cart_ = newLayer("cart_layer");
    view_.insert(cart_);

    customer_ = newLayer("customer_layer");
    view_.insert(customer_);
    // The cart is a child of the customer layer, so one tween of that layer moves both. It also
    // takes on the layer's scale: 1795 units at 0.25 come to 448.75 on the view.
    auto cartPicture = game_.rt.newImage(kCartPicture, kCartSize, kCartSize);
    cartPicture->name = "cart";
    cartPicture->x = kCartX;
    cartPicture->y = kCartY;
    customer_->insert(cartPicture);
    customerAssets_ = getAssets(game_, "characters/character" + std::to_string(customer), *customer_);
    // The layer's own scale multiplies this one: 3 times 0.25 shows the animations at 0.75 of
    // their built size. Assets without an animation are passed over.
    for (auto& [name, built] : customerAssets_)
        if (built.animation) built.animation->group->xScale = built.animation->group->yScale = kAnimationScale;
    customer_->anchorChildren = true;
    customer_->xScale = customer_->yScale = kCustomerScale;
    customer_->x = kCustomerStartX;
    customer_->y = kCustomerY;
}

// An animation already running is left alone, so asking for it again does not restart it. A name
// that matches none stops them all.
void ShopFloor::playCustomer(const std::string& animation) {
    for (auto& [name, built] : customerAssets_) {
        if (!built.animation) continue;
        if (name != animation)
            built.animation->stop();
        else if (!built.animation->isRunning())
            built.animation->play();
    }
}

void ShopFloor::startWalking() {
    walking_ = true;
    playCustomer("walking");
    game_.rt.bus.dispatch("cart_sound");
}

void ShopFloor::stopWalking() {
    game_.rt.bus.dispatch("stop_sound", platform::Fields().set("sound", "cart_sound"));
    playCustomer("idle");
    walking_ = false;
}

void ShopFloor::walkIn(std::function<void()> onArrived) {
    startWalking();
    platform::TweenSpec walk;
    walk.to.x = kCustomerStopX;
    walk.delay = kArrivalPauseMs;
    walk.time = kWalkMs;
    walk.tag = tag_;
    // The flag and walking_ are settled before onArrived runs, so the callback finds the floor
    // ready and may raise DISABLE_BUTTONS again without having it overwritten.
    walk.onComplete = [this, onArrived = std::move(onArrived)] {
        game_.state.DISABLE_BUTTONS = false;
        stopWalking();
        if (onArrived) onArrived();
    };
    game_.rt.tweens.to(customer_, std::move(walk));
}

// Leaves DISABLE_BUTTONS untouched; during the slide it is walking_ that holds back productToPick.
// walking() still answers true inside onStopped, because stopWalking follows it.
void ShopFloor::panShelvesTo(double x, std::function<void()> onStopped) {
    startWalking();
    platform::TweenSpec pan;
    pan.to.x = x;
    pan.time = kWalkMs;
    pan.tag = tag_;
    pan.onComplete = [this, onStopped = std::move(onStopped)] {
        // The screen shows its controls again before the customer stands.
        if (onStopped) onStopped();
        stopWalking();
    };
    game_.rt.tweens.to(shelves_, std::move(pan));
}

bool ShopFloor::inDropZone(double x, double y) { return x > kDropMinX && x < kDropMaxX && y > kDropTopY; }

void ShopFloor::moveIntoCart(const platform::ObjectPtr& copy, double scale, std::function<void()> onLanded) {
    takeOverCopy(game_, copy, *cart_);
    if (hint_) hint_->clear();
    platform::TweenSpec move;
    move.to.x = game_.rt.random.range(kLandMinX, kLandMaxX);
    move.to.y = game_.rt.random.range(kLandMinY, kLandMaxY);
    move.to.xScale = move.to.yScale = scale;
    move.time = kIntoCartMs;
    move.tag = tag_;
    // The flag is lowered before onLanded, so a callback that raises it again keeps it raised.
    move.onComplete = [this, onLanded = std::move(onLanded)] {
        game_.state.DISABLE_BUTTONS = false;
        if (onLanded) onLanded();
    };
    game_.state.DISABLE_BUTTONS = true;
    game_.rt.tweens.to(copy, std::move(move));
}

void ShopFloor::bind(const Binder& bind) {
    bind("began_clone_move", [this](const platform::Event&) { hint_->showAt(kHintX, kHintY); });
    bind("stop_drag", [this](const platform::Event&) { hint_->clear(); });
    bind("home_hit", [this](const platform::Event&) {
        game_.rt.bus.dispatch("button_sound");
        game_.changeScene("scene_menu");
    });
}

// Picks the first wanted product in shelf order and gives the rest within reach as neighbours,
// wanted or not. With A, B and C in reach and B and C wanted, the target is B and its neighbours
// are A and C. An unset DISABLE_BUTTONS counts as false.
std::optional<IdleTarget> ShopFloor::productToPick(const std::function<bool(const std::string&)>& wanted) const {
    if (walking_ || hintShowing() || game_.state.DISABLE_BUTTONS.value_or(false)) return std::nullopt;
    std::vector<platform::ObjectPtr> products;
    platform::forEachObject(shelves_, [&](const platform::ObjectPtr& o) {
        if (o->type == "rect_spawner" && withinReach(o)) products.push_back(o);
    });
    for (const auto& p : products) {
        // A spawner without a "product" field is known by its object name.
        if (!wanted(p->fields.text("product", p->name))) continue;
        IdleTarget next{p, {}};
        for (const auto& n : products)
            if (n != p) next.neighbours.push_back(n);
        return next;
    }
    return std::nullopt;
}

void ShopFloor::leave() {
    // The hand goes with the screen; its pokes must not outlive it.
    if (hint_) hint_->clear();
    hint_.reset();
    dropCopyInHand(game_);
    game_.state.DISABLE_BUTTONS = false;
}

}  // namespace game
