// The event registry: keeps every binding that screens make, with the tag of
// the screen that made it, so a screen can drop all of its bindings with one
// request. Screens address it through the bus events addEvent, removeEvent
// and removeAllEvents.
#pragma once

#include "platform/display.h"
#include "platform/event_bus.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace game {

// Where a handler listens: the global event bus, or a display object.
struct OnBus {
    bool operator==(const OnBus&) const = default;
};
using BindingTarget = std::variant<OnBus, platform::ObjectPtr>;

struct EventBinding {
    std::optional<std::string> name;
    platform::Listener func;  // absent when null
    std::optional<BindingTarget> target;
    std::optional<std::string> tag;
};

class EventManager {
public:
    explicit EventManager(platform::EventBus& bus) : bus_(bus) {}
    ~EventManager();
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // Begins listening on the bus for its three requests.
    void initialize();

    size_t size() const { return bindings_.size(); }
    size_t countTag(const std::string& tag) const;

private:
    struct Stored {
        EventBinding record;
        platform::ListenerId objectListener = 0;  // when bound on a display object
    };
    void add(const EventBinding& record);
    void removeWhere(bool byTag, const std::string& value);
    bool equalsStored(const EventBinding& record, const Stored& stored) const;
    void attach(Stored& stored);
    void detach(const Stored& stored);

    platform::EventBus& bus_;
    std::vector<Stored> bindings_;
    platform::Listener onAdd_, onRemove_, onRemoveAll_;
};

}  // namespace game
