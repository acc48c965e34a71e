/*
 * Calls the listeners of a named event one after another before dispatch returns. Each
 * registration is a shared Entry, held by the list and by the snapshot of any delivery under way,
 * so the mark set in remove reaches a delivery that has already begun. A name whose last listener
 * goes is dropped from the map.
 */
#include "event_bus.h"

#include <algorithm>

namespace platform {

Listener makeListener(Handler handler) { return std::make_shared<Handler>(std::move(handler)); }

void EventBus::add(const std::string& name, const Listener& listener) {
    if (!listener) return;
    // Adding the same listener twice makes two entries: it is called twice per event, and each
    // remove takes off only the earliest.
    listeners_[name].push_back(std::make_shared<Entry>(Entry{listener}));
}

void EventBus::remove(const std::string& name, const Listener& listener) {
    auto it = listeners_.find(name);
    if (it == listeners_.end()) return;
    auto& list = it->second;
    for (auto e = list.begin(); e != list.end(); ++e) {
        if ((*e)->listener == listener) {
            (*e)->removed = true;
            list.erase(e);
            break;
        }
    }
    if (list.empty()) listeners_.erase(it);
}

bool EventBus::has(const std::string& name, const Listener& listener) const {
    auto it = listeners_.find(name);
    if (it == listeners_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(),
                       [&](const auto& e) { return e->listener == listener; });
}

size_t EventBus::count(const std::string& name) const {
    auto it = listeners_.find(name);
    return it == listeners_.end() ? 0 : it->second.size();
}

size_t EventBus::total() const {
    size_t n = 0;
    for (const auto& [name, list] : listeners_) n += list.size();
    return n;
}

void EventBus::dispatch(const Event& event) {
    auto it = listeners_.find(event.name);
    if (it == listeners_.end()) return;
    // Deliver to a snapshot; entries removed meanwhile are skipped.
    auto snapshot = it->second;
    // The iterator is not used from here on, as a handler may add names or erase this one.
    for (const auto& entry : snapshot) {
        if (entry->removed) continue;
        Listener keep = entry->listener;  // the handler stays alive while it runs
        (*keep)(event);
    }
}

void EventBus::dispatch(const std::string& name, Fields fields) {
    dispatch(Event{name, std::move(fields)});
}

}  // namespace platform
