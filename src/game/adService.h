// The bridge between the game's advertising requests on the bus
// (showInterstitial, showRewardedVideo) and the platform's advertising
// service. The screen that asked for a rewarded video grants the coins in its
// callback; the bridge only calls it once the video was watched to the end.
// With advertising switched off by a grown-up, nothing at all is asked of
// the service and a rewarded video counts as watched at once.
#pragma once

#include "globals.h"
#include "parentSettings.h"
#include "platform/runtime.h"

#include <functional>
#include <string>

namespace game {

class AdBridge {
public:
    AdBridge(platform::Runtime& rt, const Settings& settings, const ParentSettings& parents)
        : rt_(rt), settings_(settings), parents_(parents) {}
    ~AdBridge();
    AdBridge(const AdBridge&) = delete;
    AdBridge& operator=(const AdBridge&) = delete;

    // Listens on the bus; starts the service only while advertising is allowed.
    void initialize();
    // Starts the service if it has not started yet (advertising was off at launch).
    void advertisingAllowed();
    bool hasPendingReward() const { return bool(pending_); }

private:
    bool allowed() const { return parents_.advertising; }
    void startService();
    void onPhase(const platform::AdPhase& phase);
    void completed();
    void showInterstitial();
    void showRewardedVideo(const platform::Event& e);

    platform::Runtime& rt_;
    const Settings& settings_;
    const ParentSettings& parents_;
    bool serviceStarted_ = false;
    std::function<void()> pending_;
    platform::Listener onInterstitial_, onRewarded_;
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

}  // namespace game
