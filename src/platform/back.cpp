/*
 * Keeps the closers in the order they were pushed and answers a back request with the newest one
 * whose overlay is shown, or else with the fallback. Overlays are held weakly, so being registered
 * does not keep one alive.
 */
#include "back.h"

#include <algorithm>

namespace platform {

namespace {
bool gone(const std::weak_ptr<DisplayObject>& overlay) {
    auto o = overlay.lock();
    return !o || o->isRemoved();
}
}  // namespace

BackStack::Id BackStack::push(const ObjectPtr& overlay, Closer close) {
    Id id = next_++;
    entries_.push_back({id, overlay, std::move(close)});
    return id;
}

void BackStack::remove(Id id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void BackStack::dropGone() {
    std::erase_if(entries_, [](const Entry& e) { return gone(e.overlay); });
}

size_t BackStack::count() const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !gone(e.overlay); }));
}

void BackStack::back() {
    // The loop below uses lock() without a null test, which relies on the expired entries being
    // dropped here.
    dropGone();
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (!it->overlay.lock()->isShown()) continue;
        // Copied: the closer removes its own entry.
        Closer close = it->close;
        if (close) close();
        return;
    }
    // Copied: the fallback may replace itself.
    if (auto fallback = fallback_) fallback();
}

}  // namespace platform
