/*
 * Redraws repeats until enough distinct numbers are held; capping n at the range size lets the
 * loop end: 1 to 3 with n 5 gives three.
 */
#include "utility/distinctPick.h"

#include <algorithm>

namespace game {

std::vector<int> distinctNumbers(platform::Random& random, int lo, int hi, int n) {
    std::vector<int> taken;
    if (hi < lo) return taken;
    size_t wanted = size_t(std::min(n, hi - lo + 1));
    while (taken.size() < wanted) {
        int drawn = random.range(lo, hi);
        if (std::find(taken.begin(), taken.end(), drawn) == taken.end()) taken.push_back(drawn);
    }
    return taken;
}

}  // namespace game
