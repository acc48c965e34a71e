// The stage: the top group of the scene graph, an overlay layer above it
// (alerts, advertisement cards), and touch delivery.
//
// One touch at a time. Delivery hit-tests from the topmost drawn object
// downwards; a listener on a group hears touches on any of its children; an
// unconsumed event goes on to the next object below. An object that takes the
// focus receives every later phase of the touch wherever the finger goes. A
// tap is a touch that begins and ends on the same object without moving far:
// it goes, top-down, to the objects under the finger when it ends that were
// also under it when it began (a button's group hears a tap that began on its
// label and ended on its background).
#pragma once

#include "display.h"

#include <set>
#include <vector>

namespace platform {

class Stage {
public:
    Stage();
    // Removes everything still on it, which also drops listeners that hold
    // their own objects.
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    const GroupPtr& root() const { return root_; }
    const GroupPtr& overlay() const { return overlay_; }

    void setFocus(const ObjectPtr& object) { focus_ = object; }
    ObjectPtr focus() const { return focus_.lock(); }

    // Feeds one touch phase, in canvas units.
    void touch(Phase phase, double x, double y);

    // Objects under the point that can be hit, topmost first (hidden and
    // removed objects never; fully transparent ones neither).
    std::vector<ObjectPtr> hitTest(double x, double y) const;
    // Everything a touch or a tap at the point is offered to, in the order a
    // real one is (each hit object, then the groups that hold it, each once),
    // whether it listens or not. A touch stops at the first listener that
    // consumes it.
    std::vector<ObjectPtr> deliveryOrder(double x, double y) const;

    // How far a touch may move and still count as a tap.
    static constexpr double kTapSlop = 12;

private:
    // Only objects in `only` hear the event, when it is given.
    bool deliverDownwards(const std::string& kind, TouchEvent& event, const std::vector<ObjectPtr>& hits,
                          const std::set<const DisplayObject*>* only = nullptr);
    void hitTestInto(const ObjectPtr& object, double x, double y, std::vector<ObjectPtr>& out) const;

    GroupPtr root_;
    GroupPtr overlay_;
    std::weak_ptr<DisplayObject> focus_;
    bool touching_ = false;
    double startX_ = 0, startY_ = 0;
    bool movedFar_ = false;
    // Everything under the finger when the touch began, groups included.
    std::vector<std::weak_ptr<DisplayObject>> beganUnder_;
};

// A push button: shows its normal image, its pressed image while the finger
// is down on it, and calls onRelease when the finger is lifted inside it.
class PushButton : public Group {
public:
    PushButton(ImagePtr normal, ImagePtr pressed, Stage& stage);
    std::function<void(PushButton&)> onRelease;
    const ImagePtr& normalImage() const { return normal_; }
    const ImagePtr& pressedImage() const { return pressed_; }

private:
    bool handle(TouchEvent& event);
    // Pressed by this touch: it began on the button, which holds the focus.
    bool isHeld() const;
    ImagePtr normal_, pressed_;
    Stage& stage_;
};

}  // namespace platform
