/*
 * Turns a back request into the event that a tap on the home button would raise, provided that a
 * hit test at the button's middle finds nothing else in the way.
 */
#include "homeButton.h"

namespace game {

namespace {

const std::string kHomeEvent = "home_hit";

bool takesTouches(const platform::DisplayObject& o) { return o.hasListeners("tap") || o.hasListeners("touch"); }

bool isWithin(const platform::DisplayObject* o, const platform::DisplayObject& ancestor) {
    for (; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

}  // namespace

platform::ObjectPtr findHomeButton(Game& game) {
    platform::ObjectPtr found;
    platform::forEachObject(game.rt.stage.root(), [&](const platform::ObjectPtr& o) {
        // Keeps the first match of the walk; without the test on found, a later one would replace
        // it.
        if (!found && o->fields.text("dispatch") == kHomeEvent && o->isShown()) found = o;
    });
    return found;
}

bool pressHomeButton(Game& game) {
    auto button = findHomeButton(game);
    if (!button) return false;
    auto box = button->contentBounds();
    if (!box) return false;
    double x = (box->xMin + box->xMax) / 2, y = (box->yMin + box->yMax) / 2;
    for (const auto& hit : game.rt.stage.hitTest(x, y)) {
        // Hits without a tap or touch listener are passed over; the first that listens decides,
        // and must be the button or something inside it.
        if (!takesTouches(*hit)) continue;
        if (!isWithin(hit.get(), *button)) return false;
        break;
    }
    game.rt.bus.dispatch(kHomeEvent, platform::Fields().set("target", button));
    return true;
}

}  // namespace game
