// Helpers for the menu screen tests: a headless game with real picture
// sizes, finding objects by name on the stage, tapping them where a child
// would, a save set up beforehand, and stand-in screens that record what
// they were entered with.
#pragma once

#include "parentGate.h"
#include "support/test_game.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace menu_screens {

using testing_support::TestGame;
using testing_support::TestGameOptions;

inline TestGameOptions realSizes(bool simulator = false) {
    TestGameOptions o;
    o.realGraphics = true;
    o.simulator = simulator;
    return o;
}

// Every object on the stage (screen and overlay) with that name, topmost last.
inline std::vector<platform::ObjectPtr> named(TestGame& g, const std::string& name) {
    std::vector<platform::ObjectPtr> out;
    auto collect = [&](const platform::ObjectPtr& o) {
        if (o->name == name && !o->isRemoved()) out.push_back(o);
    };
    platform::forEachObject(g.rt.stage.root(), collect);
    platform::forEachObject(g.rt.stage.overlay(), collect);
    return out;
}

// The one shown object with that name; fails the test when there is none.
inline platform::ObjectPtr shown(TestGame& g, const std::string& name) {
    for (auto& o : named(g, name))
        if (o->isShown()) return o;
    ADD_FAILURE() << "nothing named " << name << " is shown";
    return nullptr;
}

inline bool isShown(TestGame& g, const std::string& name) {
    for (auto& o : named(g, name))
        if (o->isShown()) return true;
    return false;
}

// A tap in the middle of the object as drawn.
inline void tapOn(TestGame& g, const platform::ObjectPtr& object) {
    ASSERT_TRUE(object);
    auto box = object->contentBounds();
    ASSERT_TRUE(box) << object->name << " has no size";
    g.tap(box->centerX(), box->centerY());
}

inline void tapOn(TestGame& g, const std::string& name) { tapOn(g, shown(g, name)); }

// Closes the advertising cards the simulated network puts up (interstitials
// at launch and on entering a select screen).
inline void closeAds(TestGame& g) {
    for (int i = 0; i < 4 && isShown(g, "ad_close"); ++i) tapOn(g, "ad_close");
}

// Lets the screen settle: pending interstitials come and are closed.
inline void settle(TestGame& g) {
    g.wait(1000);
    closeAds(g);
}

inline game::Json save(TestGame& g) { return g.game.fileParsing.getUserData(); }

inline void setSave(TestGame& g, long long credits, std::map<std::string, bool> locks = {}) {
    game::Json record = g.game.fileParsing.getUserData();
    record["credits"] = credits;
    for (auto& [mode, locked] : locks) record[mode] = locked;
    g.game.fileParsing.saveShopData(record);
}

// The text of the screen's coin counter, or of the coin shop's balance.
inline std::string textOf(TestGame& g, const std::string& name) {
    auto o = shown(g, name);
    auto* text = dynamic_cast<platform::Text*>(o.get());
    return text ? text->text : "";
}

// The key of the grown-ups' gate that shows the digit.
inline platform::ObjectPtr gateKey(TestGame& g, int digit) {
    for (auto& key : named(g, "parent_gate_key"))
        if (key->isShown() && key->fields.number("digit", 0) == digit) return key;
    ADD_FAILURE() << "the gate shows no key " << digit;
    return nullptr;
}

// Answers the open gate as a grown-up would: its numbers, in order.
inline void solveGate(TestGame& g) {
    auto digits = game::parentGate::asked(g.game);
    ASSERT_EQ(digits.size(), size_t(game::parentGate::kDigitsAsked)) << "the gate is not open";
    for (int digit : digits) tapOn(g, gateKey(g, digit));
    EXPECT_FALSE(game::parentGate::isOpen(g.game));
}

// A key of the open gate that is not the next one it asks for.
inline int wrongDigit(TestGame& g, size_t next = 0) {
    auto digits = game::parentGate::asked(g.game);
    return digits.at(next) % 9 + 1;
}

// A screen standing in for one the menus lead to: it records every entry
// and the parameters it was given.
struct Visits {
    std::vector<platform::Fields> params;
};

class RecordingScreen : public platform::Scene {
public:
    explicit RecordingScreen(std::shared_ptr<Visits> visits) : visits_(std::move(visits)) {}
    void create(const platform::Fields& params) override { visits_->params.push_back(params); }

private:
    std::shared_ptr<Visits> visits_;
};

// Replaces the screen of that name (after start) with a recording one.
inline std::shared_ptr<Visits> record(TestGame& g, const std::string& scene) {
    auto visits = std::make_shared<Visits>();
    g.rt.composer.registerScene(scene, [visits] { return std::make_unique<RecordingScreen>(visits); });
    return visits;
}

// Counts every raise of a bus event while it lives.
class EventCounter {
public:
    EventCounter(platform::EventBus& bus, std::string name) : bus_(bus), name_(std::move(name)) {
        listener_ = platform::makeListener([this](const platform::Event&) { ++count; });
        bus_.add(name_, listener_);
    }
    ~EventCounter() { bus_.remove(name_, listener_); }
    int count = 0;

private:
    platform::EventBus& bus_;
    std::string name_;
    platform::Listener listener_;
};

}  // namespace menu_screens
