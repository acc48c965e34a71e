/*
 * Builds objects that can be dragged and runs their drags, telling the rest of the game about them
 * through bus events. A draggable moves itself; a spawner stays put and, on the first touch, makes
 * a copy that takes the stage focus and so the rest of the touch. Both kinds send check_collision
 * on each move and stop_drag at the end, with the dragged object as "target". Focus is held in two
 * places, the stage and the object's "isFocus" field, and the code sets and clears them together.
 */
#include "utility/dragging.h"

#include "main.h"
#include "utility/factory.h"

#include <algorithm>
#include <memory>

namespace game {

using platform::Fields;
using platform::ObjectPtr;
using platform::Phase;
using platform::TouchEvent;

namespace {

// The hitbox of a draggable is laid out for a portrait canvas and stretched
// onto the landscape one.
constexpr double kHitboxXScale = W / 768;
constexpr double kHitboxYScale = H / 1136;
constexpr double kRectCopyLongSide = 150;

// A cancelled touch ends a drag just as a lifted finger does, so nothing stays stuck in hand.
bool isEnding(Phase phase) { return phase == Phase::Ended || phase == Phase::Cancelled; }

bool hasFocus(const platform::DisplayObject& object) { return object.fields.flag("isFocus"); }

// The previous touch point of the drag under way. One value for every
// draggable: only one touch is tracked at a time.
void rememberTouch(Game& game, const TouchEvent& e) {
    game.moduleState["factory"].set("lastTouchX", e.x).set("lastTouchY", e.y);
}

// Moves the object by the change since the last touch point, so it keeps its offset from the
// finger: from 100 to 112 adds 12 to x. Moves and endings count only once a began phase has set
// the focus.
bool onDraggableTouch(Game& game, TouchEvent& e) {
    ObjectPtr self = e.target;
    auto& bus = game.rt.bus;
    if (e.phase == Phase::Began) {
        game.rt.stage.setFocus(self);
        self->fields.set("isFocus", true);
        rememberTouch(game, e);
        bus.dispatch("began_drag", Fields().set("target", self));
    } else if (e.phase == Phase::Moved && hasFocus(*self)) {
        const auto& last = game.moduleState["factory"];
        // With no stored point the fallback is the current one, which makes the step 0 instead of
        // a jump.
        self->x += e.x - last.number("lastTouchX", e.x);
        self->y += e.y - last.number("lastTouchY", e.y);
        // Stored after each move; otherwise the next step would add the whole distance again.
        rememberTouch(game, e);
        bus.dispatch("check_collision", Fields().set("target", self));
    } else if (isEnding(e.phase) && hasFocus(*self)) {
        // Sent before the focus is cleared, so listeners still find the object marked as held.
        bus.dispatch("stop_drag", Fields().set("target", self));
        game.rt.stage.setFocus(nullptr);
        self->fields.set("isFocus", false);
    }
    return true;
}

// A copy hangs on the stage root, so it takes the touch coordinates directly. It needs no began
// branch, because the touch had begun before the copy existed.
bool onCopyTouch(Game& game, TouchEvent& e) {
    ObjectPtr copy = e.target;
    if (e.phase == Phase::Moved) {
        copy->x = e.x;
        copy->y = e.y;
        game.rt.bus.dispatch("check_collision", Fields().set("target", copy));
    } else if (isEnding(e.phase)) {
        // stop_drag listeners still see the copy on the stage.
        game.rt.bus.dispatch("stop_drag", Fields().set("target", copy));
        game.rt.stage.setFocus(nullptr);
        copy->fields.set("isFocus", false);
        // Runs after stop_drag whatever its listeners did, so a copy that is to be kept must be
        // claimed with takeOverCopy() before the touch ends.
        copy->removeSelf();
    }
    return true;
}

// Puts a fresh copy on top of the whole screen under the finger and hands it
// the rest of the touch.
void startCopyDrag(Game& game, const ObjectPtr& copy, const TouchEvent& e) {
    game.rt.stage.root()->insert(copy);
    copy->x = e.x;
    copy->y = e.y;
    copy->fields.set("isFocus", true);
    game.rt.stage.setFocus(copy);
    copy->addListener("touch", [&game](TouchEvent& te) { return onCopyTouch(game, te); });
}

// A spawner's descriptor, kept for the copies it makes later.
struct SpawnerRecipe {
    // Held by value: a Descriptor only points at its JSON, and getAssets() lets go of the layout
    // when it returns, long before a touch.
    Json json;
    std::string source;
    int index;
    // The result points into this recipe, which must stay alive while it is used; the spawner's
    // listener holds it for that.
    Descriptor descriptor() const { return Descriptor(json, source, index); }
};

// Makes the object that will be dragged, or null without a "clone" field. The hitbox comes from
// the spawner's own descriptor, not from the clone's, and is reachable through the "hitbox" field.
platform::GroupPtr buildSpawnerCopy(Game& game, const Descriptor& spawner) {
    auto clone = spawner.nested("clone");
    if (!clone) return nullptr;
    auto copy = newGroup();
    copy->name = clone->name();
    copy->anchorChildren = true;
    copy->insert(createNewImage(game, *clone, clone->text("filename", "")));
    if (auto hb = spawner.nested("hitbox")) {
        auto hitbox = game.rt.newRect(hb->number("width", 0), hb->number("height", 0));
        hitbox->x = hb->number("xPos", 0);
        hitbox->y = hb->number("yPos", 0);
        hitbox->alpha = 0.6;
        copy->insert(hitbox);
        copy->fields.set("hitbox", ObjectPtr(hitbox));
    }
    return copy;
}

}  // namespace

// Stacks up to four children in one group: effect, item, second state and hitbox. The optional
// ones are also stored as fields on the group, where listeners can find them to switch pictures or
// test for overlap.
platform::GroupPtr buildDraggable(Game& game, const Descriptor& d) {
    auto group = newGroup();
    std::string dispatch = d.text("dispatch", "");
    group->fields.set("dispatch", dispatch);

    auto item = createNewImage(game, d, d.text("filename", ""));
    item->name = d.name();
    item->type = d.text("type", "");
    item->fields.set("dispatch", dispatch);

    platform::ImagePtr secondState;
    if (auto file = d.text("filename2")) {
        // Built from the same descriptor as the first picture, with only the file differing, so
        // one can take the other's place.
        secondState = createNewImage(game, d, *file);
        secondState->isVisible = false;
        group->fields.set("firstState", ObjectPtr(item));
        group->fields.set("secondState", ObjectPtr(secondState));
    }

    platform::ImagePtr effect;
    if (auto de = d.nested("drag_effect")) {
        effect = createNewImage(game, *de, de->text("filename", ""));
        effect->name = de->name();
        effect->isVisible = false;
        group->fields.set("onImage", ObjectPtr(effect));
    }

    platform::RectPtr hitbox;
    if (auto hb = d.nested("hitbox")) {
        hitbox = game.rt.newRect(hb->number("width", 0), hb->number("height", 0));
        hitbox->xScale = kHitboxXScale;
        hitbox->yScale = kHitboxYScale;
        hitbox->x = hb->number("xPos", 0);
        hitbox->y = hb->number("yPos", 0);
        hitbox->alpha = 0.6;
        // Hidden but still usable as a target, since isColliding() ignores visibility.
        hitbox->isVisible = false;
        hitbox->fields.set("dispatch", hb->text("dispatch", ""));
        group->fields.set("hitbox", ObjectPtr(hitbox));
    }

    // Bottom to top.
    for (const ObjectPtr& child : {ObjectPtr(effect), ObjectPtr(item), ObjectPtr(secondState), ObjectPtr(hitbox)})
        if (child) group->insert(child);

    // The listener sits on the group, so a drag moves all the children together.
    group->addListener("touch", [&game](TouchEvent& e) { return onDraggableTouch(game, e); });
    return group;
}

platform::GroupPtr buildDraggableSpawner(Game& game, const Descriptor& d) {
    auto spawner = newGroup();
    spawner->fields.set("dispatch", d.text("dispatch", ""));
    spawner->insert(createNewImage(game, d, d.text("filename", "")));
    // Checked while building, so the report comes once and not at every touch.
    if (!d.nested("clone")) d.report("draggable_spawner without a \"clone\" descriptor spawns nothing");

    auto recipe = std::make_shared<const SpawnerRecipe>(SpawnerRecipe{d.json(), d.source(), d.index()});
    spawner->addListener("touch", [&game, recipe](TouchEvent& e) {
        if (e.phase != Phase::Began) return false;
        auto copy = buildSpawnerCopy(game, recipe->descriptor());
        if (!copy) return false;
        // Comes before began_drag, so listeners find the copy on the stage and holding the focus.
        startCopyDrag(game, copy, e);
        game.rt.bus.dispatch("began_drag", Fields().set("target", ObjectPtr(copy)));
        return false;  // the touch also reaches what lies beneath
    });
    return spawner;
}

platform::RectPtr buildRectSpawner(Game& game, const Descriptor& d) {
    auto spawner = game.rt.newRect(d.number("width", 0), d.number("height", 0));
    spawner->x = W * d.number("xPos", 0);
    spawner->y = H * d.number("yPos", 0);
    spawner->alpha = 0.01;  // all but invisible, still touchable
    spawner->filename = d.text("filename", "");
    if (spawner->filename.empty()) d.report("rect_spawner without \"filename\" spawns placeholders");
    if (auto product = d.text("product")) spawner->fields.set("product", *product);

    spawner->addListener("touch", [&game](TouchEvent& e) {
        // DISABLE_BUTTONS may be unset, which counts as enabled.
        if (game.state.DISABLE_BUTTONS.value_or(false) || e.phase != Phase::Began) return false;
        const auto& self = *e.target;
        // File and product are read from the rectangle at the moment of the touch, so a change
        // made to them after building takes effect.
        auto copy = game.rt.newImage(self.filename);
        double longSide = std::max(copy->width(), copy->height());
        // Fits the longer side to 150 and keeps the proportions: 300 by 200 gets scale 0.5 and
        // shows as 150 by 100. An image without size keeps scale 1, avoiding a division by zero.
        double scale = longSide > 0 ? kRectCopyLongSide / longSide : 1;
        copy->xScale = copy->yScale = scale;
        copy->name = self.fields.text("product", self.name);
        startCopyDrag(game, copy, e);
        // Carries no target, unlike began_drag; the copy is the stage's focus by now.
        game.rt.bus.dispatch("began_clone_move");
        return false;
    });
    return spawner;
}

// Ends the drag early and keeps the copy in another group. Its touch listener has to go, or the
// end of the same touch would send stop_drag and remove the copy.
void takeOverCopy(Game& game, const ObjectPtr& copy, platform::Group& into) {
    if (!copy) return;
    game.rt.stage.setFocus(nullptr);
    copy->fields.set("isFocus", false);
    copy->removeListeners("touch");
    into.insert(copy);
}

// Discards a copy in mid-drag without sending stop_drag, so listeners do not treat it as dropped
// on a target.
void dropCopyInHand(Game& game) {
    auto held = game.rt.stage.focus();
    // Only copies hang on the top level of the stage; draggables stay in their screen.
    if (!held || held->parent() != game.rt.stage.root().get() || !hasFocus(*held)) return;
    game.rt.stage.setFocus(nullptr);
    held->removeSelf();
}

}  // namespace game
