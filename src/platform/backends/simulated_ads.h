// A stand-in advertising network for the desktop, where no real one exists.
// It answers on the game clock like a network would: "init" a little after
// init, "loaded" a little after each load. A loaded interstitial is a card marked
// "Advertisement" that can be closed at once; a rewarded video is a card with
// a countdown, and only a countdown that runs out reports "completed". One
// card at a time; both swallow every touch beneath them. The close button is
// the object named "ad_close"; a back request closes the card as it does.
//
// Like a network that cares for its young audience, it paces interstitials:
// none is filled in the first minutes after launch, and at most one in any
// stretch of a few minutes of play (the game clock). A request it does not
// fill is answered "failed" after the same delay, as a network answers an
// empty fill, so nothing shows. Rewarded videos are never held back: the
// player asked for them.
#pragma once

#include "platform/ads.h"
#include "platform/back.h"
#include "platform/display.h"
#include "platform/tween.h"

#include <functional>
#include <optional>
#include <string>

namespace platform {

class SimulatedAds : public AdService {
public:
    static constexpr double kInitDelayMs = 250;
    static constexpr double kLoadDelayMs = 400;
    static constexpr int kVideoSeconds = 5;

    struct Pacing {
        double quietAfterLaunchMs = 2 * 60000;  // no interstitial before this much play
        double betweenFillsMs = 3 * 60000;      // at least this much play between two
    };
    // Pacing that lets every interstitial through, for what needs the cards at once.
    static Pacing unpaced() { return {0, 0}; }

    SimulatedAds();
    explicit SimulatedAds(Pacing pacing) : pacing_(pacing) {}
    ~SimulatedAds() override;

    void attach(Runtime& runtime) override { runtime_ = &runtime; }
    void init(const std::string& appId, std::function<void(const AdPhase&)> listener) override;
    void load(const std::optional<std::string>& zone) override;
    void show(const std::optional<std::string>& zone) override;

    bool isShowing() const { return card_ != nullptr; }
    const Pacing& pacing() const { return pacing_; }
    // How many interstitial cards were put up, for tests.
    int interstitialsShown() const { return interstitialsShown_; }

private:
    // Reports a phase later on the game clock.
    void report(double afterMs, AdPhase phase);
    // Whether an interstitial asked for now may be filled; counts it if so.
    bool fillInterstitial();
    GroupPtr buildCard(const std::string& heading, const std::string& body);
    void showInterstitial();
    void showVideo(const std::string& zone);
    void tick(TextPtr countdown, double startedAt, int secondsLeft, std::string zone);
    void closeOnBack();
    void close();

    Runtime* runtime_ = nullptr;
    BackStack::Id closer_ = 0;
    std::function<void(const AdPhase&)> listener_;
    GroupPtr card_;
    int interstitialsReady_ = 0;
    Pacing pacing_;
    std::optional<double> lastFillAt_;
    int interstitialsShown_ = 0;
};

}  // namespace platform
