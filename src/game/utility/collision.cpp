/*
 * Compares the boxes axis by axis; a strict gap on either axis rules out overlap, so 0 to 10 and
 * 10 to 20 still collide.
 */
#include "utility/collision.h"

#include "main.h"

namespace game {

bool isColliding(Game& game, const platform::ObjectPtr& a, const platform::ObjectPtr& b) {
    game.rt.random.seedOnce();
    if (!a || !b) return false;
    auto boxB = b->contentBounds();
    auto boxA = a->contentBounds();
    if (!boxA || !boxB) return false;
    if (boxA->xMax < boxB->xMin) return false;
    if (boxA->xMin > boxB->xMax) return false;
    if (boxA->yMax < boxB->yMin) return false;
    if (boxA->yMin > boxB->yMax) return false;
    return true;
}

}  // namespace game
