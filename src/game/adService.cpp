/*
 * Carries advertising requests from the bus to the platform's service and brings the outcome back.
 * initialize() adds the two listeners, and onPhase() moves the service on from start to load to
 * show, then settles the reward. Permission is read again at each step, because it can change
 * while a request is under way. Callbacks that may outlive the bridge check life_ before they
 * touch it.
 */
#include "adService.h"

namespace game {

AdBridge::~AdBridge() {
    *life_ = false;
    // Both listeners are made together, so one test covers the two.
    if (onInterstitial_) {
        rt_.bus.remove("showInterstitial", onInterstitial_);
        rt_.bus.remove("showRewardedVideo", onRewarded_);
    }
}

void AdBridge::initialize() {
    // The listener doubles as the mark of a finished initialize(), so a second call adds no
    // duplicates.
    if (onInterstitial_) return;
    if (allowed()) startService();
    onInterstitial_ = platform::makeListener([this](const platform::Event&) { showInterstitial(); });
    onRewarded_ = platform::makeListener([this](const platform::Event& e) { showRewardedVideo(e); });
    rt_.bus.add("showInterstitial", onInterstitial_);
    rt_.bus.add("showRewardedVideo", onRewarded_);
}

void AdBridge::advertisingAllowed() {
    // Before initialize() this does nothing; that call checks the permission itself.
    if (onInterstitial_ && allowed()) startService();
}

void AdBridge::startService() {
    if (serviceStarted_) return;
    serviceStarted_ = true;
    std::weak_ptr<bool> life = life_;
    rt_.ads().init(settings_.AD_APP_ID, [this, life](const platform::AdPhase& phase) {
        if (auto alive = life.lock(); alive && *alive) onPhase(phase);
    });
}

void AdBridge::onPhase(const platform::AdPhase& phase) {
    // Switched off meanwhile: the service's late reports ask for nothing more.
    if (!allowed() && phase.phase != "completed") return;
    if (phase.phase == "init") {
        rt_.ads().load(settings_.AD_REWARD_VIDEO_ZONE);
    } else if (phase.phase == "loaded") {
        rt_.ads().show(std::nullopt);
    } else if (phase.phase == "completed") {
        completed();
    }
}

void AdBridge::completed() {
    if (pending_) {
        // Emptied before the call, so a callback that asks for another video does not have its new
        // request wiped.
        auto callback = std::move(pending_);
        pending_ = nullptr;
        callback();
    }
    rt_.bus.dispatch("reward_video_complete");
}

void AdBridge::showInterstitial() {
    if (!allowed()) return;
    rt_.ads().load(std::nullopt);
    std::weak_ptr<bool> life = life_;
    rt_.tweens.after(100, [this, life] {
        // Bridge and permission are both checked again, since either may be gone after the 100 ms.
        if (auto alive = life.lock(); alive && *alive && allowed()) rt_.ads().show(std::nullopt);
    });
}

void AdBridge::showRewardedVideo(const platform::Event& e) {
    auto* callback = e.fields.get<std::function<void()>>("callback");
    // A new request replaces one still waiting; one without a callback leaves nothing to call.
    pending_ = callback ? *callback : nullptr;
    if (!allowed()) {
        completed();
        return;
    }
    if (rt_.device.simulator) {
        rt_.alerts.show({"Simulator", "Ads not available on sim, awarding rewarded video prize", {"OK"}});
        completed();
        return;
    }
    rt_.ads().show(settings_.AD_REWARD_VIDEO_ZONE);
}

}  // namespace game
