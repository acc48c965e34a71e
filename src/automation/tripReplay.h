// A trip played the way a child plays it, one frame at a time, so that the
// same trip runs in the desktop's window loop and in a page's animation
// frames: the trip says what to touch before each frame (finding what to
// touch by name on the screen as it is then), the caller runs the frame and
// gives back its time, which is kept under the screen the frame showed.
//
//   auto trip = TripReplay::supermarketShift(runtime, touch);
//   while (trip->beforeFrame()) { window.frame(kFrameMs); trip->afterFrame(ms); }
//   if (!trip->failure().empty()) ...; std::cout << trip->report();
#pragma once

#include "platform/display.h"
#include "platform/geometry.h"
#include "platform/runtime.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace automation {

struct ScreenFrames {
    int entries = 0;
    double entryWorst = 0;
    std::vector<double> steady;
    double peakResident = 0;
};

class TripReplay {
public:
    // How a touch reaches the game: the window's own input path, or the
    // runtime at once.
    using TouchOut = std::function<void(platform::Phase, platform::Point)>;

    // A whole supermarket shift from the title screen to the coins and back
    // (the coin shop opened and closed on the way): fruits, with damaged
    // goods, restocking, shopping, weighing, the register and the card.
    static std::unique_ptr<TripReplay> supermarketShift(platform::Runtime& runtime, TouchOut touch);
    // The screen as it is, untouched, for that long (a floor to compare with).
    static std::unique_ptr<TripReplay> idle(platform::Runtime& runtime, TouchOut touch, double ms);

    // Plays what is due before the next frame. True when a frame is to
    // follow; false once the trip is over or went wrong (failure()).
    bool beforeFrame();
    // The frame just run took ms (its whole work), at that resident memory.
    void afterFrame(double ms, double residentMiB = 0);

    const std::string& failure() const { return failure_; }
    const std::map<std::string, ScreenFrames>& screens() const { return screens_; }
    // One line per screen:
    //   screen NAME entries N entry_worst MS frames N median MS p99 MS worst MS peak_rss MIB
    // then "trip frames N median MS p99 MS worst MS" over every frame.
    std::string report() const;

    // The figures of a list of frame times (q from 0 to 1).
    static double percentile(std::vector<double> v, double q);

private:
    enum class Step { Done, Again };  // Again: once more after a frame
    using Action = std::function<Step()>;

    TripReplay(platform::Runtime& runtime, TouchOut touch);

    // The plan, as a scene graph's actions: each runs when the ones before
    // it are done; what a plan adds while it runs comes next.
    void add(Action action);
    void then(std::function<void()> plan);
    void frames(int count);
    void wait(double ms);
    void touch(platform::Phase phase, platform::Point p);
    void tap(const std::string& name);
    void tapNow(const platform::ObjectPtr& o);
    void dragNow(platform::Point from, platform::Point to);
    void reach(const std::string& screen, double ms = 5000);
    void settle();
    void closeAds(int left);
    void waitForAlert(int frames);

    void playTheShift();
    void openTheCoinShop();
    void clearDamagedGoods();
    void restock(const std::string& gameType);
    void shop();
    void weighEveryBag();
    void ringUp();
    void swipeTheCard();
    void answerTheAward();

    std::vector<platform::ObjectPtr> shown(const std::string& name, bool prefix = false, bool hiddenToo = false);
    platform::ObjectPtr one(const std::string& name);
    static platform::Point middleOf(const platform::ObjectPtr& o);
    static bool withinReach(const platform::ObjectPtr& o);

    platform::Runtime& rt_;
    TouchOut touch_;
    std::deque<Action> queue_;
    std::vector<Action> added_;
    std::string failure_;
    std::map<std::string, ScreenFrames> screens_;
    std::vector<double> all_;
    std::string lastScreen_;
};

}  // namespace automation
