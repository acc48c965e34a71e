// A game whose resource folder is the layout fixtures, on the real SDL
// graphics so that the fixture pictures have their real sizes, and a recorder
// of bus events.
#pragma once

#include "main.h"
#include "platform/backends/sdl_graphics.h"
#include "platform/backends/virtual_audio.h"
#include "platform_support.h"
#include "utility/assetManager.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace support {

inline const std::filesystem::path kLayoutFixtures = std::filesystem::path(PLAYSHOP_FIXTURES_DIR) / "layouts";

// The picture folder given to the graphics is the same one LayoutGame hands to its runtime as
// resource folder, so both find the same fixtures. Services not set here stay at their defaults.
inline platform::RuntimeServices layoutServices() {
    platform::RuntimeServices services;
    services.graphics = std::make_unique<platform::SdlGraphics>(kLayoutFixtures);
    services.audio = std::make_unique<platform::VirtualAudio>();
    return services;
}

// The member order matters: members are built from top to bottom and destroyed in reverse, so the
// scratch folder outlives the runtime that uses it, and the runtime outlives the game built on it.
struct LayoutGame {
    ScratchFolder documents;
    platform::Runtime rt{kLayoutFixtures, documents.path(), 7u, layoutServices()};
    game::Game game{rt};
    platform::GroupPtr view = std::make_shared<platform::Group>();

    // The view hangs on the stage before a layout is loaded into it, so what load() builds is on
    // the stage at once.
    LayoutGame() { rt.stage.root()->insert(view); }

    game::Assets load(const std::string& layout) { return game::getAssets(game, layout, *view); }

    void touch(platform::Phase phase, double x, double y) { rt.touch(phase, x, y); }
    void tap(double x, double y) { tapAt(rt, x, y); }
};

// Every delivery of the named bus events, in order.
class EventLog {
public:
    EventLog(platform::EventBus& bus, std::vector<std::string> names) : bus_(bus) {
        for (auto& name : names) {
            // The listener holds this object's address, which is why an EventLog can't be copied
            // and must stay where it was made.
            auto listener = platform::makeListener([this](const platform::Event& e) { events.push_back(e); });
            bus_.add(name, listener);
            listeners_.emplace_back(name, listener);
        }
    }
    ~EventLog() {
        // The bus is given the very listener that was added, so each one is kept with its name
        // until here. Without this the bus could call into a log that is gone.
        for (auto& [name, listener] : listeners_) bus_.remove(name, listener);
    }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.name);
        return out;
    }
    size_t count(const std::string& name) const {
        size_t n = 0;
        for (auto& e : events) n += e.name == name;
        return n;
    }
    void clear() { events.clear(); }

    std::vector<platform::Event> events;

private:
    platform::EventBus& bus_;
    std::vector<std::pair<std::string, platform::Listener>> listeners_;
};

}  // namespace support
