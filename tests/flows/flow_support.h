// A child's finger for the flow tests: it finds what to touch on the stage
// by name, by picture or by where it is drawn, taps it, and drags it with
// a frame between moves. With PLAYSHOP_FLOW_SHOTS=<folder> set, every
// screen the flow reaches is also kept as a picture there.
#pragma once

#include "screens/menu_screens.h"
#include "screens/shop_floor_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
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

// Every item rung up at the register in turn: it rides in on the belt, is
// scanned, its price keyed in and confirmed, it goes into the bag; then the
// total key.
inline void ringUp(TestGame& g, int items) {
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
    tap(g, "total");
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

}  // namespace flows
