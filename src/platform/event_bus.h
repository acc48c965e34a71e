// The global event bus: named events, any number of listeners per name,
// delivered at once in the order the listeners were added.
#pragma once

#include "fields.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

struct Event {
    std::string name;
    Fields fields;
};

using Handler = std::function<void(const Event&)>;
// A listener is identified by its handle, so it can be compared and removed.
using Listener = std::shared_ptr<Handler>;
Listener makeListener(Handler handler);

class EventBus {
public:
    void add(const std::string& name, const Listener& listener);
    void remove(const std::string& name, const Listener& listener);
    bool has(const std::string& name, const Listener& listener) const;
    size_t count(const std::string& name) const;
    size_t total() const;

    // Adding or removing listeners while this runs is safe: a listener removed
    // during the delivery is not called afterwards in it.
    void dispatch(const Event& event);
    void dispatch(const std::string& name, Fields fields = {});

private:
    struct Entry {
        Listener listener;
        bool removed = false;
    };
    std::unordered_map<std::string, std::vector<std::shared_ptr<Entry>>> listeners_;
};

}  // namespace platform
