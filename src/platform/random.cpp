#include "random.h"

#include <chrono>

namespace platform {

void Random::seedOnce() {
    if (seeded_) return;
    seeded_ = true;
    uint32_t seed = fixedSeed_ ? *fixedSeed_
                               : uint32_t(std::chrono::duration_cast<std::chrono::seconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count());
    gen_.seed(seed);
    for (int i = 0; i < 3; ++i) gen_();
}

int Random::range(int lo, int hi) {
    seedOnce();
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(gen_);
}

double Random::unit() {
    seedOnce();
    return std::uniform_real_distribution<double>(0.0, 1.0)(gen_);
}

}  // namespace platform
