// The pointing-hand hint: a hand that pokes towards where the child should
// drag. It stands at a point, or beside a target (130 units right of its
// right edge, at its vertical middle, where the hand is whole on the canvas
// and off the target's neighbours; see placeBeside). One hand shows at a time, in a hint
// group on top of the screen's view; its tweens carry the tag "point".
#pragma once

#include "platform/display.h"
#include "utility/handPlacement.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

class Game;

constexpr const char* kPointTag = "point";

struct HandStyle {
    bool mirrored = false;     // flipped left to right
    double rotation = -90;     // degrees
};

// The hand picture at the hint's size, scale and turn.
platform::ImagePtr makeHandImage(Game& game, const HandStyle& style = {});

class PointingHand {
public:
    // The pokes carry `tag`; clearing the hand cancels every tween of it.
    PointingHand(Game& game, platform::Group& view, HandStyle style = {}, std::string tag = kPointTag);
    ~PointingHand();
    PointingHand(const PointingHand&) = delete;
    PointingHand& operator=(const PointingHand&) = delete;

    // Clears any hand showing, then pokes at (x, y) in the view's units.
    void showAt(double x, double y);
    // Clears any hand showing, then pokes beside the target (see
    // placeBeside), leaving the neighbours mostly in sight.
    void showBeside(const platform::DisplayObject& target, const std::vector<platform::ObjectPtr>& neighbours = {});
    // Clears any hand showing, then stands in the pose (canvas units, for a
    // view that is not moved) and pokes its way.
    void showPose(const HandPose& pose);
    // Cancels the pokes and removes the hint group.
    void clear();

    bool isShowing() const { return group_ != nullptr; }
    const platform::ImagePtr& hand() const { return hand_; }

private:
    void show(double x, double y, double rotation);
    void poke(double startX, double startY, double dx, double dy);

    Game& game_;
    platform::Group& view_;
    HandStyle style_;
    std::string tag_;
    platform::GroupPtr group_;
    platform::ImagePtr hand_;
};

}  // namespace game
