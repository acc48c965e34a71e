/*
 * Counts down to a break, then covers the game with a screen that stays until a grown-up has
 * passed the gate. arm() sets the timer, show() builds the screen on the overlay, and the gate
 * leads to dismiss(), which starts the next count. There is at most one timer and one screen at a
 * time, and the destructor takes back both.
 */
#include "breakReminder.h"

#include "main.h"
#include "parentGate.h"

namespace game {

namespace {
const std::string kTimerTag = "breakReminder";
const std::string kBreakWords = "Time for a break";
}

BreakReminder::~BreakReminder() {
    if (timer_) game_.rt.tweens.cancel(timer_);
    if (screen_) {
        game_.rt.closers.remove(closer_);
        screen_->removeSelf();
    }
}

void BreakReminder::arm(int minutes) {
    minutes_ = minutes;
    if (timer_) game_.rt.tweens.cancel(timer_);
    timer_ = 0;
    dueAt_ = -1;
    // Zero or less switches the reminder off. While the screen is up only the new length is kept,
    // and dismiss() starts the count with it.
    if (minutes <= 0 || isShowing()) return;
    double fromLaunch = double(minutes) * kMinuteMs;
    double now = game_.rt.tweens.now();
    // The first break is measured from launch if that moment is still ahead, otherwise from now:
    // 30 minutes set at minute 10 falls due at minute 30, set at minute 45 at minute 75.
    schedule(fromLaunch > now ? fromLaunch : now + fromLaunch);
}

void BreakReminder::schedule(double at) {
    dueAt_ = at;
    timer_ = game_.rt.tweens.after(at - game_.rt.tweens.now(), [this] {
        // The timer is spent, so its handle is cleared before show(); otherwise a later arm()
        // would cancel a finished one.
        timer_ = 0;
        dueAt_ = -1;
        show();
    }, kTimerTag);
}

void BreakReminder::show() {
    if (screen_) return;
    auto& rt = game_.rt;
    screen_ = std::make_shared<platform::Group>();
    screen_->name = "break_screen";
    auto night = rt.newImage("assets/images/background/break_night.png", W, H);
    night->x = W / 2;
    night->y = H / 2;
    night->name = "break_night";
    // Play stops here: nothing beneath hears a touch.
    night->addListener("touch", [](platform::TouchEvent&) { return true; });
    night->addListener("tap", [](platform::TouchEvent&) { return true; });
    screen_->insert(night);

    auto words = rt.newText(kBreakWords, "Mecha", 72);
    words->fill = {1, 1, 1, 1};
    words->x = W / 2;
    words->y = 470;
    words->name = "break_words";
    screen_->insert(words);

    auto grownUps = std::make_shared<platform::Group>();
    grownUps->name = "break_grownups";
    auto face = rt.newImage("assets/images/buttons/parent_wide.png", 340, 84);
    face->x = W / 2;
    face->y = 640;
    grownUps->insert(face);
    auto label = rt.newText("Grown-ups", "Mecha", 40);
    label->fill = {1, 1, 1, 1};
    label->x = W / 2;
    label->y = 636;
    grownUps->insert(label);
    grownUps->addListener("touch", [](platform::TouchEvent&) { return true; });
    grownUps->addListener("tap", [this](platform::TouchEvent&) {
        askGrownUp();
        return true;
    });
    screen_->insert(grownUps);
    rt.stage.overlay()->insert(screen_);
    // Only the gate ends the break: a back request here does nothing, and
    // reaches nothing beneath.
    closer_ = rt.closers.push(screen_, [] {});
    rt.bus.dispatch("speak", platform::Fields().set("text", kBreakWords));
}

void BreakReminder::askGrownUp() {
    game_.rt.bus.dispatch("button_sound");
    parentGate::open(game_, [this] { dismiss(); });
}

void BreakReminder::dismiss() {
    if (!screen_) return;
    // Moved out first, so the member is already empty while the screen is being removed, and a
    // repeated call returns above.
    auto screen = std::move(screen_);
    screen_.reset();
    game_.rt.closers.remove(closer_);
    closer_ = 0;
    screen->removeSelf();
    // A full interval from now, so the time spent on the break screen does not count as play.
    if (minutes_ > 0) schedule(game_.rt.tweens.now() + double(minutes_) * kMinuteMs);
}

}  // namespace game
