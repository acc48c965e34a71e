/*
 * Keeps the saved balance on show and answers the common buttons of the select screens. Events
 * arrive through the binder given to bind(); those that change the balance end in
 * CoinCounter::refresh(), which reads the save again instead of keeping a number of its own. The
 * view is held weakly, so nothing here keeps a left screen alive.
 */
#include "menuControls.h"

#include "parentGate.h"
#include "shopMenu.h"
#include "utility/credits.h"

namespace game {

long long savedCredits(Game& game) {
    Json record = game.fileParsing.getUserData();
    // A save without a credits entry counts as 0.
    return record.value("credits", 0LL);
}

void grantRewardedVideoCredits(Game& game) { addCredits(game, REWARDED_VIDEO_CREDITS); }

platform::TextPtr newBalanceText(Game& game, long long credits, double x, double y) {
    auto text = game.rt.newText(std::to_string(credits), "Arial", 48);
    text->fill = {1, 1, 1, 1};
    text->x = x + 20;
    text->y = y - 5;
    return text;
}

void requestInterstitialSoon(Game& game) {
    auto& bus = game.rt.bus;
    game.rt.tweens.after(kInterstitialDelayMs, [&bus] { bus.dispatch("showInterstitial"); });
}

void showMusicToggleState(Game& game, const Assets& assets) {
    // Leaves the toggle as the layout built it while music plays; syncMusicToggles() is the one
    // that sets both faces either way.
    if (!game.state.MUSIC_MUTED) return;
    auto toggle = assets.find("button_music");
    if (toggle == assets.end() || !toggle->second.object) return;
    auto& fields = toggle->second.object->fields;
    if (auto off = fields.object("toggleOff")) off->isVisible = true;
    if (auto on = fields.object("toggleOn")) on->isVisible = false;
}

void syncMusicToggles(Game& game) {
    platform::forEachObject(game.rt.stage.root(), [&game](const platform::ObjectPtr& o) {
        if (o->name != "button_music") return;
        auto off = o->fields.object("toggleOff"), on = o->fields.object("toggleOn");
        // A toggle lacking either face is left alone, so one is never hidden without the other to
        // show.
        if (!off || !on) return;
        off->isVisible = game.state.MUSIC_MUTED;
        on->isVisible = !game.state.MUSIC_MUTED;
    });
}

// A new text takes the old one's place in the drawing order, so that a
// refresh while the coin shop is open does not draw over the shop.
void CoinCounter::refresh() {
    auto view = view_.lock();
    // The index must be read before the old text is removed. With the text at 5, removal moves the
    // later children down and inserting at 5 puts them back above it; -1 means there was no place
    // to keep.
    int place = text_ && view ? view->indexOf(text_.get()) : -1;
    if (text_) text_->removeSelf();
    text_.reset();
    // A refresh after the view has gone only drops the old text.
    if (!view || view->isRemoved()) return;
    text_ = newBalanceText(game_, savedCredits(game_), x_, y_);
    text_->name = "coin_counter";
    if (place >= 0)
        view->insertAt(size_t(place), text_);
    else
        view->insert(text_);
}

namespace {

std::pair<double, double> coinsPosition(const Assets& assets) {
    auto coins = assets.find("coins");
    // Without a "coins" object the counter starts from 0, 0, which puts its text at 20, -5.
    if (coins == assets.end() || !coins->second.object) return {0, 0};
    return {coins->second.object->x, coins->second.object->y};
}

}  // namespace

MenuControls::MenuControls(Game& game, const platform::GroupPtr& view, const Assets& assets)
    : game_(game), view_(view) {
    auto [x, y] = coinsPosition(assets);
    counter_ = std::make_shared<CoinCounter>(game, view, x, y);
    counter_->refresh();
}

void MenuControls::bind(const Binder& bind) {
    // The coin shop opens over this screen at a tap: its pictures come ready.
    game_.rt.preparer.mayShow(shopMenu::pictures());
    // These handlers capture this, so the bindings must not outlive the MenuControls.
    bind("updateCoins", [this](const platform::Event&) { counter_->refresh(); });
    bind("rewarded_video_hit", [this](const platform::Event&) {
        game_.rt.bus.dispatch("button_sound");
        watchRewardedVideo();
    });
    bind("store_hit", [this](const platform::Event&) {
        game_.rt.bus.dispatch("button_sound");
        if (auto view = view_.lock()) shopMenu::initialize(game_, view);
    });
    bind("home_hit", [this](const platform::Event&) {
        game_.rt.bus.dispatch("button_sound");
        game_.changeScene("scene_menu");
    });
    bind("more_games_hit", [this](const platform::Event&) {
        game_.rt.bus.dispatch("button_sound");
        parentGate::openAddress(game_, game_.settings.MORE_GAMES_LINK);
    });
}

void MenuControls::watchRewardedVideo() {
    Game& game = game_;
    std::weak_ptr<CoinCounter> counter = counter_;
    // Captures the game and a weak counter, not this: the credits are granted even when the
    // counter has gone, and only the redraw is skipped.
    std::function<void()> callback = [&game, counter] {
        grantRewardedVideoCredits(game);
        if (auto c = counter.lock()) c->refresh();
    };
    game_.rt.bus.dispatch("showRewardedVideo", platform::Fields().set("callback", callback));
}

void MenuControls::leave() { shopMenu::close(game_); }

}  // namespace game
