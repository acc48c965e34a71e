// The game's draws replay the same in every build: they must be exactly the
// draws the desktop build has always made from a seed, which came from its
// standard library's distributions.
#include "platform/random.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace {

#if defined(__GLIBCXX__)

TEST(Random, RangeDrawsAreTheDesktopLibrarysOwn) {
    const std::vector<std::pair<int, int>> ranges = {
        {1, 1}, {0, 1}, {1, 3}, {1, 6}, {0, 9}, {-5, 5}, {1, 100}, {3, 1000}, {0, 65535}, {1, 1000000007},
        {0, 2147483647}, {-2147483647 - 1, 2147483647}};
    for (uint32_t seed : {1u, 7u, 12345u}) {
        platform::Random ours(seed);
        std::mt19937 gen(seed);
        for (int i = 0; i < 3; ++i) gen();
        for (int round = 0; round < 2000; ++round)
            for (auto [lo, hi] : ranges)
                ASSERT_EQ(ours.range(lo, hi), std::uniform_int_distribution<int>(lo, hi)(gen))
                    << "seed " << seed << " round " << round << " range " << lo << ".." << hi;
    }
}

TEST(Random, UnitDrawsAreTheDesktopLibrarysOwn) {
    platform::Random ours(3u);
    std::mt19937 gen(3u);
    for (int i = 0; i < 3; ++i) gen();
    for (int i = 0; i < 20000; ++i) {
        // Mixed with range draws, as the game mixes them.
        ASSERT_EQ(ours.unit(), std::uniform_real_distribution<double>(0.0, 1.0)(gen)) << "draw " << i;
        ASSERT_EQ(ours.range(1, 9), std::uniform_int_distribution<int>(1, 9)(gen)) << "draw " << i;
    }
}

#endif

TEST(Random, DrawsStayInTheirRange) {
    platform::Random r(9u);
    for (int i = 0; i < 10000; ++i) {
        int v = r.range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 4);
        double u = r.unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    EXPECT_EQ(r.range(5, 2), 5);  // an empty range gives its low end
}

}  // namespace
