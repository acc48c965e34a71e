/*
 * Mirrors a list of listener bindings onto the event bus and onto display objects. After
 * initialize(), an add request goes through add(), which drops duplicates and unusable records,
 * then calls attach() and stores the result; both removal requests go through removeWhere(), which
 * erases the record and then calls detach(). attach() writes the listener id into the stored copy
 * and detach() needs it, so attaching has to come before storing.
 */
#include "utility/eventManager.h"

#include <iostream>

namespace game {

EventManager::~EventManager() {
    for (const auto& s : bindings_) detach(s);
    // The three request listeners capture this, so they must leave the bus before the object is
    // gone. A null onAdd_ means initialize() never ran.
    if (onAdd_) {
        bus_.remove("addEvent", onAdd_);
        bus_.remove("removeEvent", onRemove_);
        bus_.remove("removeAllEvents", onRemoveAll_);
    }
}

void EventManager::initialize() {
    // onAdd_ doubles as the started flag: a second call would overwrite the pointers needed to
    // take the first listeners off the bus.
    if (onAdd_) return;
    onAdd_ = platform::makeListener([this](const platform::Event& e) {
        if (auto* record = e.fields.get<EventBinding>("data")) add(*record);
    });
    onRemove_ = platform::makeListener(
        [this](const platform::Event& e) { removeWhere(false, e.fields.text("eventName")); });
    onRemoveAll_ = platform::makeListener(
        [this](const platform::Event& e) { removeWhere(true, e.fields.text("eventTag")); });
    bus_.add("addEvent", onAdd_);
    bus_.add("removeEvent", onRemove_);
    bus_.add("removeAllEvents", onRemoveAll_);
}

size_t EventManager::countTag(const std::string& tag) const {
    size_t n = 0;
    for (const auto& s : bindings_)
        if (s.record.tag == tag) ++n;
    return n;
}

// Only the fields the new record has are compared; handlers and targets by identity.
bool EventManager::equalsStored(const EventBinding& record, const Stored& stored) const {
    const EventBinding& old = stored.record;
    if (record.name && record.name != old.name) return false;
    if (record.func && record.func != old.func) return false;
    if (record.target && record.target != old.target) return false;
    if (record.tag && record.tag != old.tag) return false;
    return true;
}

void EventManager::add(const EventBinding& record) {
    // A record with just a name and handler counts as a duplicate of the same pair stored under
    // another tag or target.
    for (const auto& s : bindings_)
        if (equalsStored(record, s)) return;
    // A record the registry could never attach is refused rather than stored.
    if (!record.name || !record.func) {
        std::cerr << "event registry: a binding without an event name or handler was ignored\n";
        return;
    }
    Stored stored{record};
    // From here on a stored record has a target, which attach() and detach() dereference
    // unchecked.
    if (!stored.record.target) stored.record.target = OnBus{};
    attach(stored);
    bindings_.push_back(std::move(stored));
}

void EventManager::attach(Stored& stored) {
    const auto& target = *stored.record.target;
    if (std::holds_alternative<OnBus>(target)) {
        bus_.add(*stored.record.name, stored.record.func);
        return;
    }
    const auto& object = std::get<platform::ObjectPtr>(target);
    // A null object gets no listener, but add() still stores the record; detach() skips it
    // likewise.
    if (!object) return;
    // Copied so the closure owns both; references into stored would dangle once add() moves it.
    platform::Listener func = stored.record.func;
    std::string name = *stored.record.name;
    stored.objectListener = object->addListener(name, [func, name](platform::TouchEvent& touch) {
        platform::Event e{name, {}};
        e.fields.set("target", touch.target);
        e.fields.set("phase", std::string(platform::phaseName(touch.phase)));
        e.fields.set("x", touch.x).set("y", touch.y);
        (*func)(e);
        return true;
    });
}

void EventManager::detach(const Stored& stored) {
    const auto& target = *stored.record.target;
    if (std::holds_alternative<OnBus>(target)) {
        bus_.remove(*stored.record.name, stored.record.func);
    } else if (const auto& object = std::get<platform::ObjectPtr>(target)) {
        object->removeListener(stored.objectListener);
    }
}

void EventManager::removeWhere(bool byTag, const std::string& value) {
    // Last added first.
    for (size_t i = bindings_.size(); i-- > 0;) {
        const auto& r = bindings_[i].record;
        const auto& field = byTag ? r.tag : r.name;
        if (field && *field == value) {
            // Moved out first because erasing destroys the slot; r and field must not be used
            // after this.
            Stored gone = std::move(bindings_[i]);
            bindings_.erase(bindings_.begin() + long(i));
            detach(gone);
        }
    }
}

}  // namespace game
