// The scene graph: images, rectangles, texts, groups and push buttons.
//
// Every object has x, y (where its anchor point sits in its parent's
// coordinates), an anchor (default the centre), scale, rotation in degrees,
// alpha, visibility and a fill colour (a tint for images). Groups own their
// children; objects are shared so that a tween or a pending callback can hold
// one that has just been removed: a removed object is never drawn or hit
// again.
#pragma once

#include "fields.h"
#include "geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Group;
using GroupPtr = std::shared_ptr<Group>;

enum class Kind { Group, Image, Rect, Text };

enum class Phase { Began, Moved, Ended, Cancelled };
const char* phaseName(Phase phase);

struct TouchEvent {
    Phase phase = Phase::Began;
    double x = 0, y = 0;            // canvas units
    double xStart = 0, yStart = 0;  // where the touch began
    bool isTap = false;             // delivered as a tap rather than a touch phase
    ObjectPtr target;               // the object whose listener is being called
};

// Returns whether the event was consumed; an unconsumed one goes on below.
using TouchHandler = std::function<bool(TouchEvent&)>;
using ListenerId = unsigned long;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    explicit DisplayObject(Kind kind) : kind_(kind) {}
    virtual ~DisplayObject() = default;
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    Kind kind() const { return kind_; }

    double x = 0, y = 0;
    double anchorX = 0.5, anchorY = 0.5;
    double xScale = 1, yScale = 1;
    double rotation = 0;
    double alpha = 1;
    bool isVisible = true;
    Color fill;  // rectangles: their colour; images and texts: a tint

    std::string name;
    std::string type;
    std::string filename;  // images: the path they were loaded from
    Fields fields;         // whatever else the game keeps on the object

    // Local size before scaling (images, rectangles, texts).
    virtual double width() const { return width_; }
    virtual double height() const { return height_; }
    void setSize(double w, double h) { width_ = w; height_ = h; }

    Group* parent() const { return parent_; }
    bool isRemoved() const { return removed_; }
    // Takes the object out of its parent for good; it is never drawn or hit again.
    void removeSelf();
    void toFront();

    // Transform from local to parent coordinates / to the stage.
    virtual Affine localTransform() const;
    Affine stageTransform() const;
    // The axis-aligned box of the transformed object on the stage; nothing for
    // an empty group.
    virtual std::optional<Bounds> contentBounds() const;
    // The object's box in its own coordinates.
    virtual std::optional<Bounds> localBox() const;
    // Visible and not removed, and so are all its parents up to the top.
    bool isShown() const;
    double effectiveAlpha() const;

    ListenerId addListener(const std::string& kind, TouchHandler handler);  // "touch" or "tap"
    void removeListener(ListenerId id);
    void removeListeners(const std::string& kind);
    bool hasListeners(const std::string& kind) const;
    // Calls the listeners of that kind in order; true when one consumed it.
    bool deliver(const std::string& kind, TouchEvent& event);

protected:
    friend class Group;
    virtual void markRemoved();

    Kind kind_;
    double width_ = 0, height_ = 0;
    Group* parent_ = nullptr;
    bool removed_ = false;

private:
    struct Entry {
        ListenerId id;
        std::string kind;
        TouchHandler handler;
    };
    std::vector<Entry> listeners_;
    ListenerId nextListener_ = 1;
};

class Group : public DisplayObject {
public:
    Group() : DisplayObject(Kind::Group) { type = "displayGroup"; }
    // Children that outlive their group (held by a tween or a callback) are
    // left without a parent rather than pointing at it.
    ~Group() override;

    // Inserting moves an object from its old parent to the top of this group.
    // A group never goes into itself or into one of its own descendants.
    void insert(const ObjectPtr& child);
    void insertAt(size_t index, const ObjectPtr& child);
    void remove(const ObjectPtr& child);
    void removeAll();
    const std::vector<ObjectPtr>& children() const { return children_; }
    size_t numChildren() const { return children_.size(); }
    int indexOf(const DisplayObject* child) const;
    void moveToTop(DisplayObject* child);

    // When set, the centre (anchor) of the children's combined box sits at the
    // group's position instead of the group's origin.
    bool anchorChildren = false;

    double width() const override;
    double height() const override;
    Affine localTransform() const override;
    std::optional<Bounds> contentBounds() const override;
    std::optional<Bounds> localBox() const override;
    // Children's combined box in this group's own coordinates.
    std::optional<Bounds> childrenBox() const;

protected:
    void markRemoved() override;

private:
    std::vector<ObjectPtr> children_;
};

class Image : public DisplayObject {
public:
    Image() : DisplayObject(Kind::Image) { type = "image"; }
    bool missing = false;  // the file could not be loaded: drawn as a placeholder box
    std::string problem;   // why it is missing: "does not exist", "cannot be decoded: ..."
    std::shared_ptr<const void> picture;  // keeps the picture of filename wanted (see Graphics::hold)
};

class Rect : public DisplayObject {
public:
    Rect() : DisplayObject(Kind::Rect) { type = "rect"; }
};

class Text : public DisplayObject {
public:
    Text() : DisplayObject(Kind::Text) { type = "text"; }
    std::string text;
    std::string font;      // a font name of the font table ("Arial", "Mecha")
    double size = 24;
    double boxWidth = 0;   // 0: one line, no wrapping
    double boxHeight = 0;
    std::string align = "center";
};

using ImagePtr = std::shared_ptr<Image>;
using RectPtr = std::shared_ptr<Rect>;
using TextPtr = std::shared_ptr<Text>;

// Visits the object and everything below it, parents before children.
void forEachObject(const ObjectPtr& root, const std::function<void(const ObjectPtr&)>& visit);

}  // namespace platform
