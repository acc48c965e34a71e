/*
 * Runs the restocking as a chain of callbacks: create lays out the shelf layer and picks the slots
 * to empty, touches move the items, and tween or timer completions lead on to the next step. Shelf
 * content hangs in shelves_, so sliding that one layer switches shelves. progress_ counts to eight
 * while damaged goods are cleared, returns to zero, and counts to eight again while fresh ones go
 * in; at four the layer pans across. picked_ keeps the chosen numbers so that the bar refills the
 * very slots that were emptied.
 */
#include "scenes/scene_restock.h"

#include "utility/collision.h"
#include "utility/distinctPick.h"
#include "utility/pulse.h"

#include <algorithm>
#include <iostream>
#include <map>

namespace game {

using platform::Fields;
using platform::ObjectPtr;
using platform::Phase;
using platform::TouchEvent;
using platform::TweenSpec;

namespace {

constexpr const char* kGirlPicture = "assets/images/characters/girl1.png";
constexpr const char* kTrashCanPicture = "assets/images/weight/trashcan.png";
constexpr double kDamagedPulseDepth = 0.1;
constexpr double kPanMs = 500;
constexpr double kThrowMs = 300;
constexpr double kAfterDropMs = 300;
constexpr double kBeforeRemoveMs = 100;
constexpr double kAfterPlacingMs = 400;
constexpr double kBarItemSide = 60;
constexpr double kGuidePauseMs = 400;
constexpr double kGuideMoveMs = 1000;
constexpr double kGuideFadeMs = 400;

const platform::Color kSilhouette{0, 0, 0, 1};
const platform::Color kNaturalColour{};

// A cancelled touch counts as a release, so an interrupted drag also sends its item home.
bool isEnding(Phase phase) { return phase == Phase::Ended || phase == Phase::Cancelled; }

}  // namespace

// Slot numbers run 1 to 16 and 17 to 36 for "quick", 1 to 12 and 13 to 24 otherwise. The prefix
// both names the damaged pictures and decides the flow: a type outside the map, "stock" for one,
// gets an empty prefix, and create then skips the clearing round.
ShelfPlan RestockScreen::planFor(const std::string& gameType) {
    if (gameType == "quick") return {1, 16, 17, 36, "quick", -0.1 * W, -0.97 * W};
    static const std::map<std::string, std::string> damagedPrefixes = {
        {"fruits", "fruit"}, {"candy", "candy"}, {"meat", "meat"}, {"bread", "bread"}};
    auto it = damagedPrefixes.find(gameType);
    return {1, 12, 13, 24, it == damagedPrefixes.end() ? "" : it->second, 0, -0.88 * W};
}

RestockScreen::RestockScreen(Game& game) : GameScreen(game, "resterk") { game.rt.random.seedOnce(); }

void RestockScreen::create(const Fields& params) {
    gameType_ = params.text("gameType");
    plan_ = planFor(gameType_);
    progress_ = 0;
    hint_ = std::make_unique<PointingHand>(game, *view);

    shelves_ = std::make_shared<platform::Group>();
    shelves_->name = "shelves_layer";
    view->insert(shelves_);
    getAssets(game, "gameplay/restock_" + gameType_, *shelves_);
    auto girl = game.rt.newImage(kGirlPicture, 314, 600);
    girl->name = "girl";
    girl->x = 0.1 * W;
    girl->y = 0.7 * H;
    view->insert(girl);
    // The slots have to be loaded before pickProblems, which finds them by name in this map.
    slots_ = getAssets(game, "gameplay/restock_problems_" + gameType_, *shelves_);

    pickProblems();

    ui_ = getAssets(game, "gameplay/ui", *view);
    for (const char* arrow : {"pan_left", "pan_right"}) {
        auto it = ui_.find(arrow);
        if (it != ui_.end() && it->second.object) it->second.object->isVisible = false;
    }

    trashCan_ = game.rt.newImage(kTrashCanPicture, 188, 301);
    trashCan_->name = "trashcan";
    trashCan_->x = 0.5 * W;
    trashCan_->y = 0.9 * H;
    view->insert(trashCan_);
    shelves_->x = plan_.startX;

    // Nothing to clear out: the fresh stock is there from the start.
    if (plan_.damagedPrefix.empty()) {
        trashCan_->isVisible = false;
        buildInventoryBar();
    }
}

void RestockScreen::showDid(const Fields&) {
    // These destinations mirror the choice in exitToCustomer, so a change to one belongs in the
    // other too.
    leadsTo(gameType_ == "quick" ? "scene_freeshop" : "scene_shopping", {gameType_});
    watchIdle([this] { return nextThingToDo(); });
    bind("home_hit", [this](const platform::Event&) {
        game.rt.bus.dispatch("button_sound");
        game.changeScene("scene_menu");
    });
}

void RestockScreen::onDestroy() {
    if (ownsFocus()) game.rt.stage.setFocus(nullptr);
    hint_.reset();
}

// Slots are named by game type and number, so number 7 of "fruits" is "fruits7". A number the
// layout lacks gives null, which the callers check.
ObjectPtr RestockScreen::slot(int number) const {
    auto it = slots_.find(gameType_ + std::to_string(number));
    return it == slots_.end() ? nullptr : it->second.object;
}

// Climbs from the focused object through its parents until it meets the view. With nothing focused
// the loop never starts and the answer is false, so onDestroy leaves a focus outside this screen
// alone.
bool RestockScreen::ownsFocus() const {
    auto focus = game.rt.stage.focus();
    for (auto* o = focus.get(); o; o = o->parent())
        if (o == view.get()) return true;
    return false;
}

// A damaged item within reach to throw away; the fresh products have the
// guide hand for their hint.
std::optional<IdleTarget> RestockScreen::nextThingToDo() const {
    if (hint_->isShowing() || ownsFocus()) return std::nullopt;
    if (guideHand_ && !guideHand_->isRemoved()) return std::nullopt;
    std::vector<ObjectPtr> onShelves;
    for (const auto& o : shelves_->children())
        if (o->isShown() && (o->name.rfind("damaged_", 0) == 0 || slots_.count(o->name))) onShelves.push_back(o);
    for (const auto& o : onShelves) {
        // The listener test passes over items already on their way to the can, since throwAway
        // takes their listener first. The other goods on show become neighbours of the one
        // suggested.
        if (o->name.rfind("damaged_", 0) != 0 || !o->hasListeners("touch") || !withinReach(o)) continue;
        IdleTarget next{o, {}};
        for (const auto& n : onShelves)
            if (n != o) next.neighbours.push_back(n);
        return next;
    }
    return std::nullopt;
}

// --- Clearing the damaged goods ---------------------------------------------

void RestockScreen::pickProblems() {
    // Order matters: indexes 0 to 3 are first-shelf numbers and 4 to 7 second-shelf ones. The
    // firstShelf flag below and the places in the bar both depend on it.
    picked_ = distinctNumbers(game.rt.random, plan_.firstLo, plan_.firstHi, kPerShelf);
    auto second = distinctNumbers(game.rt.random, plan_.secondLo, plan_.secondHi, kPerShelf);
    picked_.insert(picked_.end(), second.begin(), second.end());
    for (size_t i = 0; i < picked_.size(); ++i) {
        auto emptied = slot(picked_[i]);
        if (!emptied) {
            std::cerr << "restock: no slot " << gameType_ << picked_[i] << " in the shelf layout\n";
            continue;
        }
        emptied->isVisible = false;
        if (i < size_t(kPerShelf)) emptied->fields.set("firstShelf", true);
        if (!plan_.damagedPrefix.empty()) layDamagedItem(emptied, picked_[i]);
    }
}

// Covers the hidden slot with a damaged picture of the same size, taken from the content bounds
// when there are any. For "fruits" number 7 the picture is assets/images/fruits/fruit7_2.png: the
// folder is the game type, the file name starts with the prefix.
void RestockScreen::layDamagedItem(const ObjectPtr& emptied, int number) {
    auto box = emptied->contentBounds();
    double width = box ? box->width() : emptied->width();
    double height = box ? box->height() : emptied->height();
    std::string picture =
        "assets/images/" + gameType_ + "/" + plan_.damagedPrefix + std::to_string(number) + "_2.png";
    auto item = game.rt.newImage(picture, width, height);
    item->name = "damaged_" + emptied->name;
    item->x = emptied->x;
    item->y = emptied->y;
    // Dragging overwrites x and y, so the resting place is kept in the fields for a release short
    // of the drop line.
    item->fields.set("startX", item->x).set("startY", item->y);
    shelves_->insert(item);
    startPulse(game.rt.tweens, item, tag, kDamagedPulseDepth);
    item->addListener("touch", [this](TouchEvent& e) { return onDamagedTouch(e); });
}

bool RestockScreen::onDamagedTouch(TouchEvent& e) {
    ObjectPtr item = e.target;
    bool held = game.rt.stage.focus() == item;
    if (e.phase == Phase::Began) {
        game.rt.stage.setFocus(item);
        // Touches come in stage coordinates but the item lives in the shelf layer, so the layer's
        // offset is taken off. With the layer panned to -0.88 * W, a finger at 0.5 * W puts the
        // item at 1.38 * W.
        item->x = e.x - shelves_->x;
        item->y = e.y - shelves_->y;
        hint_->showAt(0.7 * W, 0.7 * H);
        return true;
    }
    if (!held) return false;
    if (e.phase == Phase::Moved) {
        item->x = e.x - shelves_->x;
        item->y = e.y - shelves_->y;
        // The shelf layer only ever moves sideways, so this is the stage y.
        if (item->y > kDropLineY) throwAway(item);
    } else if (isEnding(e.phase)) {
        game.rt.stage.setFocus(nullptr);
        item->x = item->fields.number("startX");
        item->y = item->fields.number("startY");
        hint_->clear();
    }
    return true;
}

// Listener and focus go first, so the rest of the same drag can neither put the item back nor
// throw it twice. The item counts as cleared only after 300 ms of flight and pauses of 300 and 100
// ms, 700 ms in all, so a pan that follows waits until it is gone.
void RestockScreen::throwAway(const ObjectPtr& item) {
    item->removeListeners("touch");
    game.rt.stage.setFocus(nullptr);
    hint_->clear();
    TweenSpec intoCan;
    intoCan.to.x = 0.5 * W - shelves_->x;
    intoCan.to.y = 0.9 * H - shelves_->y;
    intoCan.time = kThrowMs;
    intoCan.tag = tag;
    intoCan.onComplete = [this, item] {
        game.rt.bus.dispatch("item_drop_sound");
        game.rt.tweens.after(
            kAfterDropMs,
            [this, item] {
                game.rt.tweens.after(
                    kBeforeRemoveMs,
                    [this, item] {
                        stopPulse(game.rt.tweens, item);
                        item->removeSelf();
                        ++progress_;
                        onThrownAway();
                    },
                    tag);
            },
            tag);
    };
    game.rt.tweens.to(item, std::move(intoCan));
}

// Counts of four and eight are matched exactly, so each move starts once. progress_ is cleared
// before the bar is built because onProductPlaced counts from zero with the same field.
void RestockScreen::onThrownAway() {
    if (progress_ == kPerShelf) {
        pan(plan_.panX);
    } else if (progress_ == 2 * kPerShelf) {
        progress_ = 0;
        pan(plan_.startX, [this] { buildInventoryBar(); });
    }
}

// --- Putting the fresh products back ----------------------------------------

void RestockScreen::buildInventoryBar() {
    bar_ = std::make_unique<InventoryBar>(game);
    view->insert(bar_->group());
    int place = 0;
    for (int number : picked_) {
        // Only slots that are found and still empty get a product, and place grows only for those,
        // so the bar has no gaps.
        auto empty = slot(number);
        if (empty && !empty->isVisible && place < InventoryBar::kPlaces) addBarItem(empty, place++);
    }
    bar_->slideIn(tag, [this] { startGuideHand(); });
}

void RestockScreen::addBarItem(const ObjectPtr& target, int place) {
    auto item = game.rt.newImage(target->filename, target->width(), target->height());
    item->name = "fresh_" + target->name;
    double longer = std::max(target->width(), target->height());
    // Scales the longer side to 60 and keeps the proportions: a 120 by 80 picture gets 0.5 and
    // shows as 60 by 40. A picture without size keeps its scale.
    if (longer > 0) item->xScale = item->yScale = kBarItemSide / longer;
    item->x = InventoryBar::placeX(place);
    item->y = InventoryBar::placeY();
    item->fields.set("startX", item->x).set("startY", item->y).set("targetArea", target);
    // The second shelf is still out of sight: its products stay a riddle.
    if (!target->fields.flag("firstShelf")) item->fill = kSilhouette;
    bar_->group()->insert(item);
    barItems_.push_back(item);
    item->addListener("touch", [this](TouchEvent& e) { return onBarItemTouch(e); });
}

void RestockScreen::startGuideHand() {
    guideHand_ = makeHandImage(game);
    guideHand_->name = "guide_hand";
    view->insert(guideHand_);
    guideHandLoop();
}

// One round takes 400 ms of waiting, 1000 ms of moving and 400 ms of fading, then the fade's
// completion calls this method again. Position and alpha are reset at the top because the round
// before left the hand invisible at the centre.
void RestockScreen::guideHandLoop() {
    guideHand_->x = 0.83 * W;
    guideHand_->y = 0.88 * H;
    guideHand_->alpha = 1;
    TweenSpec toShelves;
    toShelves.to.x = 0.5 * W;
    toShelves.to.y = 0.5 * H;
    toShelves.delay = kGuidePauseMs;
    toShelves.time = kGuideMoveMs;
    toShelves.tag = tag;
    toShelves.onComplete = [this] {
        TweenSpec fade;
        fade.to.alpha = 0;
        fade.time = kGuideFadeMs;
        fade.tag = tag;
        fade.onComplete = [this] { guideHandLoop(); };
        game.rt.tweens.to(guideHand_, std::move(fade));
    };
    game.rt.tweens.to(guideHand_, std::move(toShelves));
}

// The products on the shelves around a slot, which its hint leaves in sight.
std::vector<ObjectPtr> RestockScreen::stockedBeside(const ObjectPtr& slot) const {
    std::vector<ObjectPtr> around;
    for (const auto& o : shelves_->children())
        if (o != slot && o->isShown() && slots_.count(o->name)) around.push_back(o);
    return around;
}

bool RestockScreen::onBarItemTouch(TouchEvent& e) {
    ObjectPtr item = e.target;
    auto target = item->fields.object("targetArea");
    bool held = game.rt.stage.focus() == item;
    if (e.phase == Phase::Began) {
        game.rt.stage.setFocus(item);
        // Moving the item from the bar group to the view lets it follow the finger in stage
        // coordinates. The release below puts it back in the group before restoring startX and
        // startY, which are measured there.
        view->insert(item);
        item->x = e.x;
        item->y = e.y;
        if (target) hint_->showBeside(*target, stockedBeside(target));
        return true;
    }
    if (!held) return false;
    if (e.phase == Phase::Moved) {
        item->x = e.x;
        item->y = e.y;
        if (isColliding(game, item, target)) placeProduct(item, target);
    } else if (isEnding(e.phase)) {
        game.rt.stage.setFocus(nullptr);
        bar_->group()->insert(item);
        item->x = item->fields.number("startX");
        item->y = item->fields.number("startY");
        hint_->clear();
    }
    return true;
}

void RestockScreen::placeProduct(const ObjectPtr& item, const ObjectPtr& target) {
    item->removeListeners("touch");
    game.rt.stage.setFocus(nullptr);
    hint_->clear();
    item->removeSelf();
    target->isVisible = true;
    game.rt.bus.dispatch("item_add_sound");
    ++progress_;
    onProductPlaced();
}

void RestockScreen::onProductPlaced() {
    if (progress_ == kPerShelf) {
        // The silhouettes take their natural colours only once the pan has finished and the second
        // shelf is in view.
        game.rt.tweens.after(kAfterPlacingMs, [this] { pan(plan_.panX, [this] { showNaturalColours(); }); }, tag);
    } else if (progress_ == 2 * kPerShelf) {
        game.rt.tweens.after(kAfterPlacingMs, [this] { exitToCustomer(); }, tag);
    }
}

void RestockScreen::showNaturalColours() {
    // Placed products stay in barItems_ after they are taken off the screen, so removed ones are
    // passed over.
    for (auto& item : barItems_)
        if (!item->isRemoved()) item->fill = kNaturalColour;
}

// --- Moving on -----------------------------------------------------------------

void RestockScreen::pan(double toX, std::function<void()> then) {
    TweenSpec move;
    move.to.x = toX;
    move.time = kPanMs;
    move.tag = tag;
    move.onComplete = std::move(then);
    game.rt.tweens.to(shelves_, std::move(move));
}

// The basket is replaced outright, so anything gathered earlier is dropped.
void RestockScreen::startQuickTrip(Game& game) {
    game.state.CUSTOMER = game.rt.random.range(1, 3);
    game.state.GATHERED_ITEMS = Basket{{"quick", {}}};
}

void RestockScreen::exitToCustomer() {
    if (gameType_ == "quick") {
        startQuickTrip(game);
        game.changeScene("scene_freeshop", Fields().set("gameType", "quick"));
    } else {
        game.changeScene("scene_shopping", Fields().set("gameType", gameType_));
    }
}

}  // namespace game
