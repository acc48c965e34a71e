/*
 * Finds what lies under a touch and offers the event to it from the top down, until a listener
 * consumes it. A touch is followed from Began to Ended or Cancelled through shared state: where it
 * started, whether it strayed, who holds the focus and what lay under it at first. When it ends,
 * that state decides whether a tap follows the touch event. PushButton builds on this by taking
 * the focus on Began and giving it back at the end.
 */
#include "stage.h"

#include <cmath>
#include <functional>
#include <set>

namespace platform {

Stage::Stage() : root_(std::make_shared<Group>()), overlay_(std::make_shared<Group>()) {
    root_->name = "stage";
    overlay_->name = "overlay";
}

Stage::~Stage() {
    root_->removeAll();
    overlay_->removeAll();
}

// Groups are never hits themselves: they only pass the search on to their children, last child
// first. A hidden or fully transparent group therefore takes its whole subtree out of the search.
void Stage::hitTestInto(const ObjectPtr& object, double x, double y, std::vector<ObjectPtr>& out) const {
    if (!object->isVisible || object->isRemoved() || object->alpha <= 0) return;
    if (object->kind() == Kind::Group) {
        auto* g = static_cast<Group*>(object.get());
        auto children = g->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) hitTestInto(*it, x, y, out);
        return;
    }
    auto box = object->localBox();
    // The point is carried into the object's own coordinates and tested against its untransformed
    // box, so rotation and scale need no special handling. An object without a box, or whose
    // transform cannot be inverted, is not hit.
    auto inv = object->stageTransform().inverse();
    if (!box || !inv) return;
    Point p = inv->apply({x, y});
    if (box->contains(p.x, p.y)) out.push_back(object);
}

std::vector<ObjectPtr> Stage::hitTest(double x, double y) const {
    std::vector<ObjectPtr> out;
    hitTestInto(overlay_, x, y, out);
    hitTestInto(root_, x, y, out);
    return out;
}

namespace {

// What a touch on those hits is offered to, in turn: the hit object first,
// then the groups that hold it, then the next object below; each once.
// Stops when visit says it is done, and says so.
bool walkDeliveryOrder(const std::vector<ObjectPtr>& hits, const std::function<bool(const ObjectPtr&)>& visit) {
    // With A above B, both in group G on the root, the order is A, G, root, B: the set keeps G and
    // the root from being offered again on B's climb.
    std::set<const DisplayObject*> offered;
    for (const auto& hit : hits) {
        for (ObjectPtr o = hit; o;) {
            if (offered.insert(o.get()).second && visit(o)) return true;
            Group* p = o->parent();
            o = p ? p->shared_from_this() : nullptr;
        }
    }
    return false;
}

}  // namespace

bool Stage::deliverDownwards(const std::string& kind, TouchEvent& event, const std::vector<ObjectPtr>& hits,
                             const std::set<const DisplayObject*>* only) {
    // Removal is checked at the moment of each delivery, because a listener earlier in the walk
    // may have removed an object that is still in the hits.
    return walkDeliveryOrder(hits, [&](const ObjectPtr& o) {
        bool allowed = !only || only->count(o.get());
        return allowed && !o->isRemoved() && o->deliver(kind, event);
    });
}

std::vector<ObjectPtr> Stage::deliveryOrder(double x, double y) const {
    std::vector<ObjectPtr> order;
    walkDeliveryOrder(hitTest(x, y), [&](const ObjectPtr& o) {
        order.push_back(o);
        return false;
    });
    return order;
}

void Stage::touch(Phase phase, double x, double y) {
    if (phase == Phase::Began) {
        touching_ = true;
        startX_ = x;
        startY_ = y;
        movedFar_ = false;
        focus_.reset();
        beganUnder_.clear();
        // Weak pointers, so that remembering these objects does not keep them alive during the
        // touch. A group appears once for each hit inside it, which does no harm since the set
        // built for the tap drops duplicates.
        for (const auto& hit : hitTest(x, y))
            for (DisplayObject* o = hit.get(); o; o = o->parent()) beganUnder_.push_back(o->weak_from_this());
    } else if (!touching_) {
        // A phase without a Began before it belongs to no touch and is dropped.
        return;
    }
    // Once set, this stays set until the next Began: a finger that wanders 20 units away and comes
    // back makes no tap. A distance of exactly 12 still counts as one.
    if (std::hypot(x - startX_, y - startY_) > kTapSlop) movedFar_ = true;

    TouchEvent event{phase, x, y, startX_, startY_, false, nullptr};
    auto focused = focus_.lock();
    if (focused && (focused->isRemoved())) {
        focus_.reset();
        focused = nullptr;
    }
    if (focused) {
        focused->deliver("touch", event);
    } else {
        deliverDownwards("touch", event, hitTest(x, y));
    }

    if (phase == Phase::Ended || phase == Phase::Cancelled) {
        touching_ = false;
        focus_.reset();
        if (phase == Phase::Ended && !movedFar_) {
            // Holding them keeps the pointers in the set valid for the delivery.
            std::vector<ObjectPtr> began;
            std::set<const DisplayObject*> beganSet;
            for (const auto& weak : beganUnder_)
                if (auto o = weak.lock()) {
                    began.push_back(o);
                    beganSet.insert(o.get());
                }
            TouchEvent tap{Phase::Ended, x, y, startX_, startY_, true, nullptr};
            // Hit-tested afresh, since the Ended delivery above may have changed what is on the
            // stage.
            deliverDownwards("tap", tap, hitTest(x, y), &beganSet);
        }
        beganUnder_.clear();
    }
}

// --- PushButton ------------------------------------------------------------

PushButton::PushButton(ImagePtr normal, ImagePtr pressed, Stage& stage)
    : normal_(std::move(normal)), pressed_(std::move(pressed)), stage_(stage) {
    type = "button";
    insert(normal_);
    insert(pressed_);
    pressed_->isVisible = false;
    addListener("touch", [this](TouchEvent& e) { return handle(e); });
}

bool PushButton::isHeld() const { return stage_.focus().get() == this; }

bool PushButton::handle(TouchEvent& event) {
    // Keeps the button alive to the end of this call, even if onRelease removes it from the stage.
    auto self = shared_from_this();
    auto box = normal_->contentBounds();
    bool inside = box && box->contains(event.x, event.y);
    // A touch that began elsewhere and slid onto the button is not a press.
    if (event.phase != Phase::Began && !isHeld()) return false;
    switch (event.phase) {
        case Phase::Began:
            stage_.setFocus(self);
            normal_->isVisible = false;
            pressed_->isVisible = true;
            break;
        case Phase::Moved:
            normal_->isVisible = !inside;
            pressed_->isVisible = inside;
            break;
        case Phase::Ended:
        case Phase::Cancelled:
            // Focus and images are back at rest before onRelease runs, so the callback finds no
            // press in progress. A cancelled touch gets the same reset without the callback.
            stage_.setFocus(nullptr);
            normal_->isVisible = true;
            pressed_->isVisible = false;
            if (event.phase == Phase::Ended && inside && onRelease) onRelease(*this);
            break;
    }
    return true;
}

}  // namespace platform
