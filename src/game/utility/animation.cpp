/*
 * Steps through numbered frame images by keeping one timer alive at a time. play() and
 * onFrameTime() both go through showNextFrame(), which shows a frame and arms the timer; when it
 * fires, onFrameTime() hides that frame and either moves on, starts the next pass or ends.
 * currentFrame and currentLoop carry the position between timer calls, and a set handle means a
 * frame is waiting for its timer. initialize() has to run before play(), which does nothing
 * without a group and frames.
 */
#include "utility/animation.h"

#include "main.h"

namespace game {

AnimationPtr Animation::create(Game& game) { return AnimationPtr(new Animation(game)); }

void Animation::initialize(const Descriptor& d) {
    // Runs while frames and handle still belong to the previous set-up, so a second initialize
    // leaves no old timer running.
    stop();
    loopCount = d.whole("loop_count").value_or(0);
    // A negative count becomes 0, and play() then returns at once.
    numFrames = std::max(0, d.whole("frames").value_or(0));
    if (numFrames > Descriptor::kMaxFrames) {
        d.report("asks for " + std::to_string(numFrames) + " frames; only the first " +
                 std::to_string(Descriptor::kMaxFrames) + " are loaded");
        numFrames = Descriptor::kMaxFrames;
    }
    delay = d.number("delay", 0);
    name = d.text("name", "animation");
    currentLoop = 1;

    group = std::make_shared<platform::Group>();
    group->name = name;
    group->type = "animation";
    frames.clear();
    std::string prefix = d.text("filename", "");
    if (prefix.empty()) d.report("animation without \"filename\": its frames show as placeholders");
    auto width = d.number("width"), height = d.number("height");
    // Frames that cannot be shown are told in one line, however many.
    platform::ImagePtr firstMissing;
    int missing = 0;
    for (int i = 1; i <= numFrames; ++i) {
        auto frame = game_.rt.newImage(prefix + std::to_string(i) + ".png", width, height,
                                        platform::Runtime::IfMissing::Quiet);
        // The post-increment counts each missing frame but is zero just once, so firstMissing
        // keeps the first one for the report.
        if (frame->missing && !missing++) firstMissing = frame;
        frame->isVisible = false;
        frames.push_back(frame);
        group->insert(frame);
    }
    if (missing == 1)
        d.report("frame image " + firstMissing->filename + " " + firstMissing->problem + "; shown as a placeholder");
    if (missing > 1)
        d.report(std::to_string(missing) + " of " + std::to_string(numFrames) + " frame images cannot be shown (" +
                 firstMissing->filename + " " + firstMissing->problem + "); shown as placeholders");
    group->anchorChildren = true;
    group->x = W * d.number("xPos", 0);
    group->y = H * d.number("yPos", 0);
    currentFrame = 0;
}

void Animation::play() {
    // showNextFrame() divides by numFrames and indexes frames, so it must not be reached with
    // none.
    if (numFrames <= 0 || !group) return;
    // Playing a running animation goes on from the next frame with one timer.
    if (handle) {
        game_.rt.tweens.cancel(*handle);
        handle.reset();
        hideCurrentFrame();
    }
    // Playing again during the last frame would otherwise step past the end: with 3 frames,
    // currentFrame 3 goes back to 0 and frame 1 shows.
    if (currentFrame >= numFrames) currentFrame = 0;
    showNextFrame();
}

void Animation::stop() {
    if (handle) game_.rt.tweens.cancel(*handle);
    handle.reset();
    for (auto& frame : frames) frame->isVisible = false;
    currentFrame = 0;
    currentLoop = 1;
}

void Animation::showNextFrame() {
    ++currentFrame;
    frames[size_t(currentFrame - 1)]->isVisible = true;
    // delay covers the whole pass: 600 ms over 4 frames gives each 150 ms.
    double frameTime = delay / numFrames;
    // The group owns the timer, so the timer ends quietly when the group goes
    // with its screen: screens never stop their animations before they leave.
    handle = game_.rt.tweens.after(frameTime, [self = shared_from_this()] { self->onFrameTime(); }, "", group);
}

void Animation::hideCurrentFrame() {
    // currentFrame is 0 before the first frame shows, which would index below the vector.
    if (currentFrame >= 1 && currentFrame <= numFrames) frames[size_t(currentFrame - 1)]->isVisible = false;
}

void Animation::onFrameTime() {
    // This timer has already fired; clearing the handle first lets isRunning() be false in the end
    // event and keeps a listener's play() from cancelling a spent timer.
    handle.reset();
    hideCurrentFrame();
    // With 3 frames and loopCount 2 the order is 1 2 3 1 2 3, then the end event. currentLoop
    // starts at 1 and counts up, so a loopCount of 0 or below is not matched and the passes go on
    // until stop().
    if (currentFrame == numFrames && currentLoop == loopCount) {
        // Reset before the end event, so that a listener may play it again.
        currentFrame = 0;
        currentLoop = 1;
        game_.rt.bus.dispatch("end_" + name, platform::Fields().set("target", shared_from_this()));
        return;
    }
    if (currentFrame == numFrames) {
        ++currentLoop;
        currentFrame = 0;
    }
    showNextFrame();
}

void replay(Animation& animation) {
    animation.stop();
    animation.play();
}

void standStill(Animation& animation) {
    animation.stop();
    // currentFrame stays 0, so a later play() starts with this same frame and hides it in turn.
    if (!animation.frames.empty()) animation.frames.front()->isVisible = true;
}

}  // namespace game
