// Back requests: the Escape key, a device's back button, the script's
// `back`. A back request closes whatever is open on top; with nothing open
// it does what the screen's home button does (the game sets that as the
// fallback).
//
// How an overlay takes part: when it opens, it registers a closer with the
// object that shows it, and when it closes (however it closes) it drops it:
//
//     closerId_ = rt.closers.push(panel, [this] { close(); });   // on open
//     rt.closers.remove(closerId_);                              // in close()
//
// The closer should do what the overlay's own way out does (its close
// button, the button that changes nothing), sounds included. A back request
// runs the newest closer whose object is shown, and nothing beneath it: an
// overlay that must not be left by a back request registers a closer that
// does nothing, and so keeps back requests from what lies under it. The
// closer stays registered until the overlay removes it (so it may open
// something new first). A closer whose object is hidden is passed over; one
// whose object was removed is dropped, so an overlay that went with its
// screen can never be called.
#pragma once

#include "display.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class BackStack {
public:
    using Closer = std::function<void()>;
    using Id = uint64_t;  // 0 is "none"

    Id push(const ObjectPtr& overlay, Closer close);
    // Nothing when the id is 0 or no longer registered.
    void remove(Id id);
    void setFallback(Closer fallback) { fallback_ = std::move(fallback); }

    // Runs the top closer, or the fallback when no closer applies.
    void back();
    // Closers registered whose objects are still on the stage.
    size_t count() const;

private:
    struct Entry {
        Id id;
        std::weak_ptr<DisplayObject> overlay;
        Closer close;
    };
    void dropGone();

    std::vector<Entry> entries_;
    Id next_ = 1;
    Closer fallback_;
};

}  // namespace platform
