// What the select screens share: the coin counter beside the layout's
// "coins" object, and the four common controls (rewarded video, coin shop,
// home, more games) with the counter's refresh on updateCoins. Also the
// music toggle's off state, which every menu screen shows while the music
// is muted.
#pragma once

#include "main.h"
#include "utility/assetManager.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

// The saved balance, read afresh.
long long savedCredits(Game& game);
// Adds REWARDED_VIDEO_CREDITS to the saved balance: read, add, write.
void grantRewardedVideoCredits(Game& game);

// A balance text: "Arial" 48, white, centred 20 units right of and 5 units
// above the point it is told.
platform::TextPtr newBalanceText(Game& game, long long credits, double x, double y);

// Raises showInterstitial 100 ms from now, even if the screen is left sooner.
constexpr double kInterstitialDelayMs = 100;
void requestInterstitialSoon(Game& game);

// Shows the layout's music toggle in its off state while the music is muted.
void showMusicToggleState(Game& game, const Assets& assets);
// Every music toggle on the stage shows whether the music plays now.
void syncMusicToggles(Game& game);

// The coin counter of a select screen: at most one text, first added on top
// of the view.
class CoinCounter {
public:
    CoinCounter(Game& game, const platform::GroupPtr& view, double x, double y)
        : game_(game), view_(view), x_(x), y_(y) {}
    // Removes the current text, reads the save and adds a new text.
    void refresh();
    const platform::TextPtr& text() const { return text_; }

private:
    Game& game_;
    std::weak_ptr<platform::Group> view_;
    double x_, y_;
    platform::TextPtr text_;
};

class MenuControls {
public:
    using Binder = std::function<void(const std::string& event, platform::Handler handler)>;

    // Shows the coin counter at the layout's "coins" object.
    MenuControls(Game& game, const platform::GroupPtr& view, const Assets& assets);

    // Binds updateCoins, rewarded_video_hit, store_hit, home_hit and
    // more_games_hit through the screen's own binder (and so its tag).
    void bind(const Binder& bind);
    // Closes the coin shop if it is open over this screen; call on destroy.
    void leave();

    CoinCounter& counter() { return *counter_; }

private:
    void watchRewardedVideo();

    Game& game_;
    std::weak_ptr<platform::Group> view_;
    // Shared with a rewarded video's callback, which may come after the screen is gone.
    std::shared_ptr<CoinCounter> counter_;
};

}  // namespace game
