/*
 * Takes the products through the weighing one at a time, in a loop driven by touches and tween
 * completions: the bag rides in and is dragged onto the scale, three buttons appear, the right one
 * prints a label, the label is dragged onto the bag, and both leave. sendBagAway then leads back
 * to bringNextProduct until the list is used up. bag_, scaleButtons_, printedLabel_ and
 * weightLabel_ belong to the current product, and their state also tells nextThingToDo which step
 * is on.
 */
#include "scenes/scene_weight.h"

#include <algorithm>
#include <map>

namespace game {

namespace {

constexpr double kBeltStartX = -0.5 * W;
constexpr double kBagRestX = 0.3 * W;
constexpr double kBagRestY = 0.7 * H;
constexpr double kBeltRideMs = 3000;
constexpr double kBagPictureSide = 110;

constexpr double kScaleDropX = 680;  // the bag is on the scale once past this line
constexpr double kOnScaleX = 832;
constexpr double kOnScaleY = 474;
constexpr double kSettleMs = 300;

struct ButtonPlace {
    double x, y;
};
constexpr ButtonPlace kButtonPlaces[] = {{0.63 * W, 0.38 * H}, {0.73 * W, 0.38 * H}, {0.835 * W, 0.38 * H}};
constexpr double kIconSide = 50;
// Decoys are drawn from these numbers, which match the two shelves of twelve that ShoppingScreen
// draws its list from.
constexpr int kFirstProduct = 1;
constexpr int kLastProduct = 24;

constexpr double kPrintedX = 570;
constexpr double kPrintedY = 510;
constexpr double kLabelScale = 0.9;
constexpr double kLabelDropX = 755;  // the label sticks once past this line
constexpr double kOnBagX = 829;
constexpr double kOnBagY = 508;
constexpr double kLeaveDistance = 0.75 * W;
constexpr double kLeaveMs = 800;

constexpr ButtonPlace kHintAtBelt = {0.5 * W, 0.8 * H};
constexpr ButtonPlace kHintAtScale = {0.9 * W, 0.7 * H};

}  // namespace

// "stock" has no entry because ShoppingScreen sends that list straight to the register.
std::string WeightScreen::decoyPrefix(const std::string& gameType) {
    static const std::map<std::string, std::string> prefixes = {
        {"fruits", "fruit"}, {"candy", "candy"}, {"meat", "meat"}, {"bread", "bread"}};
    auto it = prefixes.find(gameType);
    return it == prefixes.end() ? "" : it->second;
}

void WeightScreen::create(const platform::Fields& params) {
    game.rt.random.seedOnce();
    gameType_ = params.text("gameType");
    if (auto* list = params.get<ShoppingList>("products")) products_ = *list;
    assets_ = getAssets(game, "gameplay/weight_" + gameType_, *view);
    hint_ = std::make_unique<PointingHand>(game, *view);
    currentIndex_ = 0;
    bringNextProduct();
}

void WeightScreen::showDid(const platform::Fields&) {
    leadsTo("scene_register", {gameType_});
    watchIdle([this] { return nextThingToDo(); });
    bind("home_hit", [this](const platform::Event&) {
        game.rt.bus.dispatch("button_sound");
        game.changeScene("scene_menu");
    });
}

// The right scale button, or the printed label, or the bag on the belt.
std::optional<IdleTarget> WeightScreen::nextThingToDo() const {
    if (hint_->isShowing() || game.rt.stage.focus()) return std::nullopt;
    for (const auto& group : scaleButtons_) {
        // The flag sits on the push button, which makeScaleButton inserts into the group first;
        // front() depends on that order.
        if (!group->children().front()->fields.flag("isCorrect")) continue;
        IdleTarget next{group, {}};
        for (const auto& other : scaleButtons_)
            if (other != group) next.neighbours.push_back(other);
        if (bag_) next.neighbours.push_back(bag_);
        return next;
    }
    if (printedLabel_ && printedLabel_->isShown()) return IdleTarget{printedLabel_, {bag_}};
    // The listener is there only from the bag's arrival until the drag crosses the scale line, so
    // a riding or weighed bag is not suggested.
    if (bag_ && bag_->hasListeners("touch")) return IdleTarget{bag_, {}};
    return std::nullopt;
}

void WeightScreen::onDestroy() {
    if (hint_) hint_->clear();
}

// currentIndex_ counts from one once incremented, so product n is products_[n - 1]. With eight
// products the ninth call finds 9 > 8 and hands the list on; an empty list does so on the first
// call.
void WeightScreen::bringNextProduct() {
    ++currentIndex_;
    if (currentIndex_ > products_.size()) {
        game.changeScene("scene_register",
                         platform::Fields().set("gameType", gameType_).set("products", products_));
        return;
    }
    if (auto belt = findAnimation(assets_, "belt")) replay(*belt);
    // Runs before bag_ is assigned: afterwards the old bag could no longer be reached through it,
    // and the new one would be removed instead.
    removeProductPieces();
    bag_ = makeBag(products_[currentIndex_ - 1].name);
    bag_->x = kBeltStartX;
    bag_->y = kBagRestY;
    view->insert(bag_);

    platform::TweenSpec ride;
    ride.to.x = kBagRestX;
    ride.time = kBeltRideMs;
    ride.tag = tag;
    ride.onComplete = [this] { onBagArrived(); };
    game.rt.tweens.to(bag_, ride);
}

// The bag, labels and buttons of the product before; they are out of sight
// by now, but would otherwise pile up over a whole list.
void WeightScreen::removeProductPieces() {
    for (auto& button : scaleButtons_) button->removeSelf();
    scaleButtons_.clear();
    if (weightLabel_) weightLabel_->removeSelf();
    weightLabel_.reset();
    if (printedLabel_) printedLabel_->removeSelf();
    printedLabel_.reset();
    if (bag_) bag_->removeSelf();
    bag_.reset();
}

// --- the bag ----------------------------------------------------------------

platform::ImagePtr WeightScreen::productPicture(const std::string& productName, double side) {
    // Scales the longer side to the wanted length: a 220 by 110 picture with side 110 gets 0.5. A
    // picture without size keeps scale 1, which avoids a division by zero.
    auto picture = game.rt.newImage(productImage(gameType_, productName));
    double larger = std::max(picture->width(), picture->height());
    double scale = larger > 0 ? side / larger : 1;
    picture->xScale = picture->yScale = scale;
    picture->name = productName;
    return picture;
}

platform::GroupPtr WeightScreen::makeBag(const std::string& productName) {
    auto bag = std::make_shared<platform::Group>();
    // makeScaleButtons reads the product back from this name.
    bag->name = productName;
    bag->anchorChildren = true;
    bag->insert(productPicture(productName, kBagPictureSide));
    auto wrapper = game.rt.newImage("assets/images/weight/bag.png", 181, 212);
    wrapper->name = "bag";
    wrapper->y = -30;
    bag->insert(wrapper);
    return bag;
}

void WeightScreen::onBagArrived() {
    if (auto belt = findAnimation(assets_, "belt")) standStill(*belt);
    hint_->showAt(kHintAtBelt.x, kHintAtBelt.y);
    // Listening starts only here, so the bag cannot be grabbed during its ride.
    bag_->addListener("touch", [this](platform::TouchEvent& e) { return onBagTouch(e); });
}

bool WeightScreen::hasFocus(const platform::ObjectPtr& object) const {
    // Without the null test an empty object would equal an empty focus.
    return object && game.rt.stage.focus() == object;
}

bool WeightScreen::onBagTouch(platform::TouchEvent& e) {
    switch (e.phase) {
        case platform::Phase::Began:
            game.rt.stage.setFocus(bag_);
            bag_->x = e.x;
            bag_->y = e.y;
            hint_->showAt(kHintAtScale.x, kHintAtScale.y);
            break;
        case platform::Phase::Moved:
            if (!hasFocus(bag_)) break;
            bag_->x = e.x;
            bag_->y = e.y;
            // Crossing x = 680 is enough; a release before that takes the bag back to its rest on
            // the belt.
            if (bag_->x > kScaleDropX) putBagOnScale();
            break;
        case platform::Phase::Ended:
        case platform::Phase::Cancelled:
            game.rt.stage.setFocus(nullptr);
            bag_->x = kBagRestX;
            bag_->y = kBagRestY;
            hint_->showAt(kHintAtBelt.x, kHintAtBelt.y);
            break;
    }
    return true;
}

void WeightScreen::putBagOnScale() {
    // With the listener gone, the release that ends this drag can no longer send the bag back to
    // the belt.
    bag_->removeListeners("touch");
    game.rt.stage.setFocus(nullptr);
    hint_->clear();
    platform::TweenSpec onScale;
    onScale.to.x = kOnScaleX;
    onScale.to.y = kOnScaleY;
    onScale.time = kSettleMs;
    onScale.tag = tag;
    onScale.onComplete = [this] { makeScaleButtons(); };
    game.rt.tweens.to(bag_, onScale);
}

// --- the scale buttons ------------------------------------------------------

void WeightScreen::makeScaleButtons() {
    const std::string& productName = bag_->name;
    const std::string prefix = decoyPrefix(gameType_);
    int correct = game.rt.random.range(1, 3);
    std::string decoyPlaced;
    for (int position = 1; position <= 3; ++position) {
        std::string icon = productName;
        if (position != correct) {
            // There are two decoys, so remembering the one before is enough to keep all three
            // icons different. If the product is fruit5 on button 2 and button 1 got fruit9,
            // button 3 draws again on fruit5 or fruit9. At most two of the 24 numbers are barred,
            // so there is always one left to find.
            do {
                icon = prefix + std::to_string(game.rt.random.range(kFirstProduct, kLastProduct));
            } while (icon == productName || icon == decoyPlaced);
            decoyPlaced = icon;
        }
        const auto& place = kButtonPlaces[position - 1];
        auto button = makeScaleButton(icon, position == correct, place.x, place.y);
        button->name = "scale_button_" + std::to_string(position);
        view->insert(button);
        scaleButtons_.push_back(button);
    }
    // The buttons went into the view after the bag, so the bag is brought back in front of them.
    bag_->toFront();
}

platform::GroupPtr WeightScreen::makeScaleButton(const std::string& iconName, bool isCorrect, double x, double y) {
    auto group = std::make_shared<platform::Group>();
    group->x = x;
    group->y = y;
    auto button = std::make_shared<platform::PushButton>(
        game.rt.newImage("assets/images/weight/scale_button1.png", 82, 81),
        game.rt.newImage("assets/images/weight/scale_button2.png", 82, 81), game.rt.stage);
    button->name = "scale_button";
    if (isCorrect) button->fields.set("isCorrect", true);
    button->onRelease = [this](platform::PushButton& pressed) { onScaleButtonReleased(pressed); };
    group->insert(button);
    group->insert(productPicture(iconName, kIconSide));
    return group;
}

void WeightScreen::onScaleButtonReleased(platform::PushButton& button) {
    game.rt.bus.dispatch("beep_sound");
    // A wrong button only beeps; the buttons stay for another try.
    if (!button.fields.flag("isCorrect")) return;
    for (auto& group : scaleButtons_) group->removeSelf();
    scaleButtons_.clear();
    showPrintedLabel();
    game.rt.bus.dispatch("receipt_sound");
}

// --- the weight label -------------------------------------------------------

void WeightScreen::showPrintedLabel() {
    printedLabel_ = game.rt.newImage("assets/images/weight/stamp2.png", 154, 62);
    printedLabel_->name = "printed_label";
    printedLabel_->xScale = printedLabel_->yScale = kLabelScale;
    printedLabel_->x = kPrintedX;
    printedLabel_->y = kPrintedY;
    printedLabel_->addListener("touch", [this](platform::TouchEvent& e) { return onPrintedLabelTouch(e); });
    view->insert(printedLabel_);
}

bool WeightScreen::onPrintedLabelTouch(platform::TouchEvent& e) {
    // The printed label itself is never dragged. It is hidden, and a second label takes over under
    // the finger; giving that one the focus carries the same gesture on into onWeightLabelTouch.
    if (e.phase != platform::Phase::Began) return false;
    printedLabel_->isVisible = false;
    weightLabel_ = game.rt.newImage("assets/images/weight/stamp1.png", 113, 84);
    weightLabel_->name = "weight_label";
    weightLabel_->xScale = weightLabel_->yScale = kLabelScale;
    weightLabel_->x = e.x;
    weightLabel_->y = e.y;
    weightLabel_->fields.set("printedLabel", platform::ObjectPtr(printedLabel_));
    weightLabel_->addListener("touch", [this](platform::TouchEvent& t) { return onWeightLabelTouch(t); });
    view->insert(weightLabel_);
    game.rt.stage.setFocus(weightLabel_);
    return true;
}

bool WeightScreen::onWeightLabelTouch(platform::TouchEvent& e) {
    switch (e.phase) {
        case platform::Phase::Began:
            break;
        case platform::Phase::Moved:
            if (!hasFocus(weightLabel_)) break;
            weightLabel_->x = e.x;
            weightLabel_->y = e.y;
            if (weightLabel_->x > kLabelDropX) stickLabelOnBag();
            break;
        case platform::Phase::Ended:
        case platform::Phase::Cancelled: {
            // When let go too soon, the dragged label is discarded and the printed one reappears;
            // the next touch makes a new one.
            auto printed = weightLabel_->fields.object("printedLabel");
            weightLabel_->removeSelf();
            weightLabel_.reset();
            game.rt.stage.setFocus(nullptr);
            if (printed) printed->isVisible = true;
            break;
        }
    }
    return true;
}

void WeightScreen::stickLabelOnBag() {
    weightLabel_->removeListeners("touch");
    game.rt.stage.setFocus(nullptr);
    platform::TweenSpec onBag;
    onBag.to.x = kOnBagX;
    onBag.to.y = kOnBagY;
    onBag.time = kSettleMs;
    onBag.tag = tag;
    onBag.onComplete = [this] {
        platform::TweenSpec pause;
        pause.time = kSettleMs;
        pause.tag = tag;
        pause.onComplete = [this] { sendBagAway(); };
        // A tween without a target serves as a plain timer. From the label crossing its line to
        // the next product it takes 300 ms to settle, 300 ms of pause and 800 ms to leave, 1400 ms
        // in all.
        game.rt.tweens.to(nullptr, pause);
    };
    game.rt.tweens.to(weightLabel_, onBag);
}

void WeightScreen::sendBagAway() {
    platform::TweenSpec leave;
    leave.to.x = kLeaveDistance;
    // With delta the target is a distance rather than a position, so the label stays on the bag:
    // from 829 and 832 both move by 0.75 * W and remain 3 apart.
    leave.delta = true;
    leave.time = kLeaveMs;
    leave.tag = tag;
    game.rt.tweens.to(weightLabel_, leave);
    // Set after the label's tween has been started, so only the bag's tween reports back. If both
    // did, bringNextProduct would run twice and skip a product.
    leave.onComplete = [this] { bringNextProduct(); };
    game.rt.tweens.to(bag_, leave);
}

}  // namespace game
