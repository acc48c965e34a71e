/*
 * Keeps the tree of display objects and works out where each lies, whether it shows and which
 * listeners hear an event. Groups own their children through shared pointers while a child points
 * back with a plain one, so whatever takes a child out must clear that pointer too. Transforms,
 * alpha and visibility are computed by walking up the parents on every call, with nothing cached.
 * Removal ends in markRemoved, which is never undone; a move between groups through insertAt does
 * not mark anything.
 */
#include "display.h"

#include <algorithm>

namespace platform {

const char* phaseName(Phase phase) {
    switch (phase) {
        case Phase::Began: return "began";
        case Phase::Moved: return "moved";
        case Phase::Ended: return "ended";
        case Phase::Cancelled: return "cancelled";
    }
    return "";
}

// --- DisplayObject ---------------------------------------------------------

void DisplayObject::removeSelf() {
    // The parent detaches the object and marks it; shared_from_this needs a shared_ptr that
    // already owns the object.
    if (parent_) {
        parent_->remove(shared_from_this());
    } else {
        markRemoved();
    }
}

void DisplayObject::toFront() {
    if (parent_) parent_->moveToTop(this);
}

void DisplayObject::markRemoved() {
    removed_ = true;
    // This also cuts short a delivery in progress, since deliver looks each listener up here
    // before calling it.
    listeners_.clear();
}

Affine DisplayObject::localTransform() const {
    // The rightmost factor acts first: scale, then rotate about the anchor, then move to x, y.
    return Affine::translate(x, y) * Affine::rotate(rotation) * Affine::scale(xScale, yScale);
}

Affine DisplayObject::stageTransform() const {
    Affine m = localTransform();
    for (const Group* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
    return m;
}

std::optional<Bounds> DisplayObject::localBox() const {
    double w = width(), h = height();
    // The anchor is the local origin: a width of 100 spans -50 to 50 with anchorX 0.5, and 0 to
    // 100 with anchorX 0.
    return Bounds{-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h};
}

std::optional<Bounds> DisplayObject::contentBounds() const {
    auto box = localBox();
    if (!box) return std::nullopt;
    return stageTransform().map(*box);
}

// Alpha plays no part: a fully transparent object still counts as shown.
bool DisplayObject::isShown() const {
    if (removed_ || !isVisible) return false;
    for (const Group* p = parent_; p; p = p->parent_)
        if (p->removed_ || !p->isVisible) return false;
    return true;
}

double DisplayObject::effectiveAlpha() const {
    double a = alpha;
    for (const Group* p = parent_; p; p = p->parent_) a *= p->alpha;
    return a;
}

ListenerId DisplayObject::addListener(const std::string& kind, TouchHandler handler) {
    ListenerId id = nextListener_++;
    listeners_.push_back({id, kind, std::move(handler)});
    return id;
}

void DisplayObject::removeListener(ListenerId id) {
    std::erase_if(listeners_, [&](const Entry& e) { return e.id == id; });
}

void DisplayObject::removeListeners(const std::string& kind) {
    std::erase_if(listeners_, [&](const Entry& e) { return e.kind == kind; });
}

bool DisplayObject::hasListeners(const std::string& kind) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const Entry& e) { return e.kind == kind; });
}

bool DisplayObject::deliver(const std::string& kind, TouchEvent& event) {
    // Listeners may add or remove listeners, or remove this object: work on a copy.
    std::vector<std::pair<ListenerId, TouchHandler>> snapshot;
    for (const auto& e : listeners_)
        if (e.kind == kind) snapshot.emplace_back(e.id, e.handler);
    // A handler may drop the last other reference to this object; self keeps listeners_ alive
    // until the loop ends.
    auto self = shared_from_this();
    for (auto& [id, handler] : snapshot) {
        // A listener removed by an earlier handler is skipped, and one added meanwhile waits for
        // the next event.
        bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                      [&, idc = id](const Entry& e) { return e.id == idc; });
        if (!stillThere) continue;
        event.target = self;
        if (handler(event)) return true;
    }
    return false;
}

// --- Group -----------------------------------------------------------------

Group::~Group() {
    for (auto& c : children_) c->parent_ = nullptr;
}

void Group::insert(const ObjectPtr& child) { insertAt(children_.size(), child); }

void Group::insertAt(size_t index, const ObjectPtr& child) {
    if (!child) return;
    // A child found on the way up is this group or one of its ancestors; inserting it would close
    // a loop, and the walks up the parents would never end.
    for (const DisplayObject* p = this; p; p = p->parent_)
        if (p == child.get()) return;
    // The reference may be to the very slot in the old parent's list that the erase below closes
    // up.
    ObjectPtr keep = child;
    if (child->parent_) {
        Group* old = child->parent_;
        auto it = std::find(old->children_.begin(), old->children_.end(), child);
        if (it != old->children_.end()) {
            // Taking the child out shifts later ones down: with A, B, C, insertAt(2, A) becomes
            // index 1 and gives B, A, C, so A still lands before C.
            if (old == this && size_t(it - children_.begin()) < index) --index;
            old->children_.erase(it);
        }
        child->parent_ = nullptr;
    }
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + long(index), keep);
    keep->parent_ = this;
}

void Group::remove(const ObjectPtr& child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    ObjectPtr keep = *it;
    children_.erase(it);
    keep->parent_ = nullptr;
    keep->markRemoved();
}

void Group::removeAll() {
    auto old = std::move(children_);
    children_.clear();
    for (auto& c : old) {
        c->parent_ = nullptr;
        c->markRemoved();
    }
}

int Group::indexOf(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return int(i);
    return -1;
}

void Group::moveToTop(DisplayObject* child) {
    int i = indexOf(child);
    if (i < 0) return;
    // The list may hold the only reference, and the erase would then destroy the child before it
    // is put back on top.
    ObjectPtr keep = children_[size_t(i)];
    children_.erase(children_.begin() + i);
    children_.push_back(keep);
}

// Takes the whole subtree apart: a grandchild held elsewhere ends up marked, without listeners and
// without a parent.
void Group::markRemoved() {
    DisplayObject::markRemoved();
    auto old = std::move(children_);
    children_.clear();
    for (auto& c : old) {
        c->parent_ = nullptr;
        c->markRemoved();
    }
}

// Hidden children count as well. Empty groups among them are passed over, so they do not stretch
// the box towards their own position.
std::optional<Bounds> Group::childrenBox() const {
    std::optional<Bounds> box;
    for (const auto& c : children_) {
        auto cb = c->localBox();
        if (!cb) continue;
        Bounds mapped = c->localTransform().map(*cb);
        box = box ? box->united(mapped) : mapped;
    }
    return box;
}

double Group::width() const {
    auto b = childrenBox();
    return b ? b->width() : 0;
}

double Group::height() const {
    auto b = childrenBox();
    return b ? b->height() : 0;
}

Affine Group::localTransform() const {
    Affine m = DisplayObject::localTransform();
    if (anchorChildren) {
        if (auto b = childrenBox()) {
            // With children spanning 100 to 300 and anchorX 0.5, ax is 200, and the shift by -200
            // puts their middle on the group's x. As the rightmost factor it acts before scale and
            // rotation, which therefore turn about that point.
            double ax = b->xMin + anchorX * b->width();
            double ay = b->yMin + anchorY * b->height();
            m = m * Affine::translate(-ax, -ay);
        }
    }
    return m;
}

std::optional<Bounds> Group::localBox() const { return childrenBox(); }

// Unites the children's stage boxes instead of mapping the group's own box, which would come out
// looser once something is rotated.
std::optional<Bounds> Group::contentBounds() const {
    std::optional<Bounds> box;
    for (const auto& c : children_) {
        auto cb = c->contentBounds();
        if (!cb) continue;
        box = box ? box->united(*cb) : *cb;
    }
    return box;
}

void forEachObject(const ObjectPtr& root, const std::function<void(const ObjectPtr&)>& visit) {
    if (!root) return;
    visit(root);
    if (root->kind() == Kind::Group) {
        // This copies the list, so visit may add or remove children during the loop; one removed
        // meanwhile is still visited.
        auto children = static_cast<Group*>(root.get())->children();
        for (const auto& c : children) forEachObject(c, visit);
    }
}

}  // namespace platform
