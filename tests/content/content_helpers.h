// Small helpers for the content checks: read a generated layout, find its
// objects, read a picture's pixel size.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace content {

constexpr double W = 1136;
constexpr double H = 768;

inline std::filesystem::path resources() { return PLAYSHOP_RESOURCES_DIR; }

// The layout named like "menu/modes", or a null value when it is missing or broken.
inline nlohmann::json loadLayout(const std::string& name) {
    std::ifstream in(resources() / "assetData" / (name + ".json"));
    if (!in) return nullptr;
    return nlohmann::json::parse(in, nullptr, false);
}

// Every descriptor with this name, in layout order.
inline std::vector<nlohmann::json> findAll(const nlohmann::json& layout, const std::string& name) {
    std::vector<nlohmann::json> out;
    if (!layout.is_object() || !layout.contains("display_objects")) return out;
    for (const auto& d : layout["display_objects"])
        if (d.value("name", "") == name) out.push_back(d);
    return out;
}

// The last descriptor with this name (the one a screen's map gives), or null.
inline nlohmann::json find(const nlohmann::json& layout, const std::string& name) {
    auto all = findAll(layout, name);
    return all.empty() ? nlohmann::json(nullptr) : all.back();
}

// Descriptors whose "dispatch" is this event.
inline std::vector<nlohmann::json> withEvent(const nlohmann::json& layout, const std::string& event) {
    std::vector<nlohmann::json> out;
    if (!layout.is_object() || !layout.contains("display_objects")) return out;
    for (const auto& d : layout["display_objects"])
        if (d.value("dispatch", "") == event) out.push_back(d);
    return out;
}

// Pixel size of a PNG file (read from its header), or nothing when the file
// is missing or is not a PNG.
inline std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (int i = 0; i < 8; ++i)
        if (header[i] != sig[i]) return std::nullopt;
    auto be32 = [&](int at) {
        return int(uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 |
                   uint32_t(header[at + 2]) << 8 | uint32_t(header[at + 3]));
    };
    return std::make_pair(be32(16), be32(20));
}

// Canvas position of a descriptor (its fractions times W and H).
inline std::pair<double, double> position(const nlohmann::json& d) {
    return {d.value("xPos", 0.0) * W, d.value("yPos", 0.0) * H};
}

}  // namespace content
