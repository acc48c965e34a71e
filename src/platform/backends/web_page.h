// What the game needs from the page it runs in: the player's documents kept
// in the browser's storage, addresses opened in a new tab, and word to the
// page's script of how far the start has come.
#pragma once

#include "platform/native.h"

#include <string>

namespace platform::web {

// The documents folder as the page mounted it (kept in IndexedDB).
constexpr const char* kDocuments = "/documents";
// The game's content as the page's data packages unpack it.
constexpr const char* kResources = "/content";

// Writes the documents folder through to the browser's storage. Each write
// lands whole or not at all (one storage transaction), so a page closed in
// the middle keeps the last one that landed; writes asked for while one is
// on its way follow it.
void persistDocuments();

// Opens an address in a new tab, never in the game's own.
class TabUrlOpener : public UrlOpener {
protected:
    void launch(const std::string& address) override;
};

// Tells the page the first frame of the title screen is on the canvas.
void announceFirstFrame();
// Tells the page a frame was drawn and how long its update and drawing took.
void announceFrame(double ms);
// Tells the page which renderer draws the canvas (for benchmarks).
void announceRenderer(const std::string& name);
// Gives the page a benchmark trip's figures once it is over.
void announceTrip(const std::string& report);

}  // namespace platform::web
