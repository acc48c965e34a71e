/*
 * Takes the items one at a time through a chain in which each tween's completion or each player
 * action starts the next step: ride in, drag to the scanner, zoom in, digit, cart key, zoom out,
 * drag to the bag, next item. dragTo_ and the three armed flags are the state of that chain, and
 * at most one of them is set at any moment. A handler clears its own before it moves on, so early
 * or repeated input cannot run a step twice. While all are clear, a tween is moving things and the
 * player has to wait.
 */
#include "scenes/scene_register.h"

#include "gatheredItem.h"
#include "shoppingList.h"
#include "utility/factory.h"
#include "utility/pulse.h"

#include <algorithm>

namespace game {

namespace {

constexpr const char* kBagPicture = "assets/images/weight/bag.png";
constexpr const char* kWeightLabelPicture = "assets/images/weight/stamp1.png";
constexpr double kBagWidth = 181, kBagHeight = 212, kBagAboveY = -30;
constexpr double kLabelWidth = 113, kLabelHeight = 84, kLabelScale = 0.6, kLabelBelowY = 30;

// The hint while the item waits, and while the child drags it.
constexpr platform::Point kScanWaitHint{0.5 * W, 0.8 * H};
constexpr platform::Point kScanDragHint{0.7 * W, 0.7 * H};
constexpr platform::Point kBagWaitHint{0.7 * W, 0.7 * H};
constexpr platform::Point kBagDragHint{0.5 * W, 0.45 * H};

// The supermarket's list names products of the department; the basket's
// items carry their own picture.
std::vector<std::string> picturesOf(RegisterCounter counter, const platform::Fields& params) {
    // Stays empty when params hold no matching list; nextItem then goes straight to the total key.
    std::vector<std::string> pictures;
    if (counter == RegisterCounter::Supermarket) {
        if (auto* list = params.get<ShoppingList>("products"))
            for (const auto& entry : *list) pictures.push_back(productImage(params.text("gameType"), entry.name));
    } else {
        if (auto* items = params.get<std::vector<GatheredItem>>("products"))
            for (const auto& item : *items) pictures.push_back(itemFilename(item));
    }
    return pictures;
}

}  // namespace

RegisterScreen::RegisterScreen(Game& game, RegisterCounter counter) : GameScreen(game, "regs"), counter_(counter) {}

void RegisterScreen::create(const platform::Fields& params) {
    index_ = 0;
    keypadArmed_ = cartArmed_ = totalArmed_ = false;
    dragTo_ = DragTo::Nothing;
    pictures_ = picturesOf(counter_, params);
    assets_ = getAssets(game, "gameplay/register_" + params.text("gameType"), *view);
    // Items dropping into the bag slip beneath everything after this one.
    if (view->numChildren() >= 2) layoutSecond_ = view->children()[1];
    // Has to exist before the first item arrives: arrived and nextThingToDo use it without a null
    // check.
    hint_ = std::make_unique<PointingHand>(game, *view);
    nextItem();
}

void RegisterScreen::showDid(const platform::Fields&) {
    leadsTo("scene_payment");
    watchIdle([this] { return nextThingToDo(); });
    bind("numHit", [this](const platform::Event& e) { onDigit(e); });
    bind("cartHit", [this](const platform::Event&) { onCart(); });
    bind("totalHit", [this](const platform::Event&) { onTotal(); });
    bind("home_hit", [this](const platform::Event&) {
        game.rt.bus.dispatch("button_sound");
        game.changeScene("scene_menu");
    });
}

// The key that is armed (any digit will do: the first), or the item to drag.
std::optional<IdleTarget> RegisterScreen::nextThingToDo() const {
    // Nothing is suggested while the hand is already pointing or a finger is holding an object.
    if (hint_->isShowing() || game.rt.stage.focus()) return std::nullopt;
    platform::ObjectPtr key = keypadArmed_ ? named("1")
                              : cartArmed_  ? named("cart")
                              : totalArmed_ ? named("total")
                                            : nullptr;
    if (key) {
        IdleTarget next{key, {}};
        for (const char* other : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "cart", "total"})
            if (auto o = named(other); o && o != key && o->isShown()) next.neighbours.push_back(o);
        return next;
    }
    // No key is armed here, so the item is the thing to move, provided it is waiting for a drag.
    if (dragTo_ != DragTo::Nothing && item_) return IdleTarget{item_, {}};
    return std::nullopt;
}

void RegisterScreen::onDestroy() {
    // hint_ is made in create, so it is null if the screen goes away before that.
    if (hint_) hint_->clear();
}

platform::ObjectPtr RegisterScreen::named(const std::string& name) const {
    auto it = assets_.find(name);
    // Null stands both for an unknown name and for an entry without an object, so callers check
    // just once.
    return it == assets_.end() ? nullptr : it->second.object;
}

// --- The item cycle -----------------------------------------------------------

void RegisterScreen::nextItem() {
    // index_ counts from one, so the current picture is at index_ - 1. With two pictures, the
    // third call finds 3 > 2 and ends the cycle.
    ++index_;
    if (index_ > pictures_.size()) {
        allBagged();
        return;
    }
    if (auto belt = findAnimation(assets_, "belt")) replay(*belt);
    // A bagged item stays visible in the bag until another follows; the last one is never removed
    // here, because the return above comes first.
    if (item_) item_->removeSelf();
    buildItem(pictures_[index_ - 1]);
    // Set to the end of the ride, not to the present position, so a drag let go early puts the
    // item back on its place on the belt.
    restX_ = kBeltRestX;
    restY_ = kBeltY;
    platform::TweenSpec ride;
    ride.to.x = kBeltRestX;
    ride.time = kRideInMs;
    ride.tag = tag;
    ride.onComplete = [this] { arrived(); };
    game.rt.tweens.to(item_, std::move(ride));
}

void RegisterScreen::arrived() {
    if (auto belt = findAnimation(assets_, "belt")) standStill(*belt);
    // Only now does the item answer touches; during the ride dragTo_ is Nothing and onItemTouch
    // refuses them.
    dragTo_ = DragTo::Scanner;
    showRestingHint();
}

// The item follows the finger and drops as soon as it crosses its line,
// with the finger still down; let go short of it, it jumps back.
bool RegisterScreen::onItemTouch(platform::TouchEvent& event) {
    if (dragTo_ == DragTo::Nothing) return false;
    auto& stage = game.rt.stage;
    // Later phases count only for a drag that began on this item and still holds the focus.
    if (event.phase != platform::Phase::Began && stage.focus() != item_) return false;
    platform::Point finger{event.x, event.y};
    // Touches come in stage coordinates while the item is placed in the view's, so the view's
    // transform is undone first. If it has no inverse, the stage position is used as it is.
    if (auto toView = view->stageTransform().inverse()) finger = toView->apply(finger);
    switch (event.phase) {
        case platform::Phase::Began:
            stage.setFocus(item_);
            item_->x = finger.x;
            item_->y = finger.y;
            showDraggingHint();
            break;
        case platform::Phase::Moved:
            item_->x = finger.x;
            item_->y = finger.y;
            if (crossedDropLine()) {
                // Focus and dragTo_ are released before the next step starts, so further movement
                // of the same finger can neither pull the item out of its tween nor drop it again.
                // The target is kept in reached because the reset would lose it.
                stage.setFocus(nullptr);
                hint_->clear();
                DragTo reached = dragTo_;
                dragTo_ = DragTo::Nothing;
                if (reached == DragTo::Scanner) scan();
                else bag();
            }
            break;
        case platform::Phase::Ended:
        case platform::Phase::Cancelled:
            stage.setFocus(nullptr);
            item_->x = restX_;
            item_->y = restY_;
            showRestingHint();
            break;
    }
    return true;
}

bool RegisterScreen::crossedDropLine() const {
    // The scanner is reached rightwards and the bag leftwards: x = 591 scans and 590 does not, x =
    // 479 bags and 480 does not. The scanned item rests at 627, well short of the bag's line.
    return dragTo_ == DragTo::Scanner ? item_->x > kScanLineX : item_->x < kBagLineX;
}

void RegisterScreen::scan() {
    game.rt.bus.dispatch("scan_sound");
    platform::TweenSpec glide;
    glide.to.x = kScanSpotX;
    glide.to.y = kScanSpotY;
    glide.time = kScanGlideMs;
    glide.tag = tag;
    glide.onComplete = [this] { zoomIn(); };
    game.rt.tweens.to(item_, std::move(glide));
}

void RegisterScreen::zoomIn() {
    // With scale 1.6 and offset (-800, -200), the view's point (500, 125) lands on (0, 0) and
    // (1210, 605) on (1136, 768). The keypad is armed only when the zoom has finished.
    zoomTo(kZoomScale, kZoomX, kZoomY, [this] {
        pulseDigits(true);
        keypadArmed_ = true;
    });
}

void RegisterScreen::onDigit(const platform::Event& event) {
    // The keys sound on every press, armed or not; only the steps below depend on the state.
    game.rt.bus.dispatch("register_ding_sound");
    if (!keypadArmed_) return;
    auto key = event.fields.object("target");
    if (!key) return;
    keypadArmed_ = false;
    // A digit key's name is its digit, so the key named "7" gives "$7.00".
    priceLabel_ = newText(game, "$" + key->name + ".00", kPriceSize, "Arial");
    priceLabel_->name = "price_label";
    priceLabel_->fill = {0, 1, 0, 1};
    priceLabel_->x = kPriceX;
    priceLabel_->y = kPriceY;
    // The label belongs to the view, so it shrinks along with the register when the view zooms
    // out.
    view->insert(priceLabel_);
    pulseDigits(false);
    if (auto cart = named("cart")) startPulse(game.rt.tweens, cart, tag);
    cartArmed_ = true;
}

void RegisterScreen::onCart() {
    game.rt.bus.dispatch("register_ding_sound");
    if (!cartArmed_) return;
    cartArmed_ = false;
    if (auto cart = named("cart")) stopPulse(game.rt.tweens, cart);
    zoomOut();
}

void RegisterScreen::zoomOut() {
    // Scale 1 at (0, 0) undoes the zoom.
    zoomTo(1, 0, 0, [this] {
        // From here the item rests on the scan spot, (627, 490), so a drag towards the bag that is
        // let go early returns there and not to the belt.
        restX_ = item_->x;
        restY_ = item_->y;
        dragTo_ = DragTo::Bag;
        showRestingHint();
    });
}

// Up over the bag's mouth, then down inside it, behind the bag's front.
void RegisterScreen::bag() {
    platform::TweenSpec lift;
    lift.to.x = kBagMouthX;
    lift.to.y = kBagMouthY;
    lift.time = kBagLegMs;
    lift.tag = tag;
    lift.onComplete = [this] {
        // Children are drawn in order, so a place right after the layout's second piece puts the
        // item behind all later pieces, the bag's front among them. This waits until the lift is
        // over; done earlier, the item would pass behind those pieces on its way up.
        if (layoutSecond_) view->insertAt(size_t(view->indexOf(layoutSecond_.get()) + 1), item_);
        platform::TweenSpec drop;
        drop.to.y = kBagBottomY;
        drop.time = kBagLegMs;
        drop.tag = tag;
        drop.onComplete = [this] {
            // The price stays up until its item is in the bag, and goes before the next item can
            // be given one.
            if (priceLabel_) priceLabel_->removeSelf();
            priceLabel_.reset();
            game.rt.bus.dispatch("bag_sound");
            nextItem();
        };
        game.rt.tweens.to(item_, std::move(drop));
    };
    game.rt.tweens.to(item_, std::move(lift));
}

// The supermarket's total key grows first; the other registers' pulse from
// the size their layout gives it.
void RegisterScreen::allBagged() {
    if (auto total = named("total")) {
        if (counter_ == RegisterCounter::Supermarket) total->xScale = total->yScale = kSupermarketTotalScale;
        startPulse(game.rt.tweens, total, tag);
    }
    totalArmed_ = true;
}

void RegisterScreen::onTotal() {
    game.rt.bus.dispatch("total_sound");
    if (!totalArmed_) return;
    // Cleared before the delay, so a second press within those 300 ms sounds but does not start
    // another scene change.
    totalArmed_ = false;
    game.rt.tweens.after(kLeaveDelayMs, [this] { game.changeScene("scene_payment"); }, tag);
}

// --- Pieces -------------------------------------------------------------------

void RegisterScreen::buildItem(const std::string& picture) {
    item_ = newGroup();
    item_->name = "bagged_item";
    item_->anchorChildren = true;

    auto product = game.rt.newImage(picture);
    product->name = "product";
    double side = std::max(product->width(), product->height());
    // The longer side is scaled to 110 and the proportions stay: a picture of 440 by 220 gets 0.25
    // and shows as 110 by 55. A picture without a size keeps its scale, which avoids a division by
    // zero.
    if (side > 0) product->xScale = product->yScale = kProductSide / side;
    item_->insert(product);

    // Inserted after the product and before the label, so the bag covers the product and the label
    // lies on top.
    auto bag = game.rt.newImage(kBagPicture, kBagWidth, kBagHeight);
    bag->y = kBagAboveY;
    item_->insert(bag);

    auto label = game.rt.newImage(kWeightLabelPicture, kLabelWidth, kLabelHeight);
    label->xScale = label->yScale = kLabelScale;
    label->y = kLabelBelowY;
    item_->insert(label);

    item_->x = kBeltStartX;
    item_->y = kBeltY;
    item_->addListener("touch", [this](platform::TouchEvent& e) { return onItemTouch(e); });
    view->insert(item_);
}

void RegisterScreen::showRestingHint() {
    // Called only while a drag is awaited, so whatever is not the bag is the scanner.
    auto at = dragTo_ == DragTo::Bag ? kBagWaitHint : kScanWaitHint;
    hint_->showAt(at.x, at.y);
}

void RegisterScreen::showDraggingHint() {
    auto at = dragTo_ == DragTo::Bag ? kBagDragHint : kScanDragHint;
    hint_->showAt(at.x, at.y);
}

void RegisterScreen::zoomTo(double scale, double x, double y, std::function<void()> then) {
    platform::TweenSpec zoom;
    zoom.to.xScale = scale;
    zoom.to.yScale = scale;
    zoom.to.x = x;
    zoom.to.y = y;
    zoom.time = kZoomMs;
    zoom.tag = tag;
    zoom.onComplete = std::move(then);
    // The whole view is tweened, so keys, item and price move together and keep their coordinates
    // within it.
    game.rt.tweens.to(view, std::move(zoom));
}

void RegisterScreen::pulseDigits(bool on) {
    for (int digit = 0; digit <= 9; ++digit) {
        auto key = named(std::to_string(digit));
        // A digit the layout lacks is skipped, and the others still pulse.
        if (!key) continue;
        if (on) startPulse(game.rt.tweens, key, tag);
        else stopPulse(game.rt.tweens, key);
    }
}

}  // namespace game
