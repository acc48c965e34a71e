// A child's finger for the flow tests: it finds what to touch on the stage
// by name, by picture or by where it is drawn, taps it, and drags it with
// a frame between moves. With PLAYSHOP_FLOW_SHOTS=<folder> set, every
// screen the flow reaches is also kept as a picture there.
#pragma once

#include "scenes/gameScreen.h"
#include "screens/menu_screens.h"
#include "screens/shop_floor_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace flows {

using namespace menu_screens;
using platform::ObjectPtr;
using platform::Point;

constexpr double kCanvasW = 1136, kCanvasH = 768;

// The first shown object for which `wanted` holds, topmost drawn last.
inline ObjectPtr find(TestGame& g, const std::function<bool(const platform::DisplayObject&)>& wanted) {
    ObjectPtr found;
    auto look = [&](const ObjectPtr& o) {
        if (!o->isRemoved() && o->isShown() && wanted(*o)) found = o;
    };
    platform::forEachObject(g.rt.stage.root(), look);
    platform::forEachObject(g.rt.stage.overlay(), look);
    return found;
}

// Every shown object whose name starts with `prefix`, in drawing order.
inline std::vector<ObjectPtr> startingWith(TestGame& g, const std::string& prefix) {
    std::vector<ObjectPtr> out;
    platform::forEachObject(g.rt.stage.root(), [&](const ObjectPtr& o) {
        if (!o->isRemoved() && o->isShown() && o->name.rfind(prefix, 0) == 0) out.push_back(o);
    });
    return out;
}

inline Point middleOf(const ObjectPtr& o) {
    auto box = o ? o->contentBounds() : std::nullopt;
    if (!box) {
        ADD_FAILURE() << (o ? o->name + " has no size" : std::string("nothing to touch"));
        return {-1, -1};
    }
    return {box->centerX(), box->centerY()};
}

// Whether the object is drawn wholly on the canvas, where a finger reaches it.
inline bool withinReach(const ObjectPtr& o) {
    auto box = o ? o->contentBounds() : std::nullopt;
    return box && box->xMin >= 0 && box->xMax <= kCanvasW && box->yMin >= 0 && box->yMax <= kCanvasH;
}

// A finger put down at `from` and slid to `to` in steps of at most 30
// units, one frame apart, lifted there unless told.
inline void drag(TestGame& g, Point from, Point to, bool lift = true) {
    int steps = std::max(1, int(std::ceil(std::hypot(to.x - from.x, to.y - from.y) / 30)));
    g.rt.touch(platform::Phase::Began, from.x, from.y);
    for (int i = 1; i <= steps; ++i) {
        g.wait(platform::kFrameMs);
        g.rt.touch(platform::Phase::Moved, from.x + (to.x - from.x) * i / steps,
                   from.y + (to.y - from.y) * i / steps);
    }
    if (lift) g.rt.touch(platform::Phase::Ended, to.x, to.y);
}

inline void drag(TestGame& g, const ObjectPtr& object, Point to) { drag(g, middleOf(object), to); }
inline void drag(TestGame& g, const ObjectPtr& object, const ObjectPtr& onto) {
    drag(g, middleOf(object), middleOf(onto));
}

// Taps the shown object of that name, then lets a frame pass.
inline void tap(TestGame& g, const std::string& name) {
    tapOn(g, name);
    g.wait(platform::kFrameMs);
}

// The alert showing now, by its title ("" when none).
inline std::string alertTitle(TestGame& g) {
    auto* alert = g.rt.alerts.current();
    return alert ? alert->title : "";
}

// Taps the alert's button with that label, as drawn on the overlay.
inline void answerAlert(TestGame& g, const std::string& label) {
    auto button = find(g, [&](const platform::DisplayObject& o) {
        return o.name == "alert_button" && o.fields.text("label") == label;
    });
    ASSERT_TRUE(button) << "no alert button " << label;
    tapOn(g, button);
    g.wait(platform::kFrameMs);
}

inline long long credits(TestGame& g) { return save(g)["credits"].get<long long>(); }

// Waits up to `ms` in frames until the named screen shows.
inline bool reaches(TestGame& g, const std::string& scene, double ms = 5000) {
    for (double t = 0; t < ms && g.scene() != scene; t += platform::kFrameMs) g.wait(platform::kFrameMs);
    return g.scene() == scene;
}

// --- what a child does on the screens that several shops share ---------------

// Clears every damaged item within reach into the trash can, the second
// shelf's once the shelves have panned to it.
inline void clearDamagedGoods(TestGame& g) {
    for (int shelf = 0; shelf < 2; ++shelf) {
        for (auto& item : startingWith(g, "damaged_")) {
            if (!withinReach(item)) continue;
            drag(g, item, shown(g, "trashcan"));
            g.wait(700);
        }
        g.wait(1000);  // the pan
    }
}

// Puts each product on the bar back into the empty slot of its own name.
inline void restock(TestGame& g, const std::string& gameType) {
    const std::string fresh = "fresh_";
    for (int shelf = 0; shelf < 2; ++shelf) {
        for (auto& product : startingWith(g, fresh + gameType)) {
            auto slot = named(g, product->name.substr(fresh.size()));
            ASSERT_FALSE(slot.empty()) << product->name;
            if (!withinReach(slot.back())) continue;
            drag(g, product, middleOf(slot.back()));
            g.wait(200);
        }
        g.wait(1000);  // the pan
    }
}

// The names of the products on the shelves within reach, left to right as laid out.
inline std::vector<std::string> productsWithinReach(TestGame& g) {
    std::vector<std::string> out;
    platform::forEachObject(g.rt.stage.root(), [&](const ObjectPtr& o) {
        if (o->type == "rect_spawner" && !o->isRemoved() && withinReach(o)) out.push_back(o->name);
    });
    return out;
}

// A product dragged off its shelf into the cart, and time for it to land.
inline void intoTheCart(TestGame& g, const std::string& product) {
    auto spawner = shop_floor::spawner(g, product);
    ASSERT_TRUE(withinReach(spawner)) << product;
    auto cart = middleOf(shown(g, "cart"));
    drag(g, spawner, Point{cart.x, cart.y + 40});  // into the cart's open top
    g.wait(400);
}

// --- the supermarket's own screens ---------------------------------------------

// The products on the customer's list, read off the bar's icons.
inline std::vector<std::string> shoppingList(TestGame& g) {
    std::vector<std::string> products;
    for (auto& icon : startingWith(g, "list_")) products.push_back(icon->name.substr(5));
    return products;
}

// Drags each listed product from its shelf into the cart; the customer takes
// the cart to the second shelf after the fourth.
inline void shop(TestGame& g, const std::vector<std::string>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i]);
        intoTheCart(g, list[i]);
        if (i == 3) g.wait(1700);  // the walk to the second shelf
    }
}

// The bag at rest on the belt: the group that holds the bag picture.
inline platform::ObjectPtr bagOnBelt(TestGame& g) {
    auto wrapper = shown(g, "bag");
    return wrapper ? wrapper->parent()->shared_from_this() : nullptr;
}

inline void weighEveryBag(TestGame& g, int bags) {
    for (int i = 0; i < bags; ++i) {
        SCOPED_TRACE(i);
        g.wait(3100);  // the bag rides in
        auto bag = bagOnBelt(g);
        ASSERT_TRUE(bag);
        std::string product = bag->name;
        drag(g, bag, shown(g, "scale"));
        g.wait(400);
        // The scale button with the bag's own product on it.
        platform::ObjectPtr right;
        for (auto& button : startingWith(g, "scale_button_")) {
            auto group = std::static_pointer_cast<platform::Group>(button);
            if (group->children().at(1)->name == product) right = group->children().at(0);
        }
        ASSERT_TRUE(right) << "no scale button shows " << product;
        tapOn(g, right);
        g.wait(100);
        drag(g, shown(g, "printed_label"), middleOf(bag));
        g.wait(1500);
    }
}

// Every item rung up at the register in turn: it rides in on the belt, is
// scanned, its price keyed in and confirmed, it goes into the bag; then the
// total key (unless told).
inline void ringUp(TestGame& g, int items, bool thenTheTotal = true) {
    for (int i = 0; i < items; ++i) {
        SCOPED_TRACE("item " + std::to_string(i + 1));
        g.wait(3100);
        drag(g, shown(g, "bagged_item"), shown(g, "scanner"));
        g.wait(900);
        tap(g, std::to_string(i % 10));
        tap(g, "cart");
        g.wait(600);
        drag(g, shown(g, "bagged_item"), shown(g, "bag_front"));
        g.wait(900);
    }
    if (thenTheTotal) tap(g, "total");
}

// Swipes the card down the terminal once it has slid in, then waits for
// the award.
inline void swipeTheCard(TestGame& g) {
    g.wait(800);
    auto card = middleOf(shown(g, "cc"));
    drag(g, card, Point{card.x, card.y + 60});
    for (int i = 0; i < 300 && !g.rt.alerts.current(); ++i) g.wait(platform::kFrameMs);
}

// Opens a locked mode on the mode select with coins the save already holds.
inline void unlockWithCoins(TestGame& g, const std::string& mode) {
    tap(g, mode);
    tap(g, "unlock_" + mode);
    EXPECT_EQ(alertTitle(g), "Unlocked");
    answerAlert(g, "Okay");
}

// Keeps a picture of the canvas as `<test>_<nn>_<what>.png` when the
// environment asks for them; does nothing otherwise.
class Snapshots {
public:
    explicit Snapshots(TestGame& g) : g_(g) {
        if (const char* folder = std::getenv("PLAYSHOP_FLOW_SHOTS")) folder_ = folder;
    }
    void operator()(const std::string& what) {
        if (folder_.empty()) return;
        std::filesystem::create_directories(folder_);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        char number[16];
        std::snprintf(number, sizeof number, "%02d", ++taken_);
        std::string flow = test ? std::string(test->test_suite_name()) + "." + test->name() : "flow";
        std::replace(flow.begin(), flow.end(), '/', '_');
        auto file = folder_ / (flow + "_" + number + "_" + what + ".png");
        EXPECT_TRUE(g_.rt.graphics().screenshot(g_.rt.stage, file)) << file;
    }

private:
    TestGame& g_;
    std::filesystem::path folder_;
    int taken_ = 0;
};

// Looks at every frame of a flow for where the idle hint's hand would stand
// were the child to stop right then, and at the hand itself when it shows:
// it must be whole on the canvas, over at most a fifth of what it points at
// and a third of any neighbour. Keeps what it pointed at on each screen.
class IdleHandSweep {
public:
    explicit IdleHandSweep(TestGame& g) : g_(g) {
        g_.afterEachFrame = [this] { look(); };
    }
    ~IdleHandSweep() { g_.afterEachFrame = nullptr; }
    IdleHandSweep(const IdleHandSweep&) = delete;
    IdleHandSweep& operator=(const IdleHandSweep&) = delete;

    // Screen name to the names of the objects the hand would point at there.
    const std::map<std::string, std::set<std::string>>& pointedAt() const { return pointedAt_; }
    int framesLookedAt() const { return frames_; }

private:
    static bool onCanvas(const platform::Bounds& b) {
        const double e = 1e-6;
        return b.xMin >= -e && b.yMin >= -e && b.xMax <= kCanvasW + e && b.yMax <= kCanvasH + e;
    }
    void look() {
        auto* screen = dynamic_cast<game::GameScreen*>(g_.rt.composer.current());
        if (!screen || !screen->idleHint()) return;
        ++frames_;
        const std::string scene = g_.scene();
        if (auto probe = screen->idleHint()->probe()) {
            const auto& target = probe->target.object->name;
            pointedAt_[scene].insert(target);
            const auto& p = probe->placement;
            if ((p.targetCovered > game::kMostOfTargetCovered + 1e-9 ||
                 p.neighbourCovered > game::kMostOfNeighbourCovered + 1e-9) &&
                reported_.insert("cover " + scene + target).second)
                ADD_FAILURE() << "on " << scene << " the hand for " << target << " would hide " << p.targetCovered
                              << " of it and " << p.neighbourCovered << " of a neighbour";
            const auto& r = probe->placement.reach;
            if (!onCanvas(r) && reported_.insert(scene + target).second)
                ADD_FAILURE() << "on " << scene << " the hand for " << target << " would reach " << r.xMin << ","
                              << r.yMin << " to " << r.xMax << "," << r.yMax << ", off the canvas";
        }
        if (auto& hand = screen->idleHint()->hand()) {
            auto box = hand->contentBounds();
            if ((!box || !onCanvas(*box)) && reported_.insert(scene + " shown").second)
                ADD_FAILURE() << "on " << scene << " the idle hand shows off the canvas";
        }
    }

    TestGame& g_;
    int frames_ = 0;
    std::map<std::string, std::set<std::string>> pointedAt_;
    std::set<std::string> reported_;
};

// Every alert that opens during a flow has a spoken line in the voice index
// (that the line is played is tested alert by alert).
class SpokenAlerts {
public:
    explicit SpokenAlerts(TestGame& g) : g_(g) {
        listener_ = platform::makeListener([this](const platform::Event& e) {
            std::string message = e.fields.text("message");
            ++alerts_;
            EXPECT_TRUE(g_.game.soundManager.hasVoice(message)) << "no spoken line for \"" << message << "\"";
        });
        g_.rt.bus.add("alertShown", listener_);
    }
    ~SpokenAlerts() { g_.rt.bus.remove("alertShown", listener_); }
    SpokenAlerts(const SpokenAlerts&) = delete;
    SpokenAlerts& operator=(const SpokenAlerts&) = delete;
    int alerts() const { return alerts_; }

private:
    TestGame& g_;
    platform::Listener listener_;
    int alerts_ = 0;
};

// Every one of the screens had something for the idle hand to point at.
inline void expectPointedOn(const IdleHandSweep& sweep, const std::vector<std::string>& scenes) {
    for (const auto& scene : scenes)
        EXPECT_TRUE(sweep.pointedAt().count(scene)) << "the idle hand never had anything to show on " << scene;
}

}  // namespace flows
