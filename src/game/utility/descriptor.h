// One object descriptor of a layout file, read safely: typed look-ups that
// never throw on a missing or mistyped field, and one line on standard error
// naming the layout file and the entry for whatever cannot be built.
#pragma once

#include "platform/geometry.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace game {

using Json = nlohmann::json;

class Descriptor {
public:
    // Limits on what a layout may ask for. Past one, the entry is reported in
    // one line and read as the limit (or skipped where no limit makes sense).
    static constexpr double kMaxSize = 10000;       // width and height, canvas units
    static constexpr double kMaxTextSize = 512;
    static constexpr double kMaxScale = 100;
    static constexpr double kMaxPosition = 10000;   // fractions of the canvas, or canvas units nested
    static constexpr double kMaxDelayMs = 600000;   // one pass of an animation
    static constexpr int kMaxFrames = 240;          // of an animation
    static constexpr size_t kMaxObjects = 2000;     // of a layout

    // source: the layout file the entry comes from ("assetData/menu/menu.json"),
    // empty for a descriptor built by code; index: its place in the list.
    explicit Descriptor(const Json& json, std::string source = "", int index = -1);

    const Json& json() const { return *json_; }
    const std::string& source() const { return source_; }
    int index() const { return index_; }

    bool has(const std::string& key) const;
    std::optional<double> number(const std::string& key) const;
    double number(const std::string& key, double fallback) const;
    std::optional<int> whole(const std::string& key) const;
    std::optional<std::string> text(const std::string& key) const;
    std::string text(const std::string& key, const std::string& fallback) const;
    // A list of three or four colour components, each 0 to 1; red, green and
    // blue are read as 0 to 255 when any of them is above 1, and so is alpha
    // when it is above 1.
    std::optional<platform::Color> color(const std::string& key) const;
    // A nested descriptor (clone, drag_effect, hitbox); nothing when the field
    // is absent or not an object. Its reports name this entry too.
    std::optional<Descriptor> nested(const std::string& key) const;

    std::string name() const { return text("name", ""); }
    // "assetData/menu/menu.json, entry 3 \"logo\"", or just the entry.
    std::string where() const;
    // One line on standard error: where, then the problem.
    void report(const std::string& problem) const;

private:
    const Json* json_;
    std::string source_;
    int index_;
    std::string path_;       // nested descriptors: the keys leading to them
    std::string outerName_;  // nested descriptors: the name of the entry holding them
};

}  // namespace game
