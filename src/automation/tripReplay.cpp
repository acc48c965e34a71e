/*
 * Plays a planned trip as a queue of small steps and files the time of each frame under the screen
 * it showed. beforeFrame() runs steps until one asks for a frame, the caller runs that frame, and
 * afterFrame() takes its time. Plans look objects up when their turn comes, and what they queue
 * meanwhile goes ahead of the rest, so nested steps play in the order they are written. A step
 * that cannot find what it needs throws, which ends the trip and leaves the reason in failure_.
 */
#include "automation/tripReplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace automation {

using platform::ObjectPtr;
using platform::Phase;
using platform::Point;

namespace {

// Ends the trip from any depth of a running step. beforeFrame() catches this type alone, so other
// exceptions travel on to the caller.
class TripFailed : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// As many frame steps as a wait of ms holds (a part of a step counts whole).
int framesIn(double ms) {
    // The small tolerance keeps rounding in the repeated addition from adding a step: 500 ms is 30
    // steps, 20 ms is 2, and zero or less is none.
    int n = 0;
    for (double t = 0; t + 1e-9 < ms; t += platform::kFrameMs) ++n;
    return n;
}

}  // namespace

// Only a reference to the runtime is kept, so the runtime must outlive the trip.
TripReplay::TripReplay(platform::Runtime& runtime, TouchOut touch) : rt_(runtime), touch_(std::move(touch)) {}

// Queued steps capture the trip's address, which is why it lives on the heap and is handed out by
// pointer. The plan is only queued here; the first touch goes out in beforeFrame().
std::unique_ptr<TripReplay> TripReplay::supermarketShift(platform::Runtime& runtime, TouchOut touch) {
    std::unique_ptr<TripReplay> trip(new TripReplay(runtime, std::move(touch)));
    trip->playTheShift();
    return trip;
}

std::unique_ptr<TripReplay> TripReplay::idle(platform::Runtime& runtime, TouchOut touch, double ms) {
    std::unique_ptr<TripReplay> trip(new TripReplay(runtime, std::move(touch)));
    trip->wait(ms);
    return trip;
}

// --- Running the plan ---------------------------------------------------------

void TripReplay::add(Action action) { added_.push_back(std::move(action)); }

void TripReplay::then(std::function<void()> plan) {
    add([plan = std::move(plan)] {
        plan();
        return Step::Done;
    });
}

bool TripReplay::beforeFrame() {
    auto putAddedFirst = [this] {
        // Steps gather in added_ while an action runs and enter the queue afterwards, in their own
        // order and before everything older. On the first call this moves in the whole plan.
        queue_.insert(queue_.begin(), std::make_move_iterator(added_.begin()), std::make_move_iterator(added_.end()));
        added_.clear();
    };
    if (!failure_.empty()) return false;
    try {
        for (putAddedFirst(); !queue_.empty(); putAddedFirst()) {
            // Taken out of the queue before it runs, together with any counter it keeps inside, so
            // that it can be put back as it then stands.
            Action action = std::move(queue_.front());
            queue_.pop_front();
            if (action() == Step::Again) {
                queue_.push_front(std::move(action));
                // Whatever a repeating action added goes in front of the action itself.
                putAddedFirst();
                return true;
            }
        }
    } catch (const TripFailed& e) {
        failure_ = e.what();
        queue_.clear();
        added_.clear();
    }
    return false;
}

void TripReplay::afterFrame(double ms, double residentMiB) {
    std::string screen = rt_.composer.currentName();
    if (!shown("shop_menu").empty()) screen += "+coin_shop";
    ScreenFrames& f = screens_[screen];
    // The frame that first shows a screen (or the coin shop opened or closed
    // over it) is its entry.
    bool entry = screen != lastScreen_;
    // The last screen starts out empty, so the first frame on a named screen counts as an entry.
    lastScreen_ = screen;
    if (entry) {
        ++f.entries;
        f.entryWorst = std::max(f.entryWorst, ms);
    } else {
        // Entry frames stay out of the steady times, so the cost of building a screen does not
        // shift its median; the list of the whole trip below takes both.
        f.steady.push_back(ms);
    }
    f.peakResident = std::max(f.peakResident, residentMiB);
    all_.push_back(ms);
}

// Nearest rank on a sorted copy, without interpolation. With ten times, q 0.5 gives ceil(5) - 1 =
// 4, the fifth smallest, and q 1 gives index 9, the largest. An empty list gives 0.
double TripReplay::percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t at = size_t(std::ceil(q * double(v.size()))) - (q > 0 ? 1 : 0);
    return v[std::min(at, v.size() - 1)];
}

std::string TripReplay::report() const {
    std::string out;
    char line[512];
    // The map orders the lines by screen name, not by visit. A screen seen for its entry frame
    // alone reports 0 frames and zero figures.
    for (const auto& [name, f] : screens_) {
        std::snprintf(line, sizeof line,
                      "screen %s entries %d entry_worst %.2f frames %zu median %.2f p99 %.2f worst %.2f peak_rss %.1f\n",
                      name.c_str(), f.entries, f.entryWorst, f.steady.size(), percentile(f.steady, 0.5),
                      percentile(f.steady, 0.99), percentile(f.steady, 1.0), f.peakResident);
        out += line;
    }
    std::snprintf(line, sizeof line, "trip frames %zu median %.2f p99 %.2f worst %.2f\n", all_.size(),
                  percentile(all_, 0.5), percentile(all_, 0.99), percentile(all_, 1.0));
    return out + line;
}

// --- A child's finger ---------------------------------------------------------

void TripReplay::frames(int count) {
    // Asks for a frame count times; the call after that is Done and lets the next step run before
    // the same frame, so no extra frame slips in. A count of zero passes at once.
    add([left = count]() mutable { return left-- > 0 ? Step::Again : Step::Done; });
}

void TripReplay::wait(double ms) { frames(framesIn(ms)); }

void TripReplay::touch(Phase phase, Point p) {
    add([this, phase, p] {
        touch_(phase, p);
        return Step::Done;
    });
}

void TripReplay::tap(const std::string& name) {
    // The name is looked up when the tap is due, since the object may not exist yet while the plan
    // is being queued.
    then([this, name] { tapNow(one(name)); });
}

// For use inside a running step, because the touch goes out immediately. The middle is found
// first, so an object without a size fails before the finger is down. Both phases fall before the
// same frame, and one frame is queued for the game to react.
void TripReplay::tapNow(const ObjectPtr& o) {
    Point p = middleOf(o);
    touch_(Phase::Began, p);
    touch_(Phase::Ended, p);
    frames(1);
}

// The finger goes down now and moves about 30 units a frame.
void TripReplay::dragNow(Point from, Point to) {
    // A drag of 100 units takes ceil(3.33) = 4 moves of 25 units each. A drag of no length still
    // makes one move.
    int steps = std::max(1, int(std::ceil(std::hypot(to.x - from.x, to.y - from.y) / 30)));
    touch_(Phase::Began, from);
    for (int i = 1; i <= steps; ++i) {
        frames(1);
        touch(Phase::Moved, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    }
    // The last move is already at this point, and the finger lifts before the same frame; callers
    // add their own wait for what follows.
    touch(Phase::Ended, to);
}

void TripReplay::reach(const std::string& screen, double ms) {
    // Time is counted in frame steps, not by a clock, so a slow machine gets as many frames as a
    // fast one: about 300 for the default 5000 ms. The screen is checked first, so one already
    // reached costs no frame.
    add([this, screen, ms, t = 0.0]() mutable {
        std::string now = rt_.composer.currentName();
        if (now == screen) return Step::Done;
        if (t >= ms) throw TripFailed("the trip did not reach " + screen + " (on " + now + ")");
        t += platform::kFrameMs;
        return Step::Again;
    });
}

// Waits a second for the interstitials, and closes them.
void TripReplay::settle() {
    wait(1000);
    closeAds(4);
}

void TripReplay::closeAds(int left) {
    // Each close button gets its own step, queued behind the tap on the one before, so the search
    // sees the stage a frame later. Running out of tries is no failure; the trip goes on.
    then([this, left] {
        if (left == 0 || shown("ad_close").empty()) return;
        tapNow(one("ad_close"));
        closeAds(left - 1);
    });
}

void TripReplay::waitForAlert(int count) {
    // Unlike reach(), the limit is a number of frames. An alert already open passes without one.
    add([this, count, seen = 0]() mutable {
        if (rt_.alerts.current()) return Step::Done;
        if (seen++ >= count) throw TripFailed("no alert came");
        return Step::Again;
    });
}

std::vector<ObjectPtr> TripReplay::shown(const std::string& name, bool prefix, bool hiddenToo) {
    std::vector<ObjectPtr> out;
    auto look = [&](const ObjectPtr& o) {
        bool fits = prefix ? o->name.rfind(name, 0) == 0 : o->name == name;
        if (fits && !o->isRemoved() && (hiddenToo || o->isShown())) out.push_back(o);
    };
    platform::forEachObject(rt_.stage.root(), look);
    // The overlay is searched last, so its matches end the list and one() prefers them to those on
    // the stage.
    platform::forEachObject(rt_.stage.overlay(), look);
    return out;
}

ObjectPtr TripReplay::one(const std::string& name) {
    auto all = shown(name);
    if (all.empty()) throw TripFailed("nothing named " + name + " is shown on " + rt_.composer.currentName());
    return all.back();
}

Point TripReplay::middleOf(const ObjectPtr& o) {
    auto box = o->contentBounds();
    if (!box) throw TripFailed(o->name + " has no size");
    return {box->centerX(), box->centerY()};
}

// The whole box has to be on the canvas; an object partly outside, or without bounds, does not
// count.
bool TripReplay::withinReach(const ObjectPtr& o) {
    auto box = o->contentBounds();
    return box && box->xMin >= 0 && box->xMax <= platform::kCanvasWidth && box->yMin >= 0 &&
           box->yMax <= platform::kCanvasHeight;
}

// --- The supermarket shift ------------------------------------------------------

void TripReplay::playTheShift() {
    // These calls only queue steps, so nothing on the screen can be examined between them here;
    // decisions belong inside a then() plan.
    settle();
    tap("button_play");
    reach("scene_modes");
    settle();
    openTheCoinShop();
    tap("supermarket");
    reach("scene_supermarket_modes");
    settle();
    tap("level1");  // fruits: damaged goods, the scale
    reach("scene_restock");
    wait(500);
    clearDamagedGoods();
    restock("fruits");
    reach("scene_shopping");
    wait(3000);  // the customer pushes the cart in
    shop();
    reach("scene_weight", 1000);
    weighEveryBag();
    reach("scene_register", 1000);
    ringUp();
    reach("scene_payment", 1000);
    swipeTheCard();
    answerTheAward();
    reach("scene_menu", 1000);
    settle();
    wait(3000);
}

void TripReplay::openTheCoinShop() {
    tap("coins");
    wait(2000);
    tap("shop_title");  // any tap but the video's closes it
    wait(500);
}

void TripReplay::clearDamagedGoods() {
    // Each round lists the items afresh. What is off the canvas in the first round is passed over
    // and gets its chance in the second, after the wait.
    for (int shelf = 0; shelf < 2; ++shelf) {
        then([this] {
            for (auto& item : shown("damaged_", true)) {
                then([this, item] {
                    // Checked when this item's turn comes, not when the list was made, as the
                    // drags before it take time.
                    if (!withinReach(item)) return;
                    dragNow(middleOf(item), middleOf(one("trashcan")));
                    wait(700);
                });
            }
        });
        wait(1000);
    }
}

void TripReplay::restock(const std::string& gameType) {
    static const std::string fresh = "fresh_";
    for (int shelf = 0; shelf < 2; ++shelf) {
        then([this, gameType] {
            for (auto& product : shown(fresh + gameType, true)) {
                then([this, product] {
                    // The empty slot of its name, which shows nothing yet.
                    auto slots = shown(product->name.substr(fresh.size()), false, true);
                    // The slot is tested, not the product: one that is off the canvas is left for
                    // the next round. The slot's name is the product's without "fresh_".
                    if (slots.empty() || !withinReach(slots.back())) return;
                    dragNow(middleOf(product), middleOf(slots.back()));
                    wait(200);
                });
            }
        });
        wait(1000);
    }
}

void TripReplay::shop() {
    then([this] {
        std::vector<std::string> list;
        // Drops the five characters of "list_", which leaves the product's name. The names are
        // copied now, so the later steps do not depend on the icons staying there.
        for (auto& icon : shown("list_", true)) list.push_back(icon->name.substr(5));
        if (list.size() != 8) throw TripFailed("the shopping list has " + std::to_string(list.size()) + " items");
        for (size_t i = 0; i < list.size(); ++i) {
            then([this, product = list[i], i] {
                ObjectPtr spawner;
                // Several shown objects can carry the product's name; the type picks out the one
                // to drag from.
                for (auto& o : shown(product))
                    if (o->type == "rect_spawner") spawner = o;
                if (!spawner) throw TripFailed("no shelf for " + product);
                Point cart = middleOf(one("cart"));
                dragNow(middleOf(spawner), {cart.x, cart.y + 40});
                wait(400);
                // Follows the fourth of the eight items and comes on top of the 400 ms above.
                if (i == 3) wait(1700);  // the walk to the second shelf
            });
        }
    });
}

void TripReplay::weighEveryBag() {
    for (int i = 0; i < 8; ++i) {
        wait(3100);
        then([this] {
            // What is dragged is the parent of the object named "bag", and the parent's name is
            // the product. The owning pointer keeps it alive for the steps nested below, which run
            // many frames later.
            ObjectPtr bag = one("bag")->parent()->shared_from_this();
            dragNow(middleOf(bag), middleOf(one("scale")));
            wait(400);
            // Nested so that each search waits for the drag or tap before it: first the bag on the
            // scale, then the button, then the printed label.
            then([this, bag, product = bag->name] {
                ObjectPtr right;
                for (auto& button : shown("scale_button_", true)) {
                    auto group = std::static_pointer_cast<platform::Group>(button);
                    // A button's second child names its product and its first child is what gets
                    // tapped; groups with fewer children are skipped.
                    if (group->children().size() > 1 && group->children()[1]->name == product)
                        right = group->children()[0];
                }
                if (!right) throw TripFailed("no scale button shows " + product);
                tapNow(right);
                wait(100);
                then([this, bag] {
                    dragNow(middleOf(one("printed_label")), middleOf(bag));
                    wait(1500);
                });
            });
        });
    }
}

void TripReplay::ringUp() {
    for (int i = 0; i < 8; ++i) {
        wait(3100);
        // Looked up anew for each drag, after the wait, so each drag starts from where the item is
        // then.
        then([this] { dragNow(middleOf(one("bagged_item")), middleOf(one("scanner"))); });
        wait(900);
        // The eight rounds press "0" to "7", one key each.
        tap(std::to_string(i % 10));
        tap("cart");
        wait(600);
        then([this] { dragNow(middleOf(one("bagged_item")), middleOf(one("bag_front"))); });
        wait(900);
    }
    tap("total");
}

void TripReplay::swipeTheCard() {
    wait(800);
    then([this] {
        Point card = middleOf(one("cc"));
        dragNow(card, {card.x, card.y + 60});
    });
    // 300 frames are about five seconds of game time; with no alert by then the trip fails.
    waitForAlert(300);
}

void TripReplay::answerTheAward() {
    then([this] {
        for (auto& button : shown("alert_button"))
            if (button->fields.text("label") == "Okay") return tapNow(button);
        throw TripFailed("no Okay on the award");
    });
}

}  // namespace automation
