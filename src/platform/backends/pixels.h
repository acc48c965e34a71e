// RGBA pictures in memory, read from and written to PNG files. Lets tests and
// benchmarks make small pictures and look at screenshots without SDL.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace platform {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Pixels {
    int width = 0, height = 0;
    std::vector<Rgba> data;  // rows top to bottom

    Pixels() = default;
    Pixels(int w, int h, Rgba fill = {}) : width(w), height(h), data(size_t(w) * size_t(h), fill) {}
    Rgba& at(int x, int y) { return data[size_t(y) * size_t(width) + size_t(x)]; }
    const Rgba& at(int x, int y) const { return data[size_t(y) * size_t(width) + size_t(x)]; }
};

std::optional<Pixels> readPng(const std::filesystem::path& file);
bool writePng(const std::filesystem::path& file, const Pixels& pixels);

}  // namespace platform
