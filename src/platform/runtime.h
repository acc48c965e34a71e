// Everything mutable that a game runs on, in one object: the clock, the
// random generator, the bus, the stage, tweens and timers, the screen
// manager and the device services. Two runtimes never see each other.
#pragma once

#include "ads.h"
#include "audio.h"
#include "back.h"
#include "clock.h"
#include "composer.h"
#include "event_bus.h"
#include "files.h"
#include "graphics.h"
#include "native.h"
#include "preparer.h"
#include "random.h"
#include "stage.h"
#include "tween.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace platform {

constexpr double kCanvasWidth = 1136;
constexpr double kCanvasHeight = 768;
constexpr double kFrameMs = 1000.0 / 60.0;

struct RuntimeServices {
    std::unique_ptr<Graphics> graphics;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<AdService> ads;
    std::unique_ptr<UrlOpener> urls;
};

// Sees what drives a game as it enters the runtime (frames, touches, back
// requests, suspend and resume), before anything else does: a recorder
// stands here, so what it writes is what the game was given.
class InputWatcher {
public:
    virtual ~InputWatcher() = default;
    virtual void frame(double ms) = 0;
    virtual void touch(Phase phase, double x, double y) = 0;
    virtual void back() {}
    virtual void lifecycle(const std::string& type) { (void)type; }
};

class Runtime {
public:
    Runtime(std::filesystem::path resources, std::filesystem::path documents,
            std::optional<uint32_t> seed, RuntimeServices services);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Clock clock;
    Random random;
    EventBus bus;
    Stage stage;
    Tweens tweens;
    Composer composer;
    // The pictures of the screens the current one may lead to (see preparer.h).
    ScreenPreparer preparer;
    Files files;
    // Overlays that a back request closes (see back.h).
    BackStack closers;
    Alerts alerts;  // every alert that opens is announced as "alertShown" (title, message)
    DeviceState device;

    Graphics& graphics() { return *graphics_; }
    Audio& audio() { return *audio_; }
    AdService& ads() { return *ads_; }
    UrlOpener& urls() { return *urls_; }

    // An image of the resource folder at its own size, or at the given one. A
    // file that is missing or cannot be decoded is logged once, with what is
    // wrong (also in the image's problem), and shown as a placeholder box.
    // Quiet leaves the report of a missing file to the caller, which knows more.
    enum class IfMissing { Report, Quiet };
    ImagePtr newImage(const std::string& path, std::optional<double> width = std::nullopt,
                      std::optional<double> height = std::nullopt, IfMissing ifMissing = IfMissing::Report);
    TextPtr newText(const std::string& text, const std::string& font, double size,
                    double boxWidth = 0, double boxHeight = 0);
    RectPtr newRect(double width, double height);
    // Measures the text again after its string or font changed.
    void relayout(Text& text);

    // From now on the pictures of the screens the current one may lead to
    // are held ahead, by the plan in the resource folder (for a window: the
    // headless driver holds nothing ahead). A missing or damaged plan is
    // reported on standard error and the game goes on without.
    void prepareScreensAhead();

    // Advances the game clock by ms and runs what falls due: tweens, timers,
    // audio and the advertising service. Screens left meanwhile are released.
    void frame(double ms);
    // One touch phase in canvas units, first announced on the bus as
    // "stageTouch"; screens left meanwhile are released.
    void touch(Phase phase, double x, double y);
    // A back request (the Escape key, a device's back button): closes what
    // is open on top, or does what the screen's home button does.
    void back();
    // Application lifecycle ("applicationStart", "applicationSuspend",
    // "applicationResume") raised on the bus as the event "system". While
    // suspended the game stands still: the clock holds (frames advance
    // nothing), the audio is paused, and touches and back requests are not
    // delivered. A suspend while suspended, or a resume while running, is
    // not raised again.
    void lifecycle(const std::string& type);
    bool suspended() const { return suspended_; }
    // The last part of content that arrives in parts is in: nothing is late
    // any more, and "resourcesArrived" is raised on the bus for whoever
    // waited for it.
    void resourcesArrived();
    // One watcher at a time; nullptr for none. It must outlive its watching.
    void watchInput(InputWatcher* watcher) { watcher_ = watcher; }

private:
    std::unique_ptr<Graphics> graphics_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<UrlOpener> urls_;
    std::set<std::string> reportedMissing_;
    bool suspended_ = false;
    InputWatcher* watcher_ = nullptr;
};

}  // namespace platform
