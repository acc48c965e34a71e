// A flip-book animation: numbered frame images shown one after another, a
// whole pass through them taking `delay` milliseconds, for `loopCount`
// passes (-1 plays until stopped), then the event "end_" + name.
#pragma once

#include "platform/display.h"
#include "platform/tween.h"
#include "utility/descriptor.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class Game;
class Animation;
using AnimationPtr = std::shared_ptr<Animation>;

class Animation : public std::enable_shared_from_this<Animation> {
public:
    // An empty animation. It always lives in a shared pointer, since its frame
    // timer keeps it alive while it runs.
    static AnimationPtr create(Game& game);

    // Loads every frame image (`filename` + i + ".png"), sets up the fields and
    // places the group by the centre of its content; stopped, showing nothing.
    void initialize(const Descriptor& descriptor);
    void initialize(const Json& descriptor) { initialize(Descriptor(descriptor)); }
    // Starts, or goes on, from the frame after currentFrame.
    void play();
    // Stops at once and hides every frame; the next play starts at frame 1.
    void stop();
    bool isRunning() const { return handle.has_value(); }

    std::vector<platform::ImagePtr> frames;
    int numFrames = 0;
    double delay = 0;  // milliseconds per pass
    int loopCount = 0;
    int currentLoop = 1;
    int currentFrame = 0;  // from 1; 0 while none shows
    std::string name = "animation";
    platform::GroupPtr group;
    std::optional<platform::TweenHandle> handle;

private:
    explicit Animation(Game& game) : game_(game) {}
    void showNextFrame();
    void onFrameTime();
    void hideCurrentFrame();

    Game& game_;
};

// Stops the animation and plays it again from its first frame.
void replay(Animation& animation);
// Stops the animation and shows its first frame: a belt standing still.
void standStill(Animation& animation);

}  // namespace game
