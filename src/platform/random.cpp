#include "random.h"

#include <chrono>
#include <cmath>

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

// The draws are made here rather than by the standard distributions, whose
// algorithms differ between standard libraries: a seed replays the same game
// in every build (the desktop's and the web's). These are the algorithms the
// desktop's library uses, so its replays stay as they were.

int Random::range(int lo, int hi) {
    seedOnce();
    if (hi < lo) return lo;
    // A 32-bit draw scaled by multiplication, redrawn when it falls in the
    // uneven remainder.
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
    if (span > 0xffffffffu) return int(int64_t(lo) + int64_t(uint32_t(gen_())));
    auto range = uint32_t(span);
    uint64_t product = uint64_t(uint32_t(gen_())) * range;
    auto low = uint32_t(product);
    if (low < range) {
        uint32_t threshold = uint32_t(-range) % range;
        while (low < threshold) {
            product = uint64_t(uint32_t(gen_())) * range;
            low = uint32_t(product);
        }
    }
    return int(int64_t(lo) + int64_t(product >> 32));
}

double Random::unit() {
    seedOnce();
    // Two 32-bit draws make the 53 bits of a double.
    constexpr double kDraws = 4294967296.0;
    double sum = double(uint32_t(gen_()));
    double scale = kDraws;
    sum += double(uint32_t(gen_())) * scale;
    scale *= kDraws;
    double value = sum / scale;
    return value >= 1.0 ? std::nextafter(1.0, 0.0) : value;
}

}  // namespace platform
