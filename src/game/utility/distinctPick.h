// The distinct random pick: n different whole numbers from lo to hi, in the
// order drawn. Each is one uniform draw of the range; a number drawn already
// is drawn again.
#pragma once

#include "platform/random.h"

#include <vector>

namespace game {

// n is at most hi - lo + 1; more than the range holds gives the whole range.
std::vector<int> distinctNumbers(platform::Random& random, int lo, int hi, int n);

}  // namespace game
