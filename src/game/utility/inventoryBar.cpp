/*
 * Loads the bar picture at half scale into a group of its own, and slides that group up from below
 * the canvas.
 */
#include "utility/inventoryBar.h"

#include "main.h"

namespace game {

InventoryBar::InventoryBar(Game& game) : game_(game), group_(std::make_shared<platform::Group>()) {
    group_->name = "inventory_bar";
    auto picture = game.rt.newImage("assets/images/inventory_bar.png", 1450, 273);
    picture->xScale = picture->yScale = 0.5;
    group_->insert(picture);
}

void InventoryBar::slideIn(const std::string& tag, std::function<void()> onArrived) {
    group_->x = W / 2;
    group_->y = 1.5 * H;
    platform::TweenSpec slide;
    // Only y is given a target, so x stays at the centre set above.
    slide.to.y = 0.88 * H;
    slide.time = 400;
    slide.tag = tag;
    slide.onComplete = std::move(onArrived);
    game_.rt.tweens.to(group_, std::move(slide));
}

}  // namespace game
