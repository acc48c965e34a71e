/*
 * Wires one game's parts together and passes it time, touches, back requests and lifecycle changes
 * from outside. Each of those inputs goes to the watcher first and then, except for lifecycle
 * changes, stops there while the game is suspended. A frame moves the clock before whatever reads
 * it, and frames, touches and back requests all end by releasing left screens and settling the
 * preparer. The factory methods build images, texts and rectangles, with sizes taken from the
 * graphics service where the content decides them.
 */
#include "runtime.h"

#include "backends/virtual_audio.h"

#include <algorithm>
#include <iostream>

namespace platform {

// Members are built in the order the header declares them, not the order listed here: the stage
// comes before the composer and alerts that use it, and graphics_ comes after the preparer. The
// preparer's two functions reach graphics_ through this, so they may run only once construction is
// over.
Runtime::Runtime(std::filesystem::path resources, std::filesystem::path documents,
                 std::optional<uint32_t> seed, RuntimeServices services)
    : random(seed),
      composer(*stage.root()),
      preparer([this](const std::string& picture, std::optional<Size> made) { return graphics_->hold(picture, made); },
               [this](const std::string& picture, std::optional<Size> made) {
                   // Decoded no larger than its images are made (for a
                   // window of the canvas's own size), nor than it is.
                   auto size = graphics_->imageSize(picture);
                   if (!size) return 0.0;
                   // Each side is capped separately: a 200 by 100 picture made at 50 by 300 counts
                   // as 50 * 100 * 4 = 20000. A picture whose size cannot be read counts as 0.
                   double w = made ? std::min(made->width, size->width) : size->width;
                   double h = made ? std::min(made->height, size->height) : size->height;
                   return w * h * 4;
               },
               composer),
      files(std::move(resources), std::move(documents)),
      alerts(stage, closers),
      graphics_(std::move(services.graphics)),
      audio_(std::move(services.audio)),
      ads_(std::move(services.ads)),
      urls_(std::move(services.urls)) {
    if (!graphics_) graphics_ = std::make_unique<NullGraphics>();
    if (!ads_) ads_ = std::make_unique<NoAds>();
    if (!urls_) urls_ = std::make_unique<UrlOpener>();
    if (!audio_) audio_ = std::make_unique<VirtualAudio>();
    audio_->attach(*this);
    alerts.setTextMeasure([this](Text& text) { relayout(text); });
    alerts.setOnShow([this](const AlertInfo& alert) {
        bus.dispatch("alertShown", Fields().set("title", alert.title).set("message", alert.message));
    });
    ads_->attach(*this);
}

Runtime::~Runtime() {
    // Screens first: their destroy may still talk to the services.
    tweens.cancelAll();
    // Members are destroyed in reverse order, so the services would be gone before the stage.
    // Emptying both layers here lets the objects go while the services still exist.
    stage.root()->removeAll();
    stage.overlay()->removeAll();
}

ImagePtr Runtime::newImage(const std::string& path, std::optional<double> width, std::optional<double> height,
                           IfMissing ifMissing) {
    auto image = std::make_shared<Image>();
    image->filename = path;
    // A path out of the resource folder is never handed to the decoder.
    bool inside = Files::staysInside(path);
    auto size = inside ? graphics_->imageSize(path) : std::nullopt;
    if (!size) {
        image->missing = true;
        if (!inside) {
            image->problem = "leads outside the game's content (refused)";
        } else if (!files.exists(path, Folder::Resources)) {
            image->problem = "does not exist";
        } else {
            std::string why = graphics_->imageProblem(path);
            image->problem = "cannot be decoded" + (why.empty() ? "" : ": " + why);
        }
        // Quiet is tested before the insert, so a quiet call does not use up the one report a path
        // gets.
        if (ifMissing == IfMissing::Report && reportedMissing_.insert(path).second)
            std::cerr << "image " << path << " " << image->problem << " (shown as a placeholder)\n";
        size = Size{64, 64};
    }
    // A side that is not given keeps its natural length and is not scaled with the other: a 200 by
    // 100 picture asked for at width 50 becomes 50 by 100. A missing one asked for at width 50
    // becomes 50 by 64.
    image->setSize(width.value_or(size->width), height.value_or(size->height));
    // Held only after setSize, since the size the image is made at is part of the request.
    if (!image->missing) image->picture = graphics_->hold(path, Size{image->width(), image->height()});
    return image;
}

TextPtr Runtime::newText(const std::string& text, const std::string& font, double size, double boxWidth,
                         double boxHeight) {
    auto t = std::make_shared<Text>();
    t->text = text;
    t->font = font;
    t->size = size;
    t->boxWidth = boxWidth;
    t->boxHeight = boxHeight;
    relayout(*t);
    return t;
}

void Runtime::relayout(Text& text) {
    Size s = graphics_->measureText(text.text, text.font, text.size, text.boxWidth, text.boxHeight);
    text.setSize(s.width, s.height);
}

RectPtr Runtime::newRect(double width, double height) {
    auto r = std::make_shared<Rect>();
    r->setSize(width, height);
    return r;
}

void Runtime::prepareScreensAhead() {
    auto text = files.read(kScreenPlanFile, Folder::Resources);
    if (!text) {
        std::cerr << kScreenPlanFile << ": cannot be read; screens are prepared as they are entered\n";
        return;
    }
    preparer.usePlan(ScreenPlan::read(*text, kScreenPlanFile));
}

void Runtime::frame(double ms) {
    if (watcher_) watcher_->frame(ms);
    if (suspended_) return;
    // The clock moves first, so tweens, audio and ads all see the same new time. Screens are
    // released after them, which covers a screen left by a tween's completion in this very frame.
    clock.advance(ms);
    tweens.update(clock.now());
    audio_->update(clock.now());
    ads_->update(clock.now());
    composer.releaseLeftScenes();
    preparer.settle();
}

void Runtime::touch(Phase phase, double x, double y) {
    if (watcher_) watcher_->touch(phase, x, y);
    if (suspended_) return;
    // Heard before delivery, so what waits for the child's next touch can
    // step aside before the touch lands.
    bus.dispatch("stageTouch", Fields().set("x", x).set("y", y));
    stage.touch(phase, x, y);
    composer.releaseLeftScenes();
    preparer.settle();
}

void Runtime::back() {
    if (watcher_) watcher_->back();
    if (suspended_) return;
    closers.back();
    composer.releaseLeftScenes();
    preparer.settle();
}

void Runtime::resourcesArrived() {
    // Cleared before the event goes out, so a listener that looks for a file again already finds
    // the flag down.
    files.setMoreResourcesComing(false);
    bus.dispatch("resourcesArrived");
}

void Runtime::lifecycle(const std::string& type) {
    if (watcher_) watcher_->lifecycle(type);
    if (type == "applicationSuspend") {
        if (suspended_) return;
        // Raised before the flag is set and the sound paused, so listeners hear of the suspend
        // while the game still runs. A resume works the other way round: the game runs again
        // before the event below is raised.
        bus.dispatch("system", Fields().set("type", type));
        suspended_ = true;
        audio_->setPaused(true);
        std::cerr << "suspended: the clock and the sound hold until the resume\n";
        return;
    }
    if (type == "applicationResume") {
        if (!suspended_) return;
        suspended_ = false;
        audio_->setPaused(false);
        std::cerr << "resumed\n";
    }
    bus.dispatch("system", Fields().set("type", type));
}

}  // namespace platform
