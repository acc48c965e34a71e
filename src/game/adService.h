// The bridge between the game's advertising requests on the bus
// (showInterstitial, showRewardedVideo) and the platform's advertising
// service. The screen that asked for a rewarded video grants the coins in its
// callback; the bridge only calls it once the video was watched to the end.
#pragma once

#include "globals.h"
#include "platform/runtime.h"

#include <functional>
#include <string>

namespace game {

class AdBridge {
public:
    AdBridge(platform::Runtime& rt, const Settings& settings) : rt_(rt), settings_(settings) {}
    ~AdBridge();
    AdBridge(const AdBridge&) = delete;
    AdBridge& operator=(const AdBridge&) = delete;

    void initialize();
    bool hasPendingReward() const { return bool(pending_); }

private:
    void onPhase(const platform::AdPhase& phase);
    void completed();
    void showInterstitial();
    void showRewardedVideo(const platform::Event& e);

    platform::Runtime& rt_;
    const Settings& settings_;
    std::function<void()> pending_;
    platform::Listener onInterstitial_, onRewarded_;
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

}  // namespace game
