// A whole supermarket shift played from the title screen to the coins and
// back, the way a child plays it (the coin shop opened and closed on the
// way), with the time of every frame and the memory of the process, per
// screen.
//
//   bench_shift_replay --window      in a window: touches go in as mouse
//                                    events through the window's own path
//   bench_shift_replay --offscreen   headless, every frame drawn on the
//                                    software renderer into an offscreen canvas
//   bench_shift_replay --headless    headless, nothing drawn (as the script
//                                    driver runs)
//
// The game clock moves in exact frame steps of 1/60 s whatever a frame
// takes, so every run plays the same shift. Prints one line per screen:
//   screen NAME entries N entry_worst MS frames N median MS p99 MS worst MS peak_rss MIB
// then "shift peak_rss MIB" (the process's high-water mark) and "shift ok".
// In a window a frame's time is its whole work (events and update, drawing,
// presenting); offscreen it is the drawing alone; headless the update.
#include "main.h"
#include "memory.h"
#include "platform/backends/mixer_audio.h"
#include "platform/backends/sdl_graphics.h"
#include "platform/backends/sdl_window.h"
#include "platform/backends/simulated_ads.h"
#include "platform/backends/virtual_audio.h"
#include "platform/runtime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using platform::ObjectPtr;
using platform::Phase;
using platform::Point;
using bench::peakResidentMiB;
using bench::residentMiB;

namespace {

enum class Mode { Window, Offscreen, Headless };

struct ScreenFigures {
    int entries = 0;
    double entryWorst = 0;
    std::vector<double> steady;
    double peakResident = 0;
};

// Moves the game one frame and measures it; the three modes differ only here.
class Player {
public:
    virtual ~Player() = default;
    virtual void touch(Phase phase, Point p) = 0;
    // One frame of exactly 1/60 s on the game clock; returns its time in ms.
    virtual double frame() = 0;
};

class WindowPlayer : public Player {
public:
    explicit WindowPlayer(platform::Runtime& rt) : window_(rt) {
        if (!window_.isOpen()) throw std::runtime_error("no window");
    }
    void touch(Phase phase, Point p) override { window_.pushTouch(phase, p.x, p.y); }
    double frame() override {
        window_.frame(platform::kFrameMs);
        const auto& t = window_.lastFrame();
        return t.update + t.draw + t.present;
    }

private:
    platform::GameWindow window_;
};

class HeadlessPlayer : public Player {
public:
    HeadlessPlayer(platform::Runtime& rt, bool draw) : rt_(rt) {
        if (draw) canvas_ = std::make_unique<platform::SoftwareCanvas>(dynamic_cast<platform::SdlGraphics&>(rt.graphics()));
    }
    // A touch is handled at once; its time counts in the next frame's update.
    void touch(Phase phase, Point p) override {
        auto start = std::chrono::steady_clock::now();
        rt_.touch(phase, p.x, p.y);
        touchesMs_ += msSince(start);
    }
    double frame() override {
        auto start = std::chrono::steady_clock::now();
        rt_.frame(platform::kFrameMs);
        double update = msSince(start) + touchesMs_;
        touchesMs_ = 0;
        if (!canvas_) return update;
        start = std::chrono::steady_clock::now();
        canvas_->draw(rt_.stage);
        return msSince(start);
    }

private:
    static double msSince(std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    }
    platform::Runtime& rt_;
    std::unique_ptr<platform::SoftwareCanvas> canvas_;
    double touchesMs_ = 0;
};

class ShiftFailed : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A child's finger: finds what to touch by name and taps or drags it, a frame
// between moves, and records every frame under the screen it showed.
class Finger {
public:
    Finger(platform::Runtime& rt, game::Game& game, Player& player) : rt_(rt), game_(game), player_(player) {}

    void wait(double ms) {
        for (double t = 0; t + 1e-9 < ms; t += platform::kFrameMs) frame();
    }
    void frame() {
        double ms = player_.frame();
        std::string screen = rt_.composer.currentName();
        if (!shown("shop_menu").empty()) screen += "+coin_shop";
        ScreenFigures& f = screens_[screen];
        // The frame that first shows a screen (or the coin shop opened or
        // closed over it) is its entry.
        bool entry = screen != lastScreen_;
        lastScreen_ = screen;
        if (entry) {
            ++f.entries;
            f.entryWorst = std::max(f.entryWorst, ms);
        } else {
            f.steady.push_back(ms);
        }
        f.peakResident = std::max(f.peakResident, residentMiB());
    }

    // Every shown object with that name (or, with prefix, whose name starts
    // so), topmost last; with hidden too, the hidden ones as well.
    std::vector<ObjectPtr> shown(const std::string& name, bool prefix = false, bool hiddenToo = false) {
        std::vector<ObjectPtr> out;
        auto look = [&](const ObjectPtr& o) {
            bool fits = prefix ? o->name.rfind(name, 0) == 0 : o->name == name;
            if (fits && !o->isRemoved() && (hiddenToo || o->isShown())) out.push_back(o);
        };
        platform::forEachObject(rt_.stage.root(), look);
        platform::forEachObject(rt_.stage.overlay(), look);
        return out;
    }
    ObjectPtr one(const std::string& name) {
        auto all = shown(name);
        if (all.empty()) throw ShiftFailed("nothing named " + name + " is shown on " + rt_.composer.currentName());
        return all.back();
    }
    static Point middleOf(const ObjectPtr& o) {
        auto box = o->contentBounds();
        if (!box) throw ShiftFailed(o->name + " has no size");
        return {box->centerX(), box->centerY()};
    }
    static bool withinReach(const ObjectPtr& o) {
        auto box = o->contentBounds();
        return box && box->xMin >= 0 && box->xMax <= platform::kCanvasWidth && box->yMin >= 0 &&
               box->yMax <= platform::kCanvasHeight;
    }

    void tap(const ObjectPtr& o) {
        Point p = middleOf(o);
        player_.touch(Phase::Began, p);
        player_.touch(Phase::Ended, p);
        frame();
    }
    void tap(const std::string& name) { tap(one(name)); }
    void drag(Point from, Point to) {
        int steps = std::max(1, int(std::ceil(std::hypot(to.x - from.x, to.y - from.y) / 30)));
        player_.touch(Phase::Began, from);
        for (int i = 1; i <= steps; ++i) {
            frame();
            player_.touch(Phase::Moved, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        }
        player_.touch(Phase::Ended, to);
    }
    void reach(const std::string& screen, double ms = 5000) {
        for (double t = 0; t < ms && rt_.composer.currentName() != screen; t += platform::kFrameMs) frame();
        if (rt_.composer.currentName() != screen)
            throw ShiftFailed("the shift did not reach " + screen + " (on " + rt_.composer.currentName() + ")");
    }
    // Waits a second for the interstitials, and closes them.
    void settle() {
        wait(1000);
        for (int i = 0; i < 4 && !shown("ad_close").empty(); ++i) tap("ad_close");
    }

    const std::map<std::string, ScreenFigures>& screens() const { return screens_; }

private:
    platform::Runtime& rt_;
    game::Game& game_;
    Player& player_;
    std::map<std::string, ScreenFigures> screens_;
    std::string lastScreen_;
};

void openTheCoinShop(Finger& f) {
    f.tap("coins");
    f.wait(2000);
    f.tap("shop_title");  // any tap but the video's closes it
    f.wait(500);
}

void clearDamagedGoods(Finger& f) {
    for (int shelf = 0; shelf < 2; ++shelf) {
        for (auto& item : f.shown("damaged_", true)) {
            if (!Finger::withinReach(item)) continue;
            f.drag(Finger::middleOf(item), Finger::middleOf(f.one("trashcan")));
            f.wait(700);
        }
        f.wait(1000);
    }
}

void restock(Finger& f, const std::string& gameType) {
    const std::string fresh = "fresh_";
    for (int shelf = 0; shelf < 2; ++shelf) {
        for (auto& product : f.shown(fresh + gameType, true)) {
            // The empty slot of its name, which shows nothing yet.
            auto slots = f.shown(product->name.substr(fresh.size()), false, true);
            if (slots.empty() || !Finger::withinReach(slots.back())) continue;
            f.drag(Finger::middleOf(product), Finger::middleOf(slots.back()));
            f.wait(200);
        }
        f.wait(1000);
    }
}

void shop(Finger& f) {
    std::vector<std::string> list;
    for (auto& icon : f.shown("list_", true)) list.push_back(icon->name.substr(5));
    if (list.size() != 8) throw ShiftFailed("the shopping list has " + std::to_string(list.size()) + " items");
    for (size_t i = 0; i < list.size(); ++i) {
        ObjectPtr spawner;
        for (auto& o : f.shown(list[i]))
            if (o->type == "rect_spawner") spawner = o;
        if (!spawner) throw ShiftFailed("no shelf for " + list[i]);
        Point cart = Finger::middleOf(f.one("cart"));
        f.drag(Finger::middleOf(spawner), {cart.x, cart.y + 40});
        f.wait(400);
        if (i == 3) f.wait(1700);  // the walk to the second shelf
    }
}

void weighEveryBag(Finger& f) {
    for (int i = 0; i < 8; ++i) {
        f.wait(3100);
        ObjectPtr bag = f.one("bag")->parent()->shared_from_this();
        std::string product = bag->name;
        f.drag(Finger::middleOf(bag), Finger::middleOf(f.one("scale")));
        f.wait(400);
        ObjectPtr right;
        for (auto& button : f.shown("scale_button_", true)) {
            auto group = std::static_pointer_cast<platform::Group>(button);
            if (group->children().size() > 1 && group->children()[1]->name == product) right = group->children()[0];
        }
        if (!right) throw ShiftFailed("no scale button shows " + product);
        f.tap(right);
        f.wait(100);
        f.drag(Finger::middleOf(f.one("printed_label")), Finger::middleOf(bag));
        f.wait(1500);
    }
}

void ringUp(Finger& f) {
    for (int i = 0; i < 8; ++i) {
        f.wait(3100);
        f.drag(Finger::middleOf(f.one("bagged_item")), Finger::middleOf(f.one("scanner")));
        f.wait(900);
        f.tap(std::to_string(i % 10));
        f.tap("cart");
        f.wait(600);
        f.drag(Finger::middleOf(f.one("bagged_item")), Finger::middleOf(f.one("bag_front")));
        f.wait(900);
    }
    f.tap("total");
}

void swipeTheCard(Finger& f, platform::Runtime& rt) {
    f.wait(800);
    Point card = Finger::middleOf(f.one("cc"));
    f.drag(card, {card.x, card.y + 60});
    for (int i = 0; i < 300 && !rt.alerts.current(); ++i) f.frame();
    if (!rt.alerts.current()) throw ShiftFailed("no award after the card");
}

void answerTheAward(Finger& f) {
    for (auto& button : f.shown("alert_button"))
        if (button->fields.text("label") == "Okay") return f.tap(button);
    throw ShiftFailed("no Okay on the award");
}

void playTheShift(Finger& f, platform::Runtime& rt) {
    f.settle();
    f.tap("button_play");
    f.reach("scene_modes");
    f.settle();
    openTheCoinShop(f);
    f.tap("supermarket");
    f.reach("scene_supermarket_modes");
    f.settle();
    f.tap("level1");  // fruits: damaged goods, the scale
    f.reach("scene_restock");
    f.wait(500);
    clearDamagedGoods(f);
    restock(f, "fruits");
    f.reach("scene_shopping");
    f.wait(3000);  // the customer pushes the cart in
    shop(f);
    f.reach("scene_weight", 1000);
    weighEveryBag(f);
    f.reach("scene_register", 1000);
    ringUp(f);
    f.reach("scene_payment", 1000);
    swipeTheCard(f, rt);
    answerTheAward(f);
    f.reach("scene_menu", 1000);
    f.settle();
    f.wait(3000);
}

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t at = size_t(std::ceil(q * double(v.size()))) - (q > 0 ? 1 : 0);
    return v[std::min(at, v.size() - 1)];
}

int run(Mode mode, const fs::path& resources, const fs::path& documents) {
    platform::RuntimeServices s;
    s.graphics = std::make_unique<platform::SdlGraphics>(resources, mode == Mode::Window);
    if (mode == Mode::Window)
        s.audio = std::make_unique<platform::MixerAudio>();
    else
        s.audio = std::make_unique<platform::VirtualAudio>();
    s.ads = std::make_unique<platform::SimulatedAds>();
    s.urls = std::make_unique<platform::UrlOpener>();
    platform::Runtime rt(resources, documents, 1, std::move(s));
    game::Game game(rt);
    game.start();
    rt.frame(0);

    std::unique_ptr<Player> player;
    try {
        if (mode == Mode::Window)
            player = std::make_unique<WindowPlayer>(rt);
        else
            player = std::make_unique<HeadlessPlayer>(rt, mode == Mode::Offscreen);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "shift_replay: %s\n", e.what());
        return 2;
    }
    Finger finger(rt, game, *player);
    try {
        playTheShift(finger, rt);
    } catch (const ShiftFailed& e) {
        std::fprintf(stderr, "shift_replay: the shift went wrong: %s\n", e.what());
        return 1;
    }
    for (const auto& [name, f] : finger.screens()) {
        std::printf("screen %s entries %d entry_worst %.2f frames %zu median %.2f p99 %.2f worst %.2f peak_rss %.1f\n",
                    name.c_str(), f.entries, f.entryWorst, f.steady.size(), percentile(f.steady, 0.5),
                    percentile(f.steady, 0.99), percentile(f.steady, 1.0), f.peakResident);
    }
    std::printf("shift peak_rss %.1f\n", peakResidentMiB());
    std::printf("shift ok\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Mode mode = Mode::Window;
    fs::path resources = PLAYSHOP_RESOURCES_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--window") mode = Mode::Window;
        else if (a == "--offscreen") mode = Mode::Offscreen;
        else if (a == "--headless") mode = Mode::Headless;
        else if (a == "--resources" && i + 1 < argc) resources = argv[++i];
        else {
            std::fprintf(stderr, "usage: bench_shift_replay [--window|--offscreen|--headless] [--resources DIR]\n");
            return 2;
        }
    }
    fs::path documents = fs::temp_directory_path() / ("playshop-shift-" + std::to_string(getpid()));
    fs::create_directories(documents);
    int status = run(mode, resources, documents);
    std::error_code ec;
    fs::remove_all(documents, ec);
    return status;
}
