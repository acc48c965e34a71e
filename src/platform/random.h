// The one random generator of a game. Seeded from the wall clock at first
// use, or from a fixed seed so that every run can be replayed exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace platform {

class Random {
public:
    explicit Random(std::optional<uint32_t> fixedSeed = std::nullopt) : fixedSeed_(fixedSeed) {}

    // Seeds with the current time in seconds (or the fixed seed) unless it
    // was seeded already, and discards three draws.
    void seedOnce();
    // A whole number from lo to hi, both included.
    int range(int lo, int hi);
    // A number in [0, 1).
    double unit();

private:
    std::optional<uint32_t> fixedSeed_;
    bool seeded_ = false;
    std::mt19937 gen_;
};

}  // namespace platform
