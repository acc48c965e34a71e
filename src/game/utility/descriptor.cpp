/*
 * Reads typed values out of one JSON object and treats an absent or mistyped field as no value.
 * The look-ups with a fallback and whole() build on the optional ones, so the limits in the table
 * hold for them too. Problems go through report(), which puts where() in front; nested() hands
 * source, index, path and outer name on, so an inner problem can be traced to its entry.
 */
#include "utility/descriptor.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <map>

namespace game {

namespace {

// The largest magnitudes a layout may ask for; beyond them a value is read as
// the limit, so no entry can make a picture, a text or a wait absurdly big.
const std::map<std::string, double> kNumberLimits = {
    {"width", Descriptor::kMaxSize},   {"height", Descriptor::kMaxSize}, {"size", Descriptor::kMaxTextSize},
    {"xScale", Descriptor::kMaxScale}, {"yScale", Descriptor::kMaxScale}, {"xPos", Descriptor::kMaxPosition},
    {"yPos", Descriptor::kMaxPosition}, {"delay", Descriptor::kMaxDelayMs},
};

}  // namespace

// Only a pointer to json is kept, so the JSON must outlive this descriptor and those nested()
// makes from it.
Descriptor::Descriptor(const Json& json, std::string source, int index)
    : json_(&json), source_(std::move(source)), index_(index) {}

bool Descriptor::has(const std::string& key) const { return json_->is_object() && json_->contains(key); }

std::optional<double> Descriptor::number(const std::string& key) const {
    if (!has(key)) return std::nullopt;
    const Json& v = (*json_)[key];
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    // NaN would slip through the limit check below, since comparing it with a limit is false.
    if (!std::isfinite(d)) return std::nullopt;
    if (auto limit = kNumberLimits.find(key); limit != kNumberLimits.end() && std::abs(d) > limit->second) {
        // The sign is kept: an xPos of -20000 is read as -10000. The report is repeated each time
        // the field is read.
        double clamped = std::copysign(limit->second, d);
        report("\"" + key + "\" of " + v.dump() + " is beyond the limit; read as " + Json(clamped).dump());
        return clamped;
    }
    return d;
}

// The fallback is returned as given, without the limit check.
double Descriptor::number(const std::string& key, double fallback) const { return number(key).value_or(fallback); }

std::optional<int> Descriptor::whole(const std::string& key) const {
    auto d = number(key);
    if (!d) return std::nullopt;
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2. The clamp comes before the cast
    // because converting a double outside the range of int is undefined.
    return int(std::clamp(std::trunc(*d), lo, hi));
}

std::optional<std::string> Descriptor::text(const std::string& key) const {
    if (!has(key)) return std::nullopt;
    const Json& v = (*json_)[key];
    if (!v.is_string()) return std::nullopt;
    return v.get<std::string>();
}

std::string Descriptor::text(const std::string& key, const std::string& fallback) const {
    return text(key).value_or(fallback);
}

std::optional<platform::Color> Descriptor::color(const std::string& key) const {
    if (!has(key)) return std::nullopt;
    const Json& v = (*json_)[key];
    if (!v.is_array() || v.size() < 3 || v.size() > 4) {
        report("\"" + key + "\" is not a list of three or four colour components; ignored");
        return std::nullopt;
    }
    // Starts opaque, so a list of three components gets alpha 1.
    double c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) {
            report("\"" + key + "\" has a component that is not a number; ignored");
            return std::nullopt;
        }
        c[i] = v[i].get<double>();
    }
    // The red, green and blue share one scale; alpha has its own, since a
    // 0..255 colour may still carry a 0..1 alpha.
    double rgbScale = std::max({c[0], c[1], c[2]}) > 1 ? 255.0 : 1.0;
    // For [255, 128, 0, 0.5] the colours are divided by 255, giving 1, about 0.5 and 0, while
    // alpha stays 0.5.
    double alphaScale = c[3] > 1 ? 255.0 : 1.0;
    // Cuts off what is still out of range after scaling: 300 / 255 becomes 1 and a negative
    // component 0.
    auto unit = [](double x) { return std::clamp(x, 0.0, 1.0); };
    return platform::Color{unit(c[0] / rgbScale), unit(c[1] / rgbScale), unit(c[2] / rgbScale),
                           unit(c[3] / alphaScale)};
}

std::optional<Descriptor> Descriptor::nested(const std::string& key) const {
    if (!has(key) || !(*json_)[key].is_object()) return std::nullopt;
    Descriptor inner((*json_)[key], source_, index_);
    // Keys are joined with dots, so "hitbox" inside "clone" has the path "clone.hitbox".
    inner.path_ = (path_.empty() ? "" : path_ + ".") + key;
    // The outer entry's name identifies a nested descriptor in the reports.
    inner.outerName_ = outerName_.empty() ? name() : outerName_;
    return inner;
}

// Builds the prefix from the parts that are known: index 2 prints as entry 3, and a descriptor
// with neither source, index, name nor path becomes "layout object". It reads the name through
// text(), which never reports, so a report cannot call itself.
std::string Descriptor::where() const {
    std::string out = source_;
    if (index_ >= 0) out += (out.empty() ? "" : ", ") + std::string("entry ") + std::to_string(index_ + 1);
    std::string n = outerName_.empty() ? name() : outerName_;
    if (!n.empty()) out += (out.empty() ? "object \"" : " \"") + n + "\"";
    if (!path_.empty()) out += " (" + path_ + ")";
    return out.empty() ? "layout object" : out;
}

void Descriptor::report(const std::string& problem) const { std::cerr << where() << ": " << problem << "\n"; }

}  // namespace game
