// A child's finger for the flow tests: it finds what to touch on the stage
// by name, by picture or by where it is drawn, taps it, and drags it with
// a frame between moves. With PLAYSHOP_FLOW_SHOTS=<folder> set, every
// screen the flow reaches is also kept as a picture there.
#pragma once

#include "screens/menu_screens.h"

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
        char number[8];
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
