// The gas station, played through with touches and time on the real layout:
// the card into the slot, the PIN, the fuel grade, the nozzle to the car and
// back, the receipt, the coins and the way out.
#include "menu_screens.h"

#include "utility/pulse.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

namespace {

using namespace menu_screens;

// Layout size from which the expected places are worked out, so that fractions can be written as
// in 0.6 * kH. The keypad centre comes to (568, 460.8).
constexpr double kW = 1136, kH = 768;
constexpr double kKeypadX = 0.5 * kW, kKeypadY = 0.6 * kH;
// In units this is (681.6, 384), and the nozzle's place on the pump below is (568, 576).
const platform::Point kCardRest{0.6 * kW, 0.5 * kH};
const platform::Point kNozzleOnPump{0.5 * kW, 0.75 * kH};
const platform::Point kNozzleAtCar{965, 840};

// Every raise of the named bus events, in order, with their fields.
class Heard {
public:
    // The listeners hold a pointer to this object, so it must stay where it was built and must not
    // be copied or moved. The bus has to outlive it.
    Heard(platform::EventBus& bus, std::vector<std::string> names) : bus_(bus) {
        for (auto& name : names) {
            auto listener = platform::makeListener([this](const platform::Event& e) { events.push_back(e); });
            bus_.add(name, listener);
            listeners_.emplace_back(name, listener);
        }
    }
    ~Heard() {
        // Unhooks each listener by the name it was added under, so the bus does not call into a
        // destroyed object.
        for (auto& [name, listener] : listeners_) bus_.remove(name, listener);
    }
    int count(const std::string& name) const {
        // Each comparison adds 0 or 1. Only names given to the constructor can be counted, and
        // another name gives 0.
        int n = 0;
        for (auto& e : events) n += e.name == name;
        return n;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.name);
        return out;
    }
    // Forgets what was heard but goes on listening, so a test can count from a chosen moment.
    void clear() { events.clear(); }
    std::vector<platform::Event> events;

private:
    platform::EventBus& bus_;
    std::vector<std::pair<std::string, platform::Listener>> listeners_;
};

// The order here has no meaning; names() reports events in the order they were raised.
const std::vector<std::string> kGasEvents = {"gas_music",      "card_insert_sound", "atm_beep",
                                             "beep_sound",     "gas_pump_sound",    "stop_sound",
                                             "receipt_sound",  "button_sound",      "showInterstitial"};

void expectAt(const platform::ObjectPtr& o, platform::Point p, const char* what) {
    // A missing object ends only this helper, not the calling test, so callers that go on to use
    // the object check it themselves.
    ASSERT_TRUE(o) << what;
    EXPECT_NEAR(o->x, p.x, 0.01) << what;
    EXPECT_NEAR(o->y, p.y, 0.01) << what;
}

// Gives the words of the first shown text of that name. An empty answer can mean no such object, a
// hidden one or a text with no words, so tests that care also count the objects.
std::string textShown(TestGame& g, const std::string& name) {
    for (auto& o : named(g, name))
        if (o->isShown())
            if (auto* t = dynamic_cast<platform::Text*>(o.get())) return t->text;
    return "";
}

// Texts the player can see on the screen, by their words.
platform::Text* visibleText(TestGame& g, const std::string& words) {
    platform::Text* found = nullptr;
    // Goes through the whole stage and keeps the last match, or null if there is none. The stage
    // owns the text, so the pointer is good only while the text is on it.
    platform::forEachObject(g.rt.stage.root(), [&](const platform::ObjectPtr& o) {
        auto* t = dynamic_cast<platform::Text*>(o.get());
        if (t && o->isShown() && t->text == words) found = t;
    });
    return found;
}

class GasVisit {
public:
    // Ends at the first moment of the visit, with the card still off screen and no time passed.
    explicit GasVisit(long long credits = 0) : g(realSizes()) {
        g.start();
        settle(g);
        setSave(g, credits);
        // Listening starts after the menu has settled but before the scene change, so menu sounds
        // stay out and the music raised on arrival is caught.
        heard.emplace(g.rt.bus, kGasEvents);
        g.game.changeScene("scene_gas");
    }

    // Sends one move per frame, so the game gets time to act between touches. With lift false the
    // finger stays down, and the test must send the Ended touch or leave in that state.
    void drag(platform::Point from, const std::vector<platform::Point>& path, bool lift = true) {
        g.rt.touch(platform::Phase::Began, from.x, from.y);
        for (auto& p : path) {
            g.wait(platform::kFrameMs);
            g.rt.touch(platform::Phase::Moved, p.x, p.y);
        }
        if (lift) {
            // An empty path lifts where it began, which makes the drag a tap.
            auto end = path.empty() ? from : path.back();
            g.rt.touch(platform::Phase::Ended, end.x, end.y);
        }
    }
    // A straight drag in steps of at most 30 units.
    void dragTo(platform::Point from, platform::Point to, bool lift = true) {
        // From the card's rest to x 400 is 281.6 units, which gives 10 steps of 28.16. Equal
        // points give no steps, so the finger goes down and up in place.
        double steps = std::ceil(std::hypot(to.x - from.x, to.y - from.y) / 30);
        std::vector<platform::Point> path;
        for (int i = 1; i <= int(steps); ++i)
            path.push_back({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        drag(from, path, lift);
    }

    // Offsets are measured from the keypad centre at full size: "5" is tapped at (408, 400.8). A
    // key not in the table throws.
    void tapKey(const std::string& key) {
        static const std::map<std::string, platform::Point> offsets = {
            {"1", {-310, -185}}, {"2", {-160, -185}}, {"3", {-10, -185}}, {"4", {-310, -60}},
            {"5", {-160, -60}},  {"6", {-10, -60}},   {"7", {-310, 65}},  {"8", {-160, 65}},
            {"9", {-10, 65}},    {"0", {-160, 200}},  {"enter", {260, 200}}};
        auto d = offsets.at(key);
        g.tap(kKeypadX + d.x, kKeypadY + d.y);
    }
    void keyIn(const std::string& digits) {
        for (char c : digits) tapKey(std::string(1, c));
    }

    // Each step of the visit, from the one before.
    void toKeypad() {
        // The card takes 400 ms to come in and cannot be grabbed at its rest place before that.
        g.wait(450);
        // The ninth step reaches 428.2 and the tenth 400, so the card passes the line at 420 on
        // the last move and the waits that follow count from there.
        dragTo(kCardRest, {400, kCardRest.y});
        // Four card frames of 100 ms have passed and the keypad has just begun to grow. The keys
        // already answer at their full-size places, so callers type at once.
        g.wait(450);
    }
    void toGrades() {
        toKeypad();
        keyIn("1234");
        tapKey("enter");
        // Covers the 400 ms in which the keypad shrinks away. The grades come after it.
        g.wait(450);
    }
    void toNozzle(int grade = 1) {
        toGrades();
        // The three grade buttons sit at about x 136, 250 and 364. A number other than 1 or 2 taps
        // the third.
        g.tap(grade == 1 ? 0.12 * kW : grade == 2 ? 0.22 * kW : 0.32 * kW, 158);
    }
    void toFuelling() {
        toNozzle();
        // Grabs the nozzle on its upper part and carries it to (900, 500), which is inside the car
        // target of x above 850 and y above 470.
        drag({568, 350}, {{700, 420}, {900, 500}});
        // The nozzle takes 300 ms to settle at the car, and the added frame lets the step that
        // follows run. The pump has then just started.
        g.wait(300 + kFrame);
    }
    void toReturn() {
        toFuelling();
        // Fuelling lasts five seconds. After that the pump is off and the nozzle can be taken
        // back.
        g.wait(5000);
    }
    void toReceipt() {
        toReturn();
        // The grab point lies on the nozzle at the car, and x 600 is well past the return line
        // between 678 and 677.
        drag({965, 650}, {{800, 500}, {600, 300}});
        g.wait(300 + kFrame);
    }

    platform::ObjectPtr card() { return one("card"); }
    platform::ObjectPtr nozzle() { return one("nozzle"); }
    // Finds an object whether shown or hidden. A null therefore means it was removed, while hiding
    // is checked with isShown.
    platform::ObjectPtr one(const std::string& name) {
        auto all = named(g, name);
        return all.empty() ? nullptr : all.front();
    }
    // Read from the save and not from a number on the screen, so it proves the coins were stored.
    long long credits() { return save(g)["credits"].get<long long>(); }
    // Whether a channel still plays the pump, from what the game asked of the audio.
    bool pumpRunning() {
        // The channel is remembered between calls, so a start seen in an earlier call still
        // counts. If the pump starts on channel 3, a volume change on 3 keeps it, while another
        // kind of record there, or another sound played on it, clears it.
        for (auto& r : g.rt.audio().takeRecords()) {
            if (r.kind == platform::AudioRecord::Kind::Play && r.path.find("gas_pump.mp3") != std::string::npos)
                pumpChannel_ = r.channel;
            else if (pumpChannel_ && r.channel == *pumpChannel_ && r.kind != platform::AudioRecord::Kind::Volume)
                pumpChannel_.reset();
        }
        // The channel must also still be busy, which covers a sound that ended without a record.
        return pumpChannel_ && g.rt.audio().isBusy(*pumpChannel_);
    }
    std::optional<int> pumpChannel_;

    // Added to waits that end exactly on a step of the game, so the step has run when the test
    // looks.
    static constexpr double kFrame = platform::kFrameMs;
    TestGame g;
    // Optional because it is built after the menu has settled. Declared after g, it is destroyed
    // first, while the bus is still there to unhook from.
    std::optional<Heard> heard;
};

TEST(GasStation, TheCardArrivesAndGoesInOnlyPastTheSlotLine) {
    GasVisit v;
    auto card = v.card();
    // Checked before time passes: x 1704 is beyond the right edge at 1136.
    expectAt(card, {1.5 * kW, 0.5 * kH}, "starts off screen");
    EXPECT_DOUBLE_EQ(card->xScale, 0.5);
    EXPECT_EQ(v.heard->names(), std::vector<std::string>{"gas_music"}) << "the gas-station music on arrival";
    EXPECT_EQ(v.g.game.soundManager.currentTrack(), "gas_music");
    v.g.wait(410);
    expectAt(card, kCardRest, "at rest after 400 ms");
    EXPECT_TRUE(game::isPulsing(v.g.rt.tweens, *card));
    // The pulse takes the scale from 0.5 down by its depth of 0.1, and about 600 ms after arrival
    // it is at its lowest.
    v.g.wait(600);
    EXPECT_NEAR(card->xScale, 0.4, 0.01) << "pulses with depth 0.1";

    // Held: the card sits under the finger and the mirrored, turned hand shows.
    v.dragTo(kCardRest, {500, 300}, false);
    expectAt(card, {500, 300}, "follows the finger");
    auto hand = v.one("pointing_hand");
    ASSERT_TRUE(hand);
    EXPECT_DOUBLE_EQ(hand->xScale, -0.25);
    EXPECT_DOUBLE_EQ(hand->rotation, -270);
    EXPECT_NEAR(hand->y, 630, 0.01);
    // The hand swings over 60 units, from about x 207 to 267. The test allows the whole range
    // because the phase depends on how many frames the drag took.
    EXPECT_LE(hand->x, 0.235 * kW + 0.01);
    EXPECT_GE(hand->x, 0.235 * kW - 60.01);
    // Let go short of the slot (420 itself is not past it).
    v.dragTo({500, 300}, {420, 300}, false);
    v.g.rt.touch(platform::Phase::Ended, 420, 300);
    expectAt(card, kCardRest, "back to rest");
    EXPECT_TRUE(card->isShown());
    EXPECT_FALSE(v.one("pointing_hand"));
    EXPECT_EQ(v.heard->count("card_insert_sound"), 0);

    // Past the line it goes in at once, before the finger is lifted.
    v.dragTo(kCardRest, {419, 300}, false);
    EXPECT_FALSE(card->isShown());
    // The hidden card is put back at its rest place rather than left where the finger let it go.
    expectAt(card, kCardRest, "left at rest, hidden");
    EXPECT_FALSE(v.one("pointing_hand"));
    EXPECT_EQ(v.heard->count("card_insert_sound"), 1);
    // The late lift and a second drag over the same place must not set off the insertion again.
    v.g.rt.touch(platform::Phase::Ended, 300, 300);
    v.dragTo(kCardRest, {300, 300});
    EXPECT_EQ(v.heard->count("card_insert_sound"), 1) << "the card takes no further part";
}

TEST(GasStation, TheCardFramesPlayInTurnAndThenTheKeypadGrows) {
    GasVisit v;
    v.g.wait(450);
    // The finger is kept down to show that the frames run without waiting for the lift.
    v.dragTo(kCardRest, {400, kCardRest.y}, false);
    const std::vector<std::pair<std::string, platform::Point>> frames = {{"card1", {0.34 * kW, 0.885 * kH}},
                                                                         {"card2", {0.34 * kW, 0.87 * kH}},
                                                                         {"card3", {0.34 * kW, 0.8 * kH}},
                                                                         {"card4", {0.34 * kW, 0.76 * kH}}};
    // Looks fall in the middle of each 100 ms frame, at 50, 150, 250 and 350 ms, away from the
    // moments of change.
    v.g.wait(50);
    for (size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE(frames[k].first);
        // Checks the other frames as well, so two shown together would fail.
        for (size_t j = 0; j < frames.size(); ++j)
            EXPECT_EQ(isShown(v.g, frames[j].first), j == k) << frames[j].first;
        expectAt(v.one(frames[k].first), frames[k].second, "frame place");
        EXPECT_FALSE(v.one("atm_pin"));
        v.g.wait(100);
    }
    for (auto& f : frames) EXPECT_FALSE(isShown(v.g, f.first));
    auto keypad = v.one("atm_pin");
    ASSERT_TRUE(keypad);
    expectAt(keypad, {kKeypadX, kKeypadY}, "keypad centre");
    // The last wait of the loop ends at 450 ms, about 50 ms into the growth.
    EXPECT_LT(keypad->xScale, 0.3) << "starts small";
    v.g.wait(400);
    EXPECT_DOUBLE_EQ(keypad->xScale, 1);
    EXPECT_NEAR(keypad->contentBounds()->width(), 1000, 0.5);
}

TEST(GasStation, ThePinTakesFourDigitsAndEnterOnlyWithFour) {
    struct Case {
        const char* keys;  // digits, and 'e' for the enter key
        const char* pin;
        bool keypadLeaves;
    };
    // A fifth digit is dropped, so "98765" stays 9876. In "12e34e" the early enter neither submits
    // nor clears, and the two later digits complete 1234.
    for (const Case& c : {Case{"1234e", "1234", true}, Case{"0000e", "0000", true}, Case{"123e", "123", false},
                          Case{"e", "", false}, Case{"98765e", "9876", true}, Case{"12e34e", "1234", true}}) {
        SCOPED_TRACE(c.keys);
        GasVisit v;
        v.toKeypad();
        v.heard->clear();
        for (const char* k = c.keys; *k; ++k) v.tapKey(*k == 'e' ? "enter" : std::string(1, *k));
        // Keys that change nothing beep too: "98765e" gives six beeps for four digits kept.
        EXPECT_EQ(v.heard->count("atm_beep"), int(std::strlen(c.keys))) << "every key beeps";
        EXPECT_EQ(textShown(v.g, "pin_text"), c.pin);
        // The text is made with the first digit, so there is none after a lone enter, and later
        // digits must not add a second object.
        EXPECT_EQ(named(v.g, "pin_text").size(), std::string(c.pin).empty() ? 0u : 1u) << "one PIN text";
        v.g.wait(450);
        EXPECT_EQ(v.one("atm_pin") == nullptr, c.keypadLeaves);
        // The PIN text is gone either because the keypad took it along or because no digit was
        // typed.
        EXPECT_EQ(v.one("pin_text") == nullptr, c.keypadLeaves || std::string(c.pin).empty());
        EXPECT_EQ(v.one("key_5") == nullptr, c.keypadLeaves) << "the hot areas go with the keypad";
        EXPECT_EQ(isShown(v.g, "grade1"), c.keypadLeaves);
    }
}

TEST(GasStation, ThePinTextIsGreenAboveTheKeypad) {
    GasVisit v;
    v.toKeypad();
    v.keyIn("42");
    auto pin = std::dynamic_pointer_cast<platform::Text>(v.one("pin_text"));
    ASSERT_TRUE(pin);
    expectAt(pin, {0.5 * kW, 0.15 * kH}, "PIN text");
    EXPECT_EQ(pin->font, "Arial");
    EXPECT_DOUBLE_EQ(pin->size, 48);
    // The colour parts run from 0 to 1, so they are scaled to 255 for the comparison.
    EXPECT_NEAR(pin->fill.r * 255, 34, 1e-9);
    EXPECT_NEAR(pin->fill.g * 255, 139, 1e-9);
    EXPECT_NEAR(pin->fill.b * 255, 34, 1e-9);
    // The front of the hit list is the topmost object at that point.
    auto hits = v.g.rt.stage.hitTest(pin->x, pin->y);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front(), pin) << "drawn over the keypad";
}

TEST(GasStation, EachKeyAnswersOverItsWholeHotAreaAndNotBeyond) {
    struct Key {
        const char* name;
        double dx, dy, w, h;
    };
    // The same offsets as in tapKey, here with the size of each hot area, so the edges can be
    // tested and not only the middles.
    const Key keys[] = {{"1", -310, -185, 130, 100}, {"2", -160, -185, 130, 100}, {"3", -10, -185, 130, 100},
                        {"4", -310, -60, 130, 100},  {"5", -160, -60, 130, 100},  {"6", -10, -60, 130, 100},
                        {"7", -310, 65, 130, 100},   {"8", -160, 65, 130, 100},   {"9", -10, 65, 130, 100},
                        {"0", -160, 200, 130, 100}};
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        GasVisit v;
        v.toKeypad();
        double cx = kKeypadX + k.dx, cy = kKeypadY + k.dy;
        // Just inside the four corners: each adds the key's digit.
        for (auto [sx, sy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}})
            v.g.tap(cx + sx * (k.w / 2 - 3), cy + sy * (k.h / 2 - 3));
        // Four corner taps fill the four places of the PIN, so "5555" shows that each corner
        // counted.
        EXPECT_EQ(textShown(v.g, "pin_text"), std::string(4, k.name[0]));
        // Just outside, in the gaps between the keys: nothing is added.
        GasVisit w;
        // A fresh visit is needed because the first one's PIN is full and would ignore a stray
        // digit, hiding a hot area that is too large.
        w.toKeypad();
        // Moves out along one axis at a time. Sideways the tap is 68 from the key's centre, and
        // the next key begins at 85, so it falls in the gap.
        for (auto [sx, sy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
            w.g.tap(cx + sx * (k.w / 2 + 3), cy + sy * (k.h / 2 + 3));
        EXPECT_EQ(textShown(w.g, "pin_text"), "");
        // Nearly clear, yet still found by touches. The other checks on the keys rely on this.
        EXPECT_DOUBLE_EQ(w.one("key_" + std::string(k.name))->alpha, 0.01) << "invisible but hit";
    }
    // The enter key: 300 by 100 around (260, 200) from the centre.
    for (auto [dx, dy, takes] : {std::tuple{260 - 147.0, 200 - 47.0, true}, {260 + 147.0, 200 + 47.0, true},
                                 {260 - 153.0, 200.0, false}, {260.0, 200 + 53.0, false}}) {
        GasVisit v;
        v.toKeypad();
        // With four digits in, enter is sure to be accepted if it is hit. Whether the keypad has
        // gone after 450 ms therefore tells if the tap reached the key: 147 from the centre is
        // inside the half width of 150, and 153 is outside.
        v.keyIn("1111");
        v.g.tap(kKeypadX + dx, kKeypadY + dy);
        v.g.wait(450);
        EXPECT_EQ(v.one("atm_pin") == nullptr, takes) << dx << "," << dy;
    }
}

TEST(GasStation, TheKeysAnswerWhileTheKeypadIsStillGrowing) {
    GasVisit v;
    v.g.wait(450);
    v.dragTo(kCardRest, {400, kCardRest.y});
    // Exactly the four card frames and one frame more, so the keypad has only just appeared.
    v.g.wait(400 + GasVisit::kFrame);
    auto keypad = v.one("atm_pin");
    ASSERT_TRUE(keypad);
    EXPECT_LT(keypad->xScale, 0.1);
    // The key is tapped at its full-size place, far outside the tiny picture, so the hot areas do
    // not grow with it.
    v.keyIn("7");
    EXPECT_EQ(textShown(v.g, "pin_text"), "7");
}

TEST(GasStation, EnterWorksOnceWhileTheKeypadShrinks) {
    GasVisit v;
    v.toKeypad();
    v.keyIn("5555");
    v.tapKey("enter");
    // Half way through the shrinking, when the keys are still there to be tapped.
    v.g.wait(200);
    v.heard->clear();
    v.tapKey("enter");
    v.tapKey("enter");
    v.tapKey("3");
    EXPECT_EQ(v.heard->count("atm_beep"), 3) << "they only beep";
    EXPECT_EQ(textShown(v.g, "pin_text"), "5555");
    // Together with the 200 ms above this passes the end of the shrinking. A second accepted enter
    // would show below as doubled grades or lights.
    v.g.wait(250);
    EXPECT_FALSE(v.one("atm_pin"));
    EXPECT_EQ(named(v.g, "grade1").size(), 1u) << "the grades come once";
    EXPECT_EQ(named(v.g, "greenlight1").size(), 1u);
}

TEST(GasStation, TheLightsBlinkUntilTheFirstGradeTapAndOnlyItsLightStays) {
    for (int grade = 1; grade <= 3; ++grade) {
        SCOPED_TRACE(grade);
        GasVisit v;
        v.toKeypad();
        v.keyIn("1234");
        v.tapKey("enter");
        // Stops as the lights appear, so the blink times below count from their start.
        v.g.wait(400 + GasVisit::kFrame);
        v.heard->clear();
        const double lightX[] = {0.11 * kW, 0.21 * kW, 0.31 * kW};
        for (int i = 0; i < 3; ++i) {
            auto light = v.one("greenlight" + std::to_string(i + 1));
            expectAt(light, {lightX[i], 90}, "light");
            EXPECT_FALSE(light->isShown()) << "dark at first";
        }
        // 600 ms dark, 600 ms lit with a beep, and again: looked at in the
        // middle of each half.
        struct Moment {
            double waitMs;
            bool lit;
            int beeps;
        };
        // The looks fall at 300, 900, 1500 and 2100 ms: dark, lit, dark, lit. The beep belongs to
        // the start of each lit half, so the count rises only there.
        for (auto m : {Moment{300, false, 0}, Moment{600, true, 1}, Moment{600, false, 1}, Moment{600, true, 2}}) {
            v.g.wait(m.waitMs);
            for (int i = 1; i <= 3; ++i) EXPECT_EQ(isShown(v.g, "greenlight" + std::to_string(i)), m.lit);
            EXPECT_EQ(v.heard->count("beep_sound"), m.beeps);
        }
        // 70 below the middle of the button, to show that its whole height answers and not just
        // the centre.
        v.g.tap(grade == 1 ? 0.12 * kW : grade == 2 ? 0.22 * kW : 0.32 * kW, 158 + 70);
        EXPECT_EQ(v.heard->count("atm_beep"), 1);
        auto status = std::dynamic_pointer_cast<platform::Text>(v.one("status_text"));
        ASSERT_TRUE(status);
        EXPECT_EQ(status->text, "Begin Fueling");
        expectAt(status, {246, 342}, "status");
        EXPECT_DOUBLE_EQ(status->size, 36);
        EXPECT_EQ(status->font, "Arial");
        // Later taps, even on another grade, do nothing; the blinking is over.
        int other = grade % 3 + 1;
        v.g.tap(other == 1 ? 0.12 * kW : other == 2 ? 0.22 * kW : 0.32 * kW, 158);
        // Looks at 0, 700 and 1400 ms after the tap. The tap fell in a lit half, so a light still
        // blinking would be dark at the second look.
        for (int t = 0; t < 3; ++t) {
            for (int i = 1; i <= 3; ++i) EXPECT_EQ(isShown(v.g, "greenlight" + std::to_string(i)), i == grade);
            v.g.wait(700);
        }
        EXPECT_EQ(v.heard->count("atm_beep"), 1);
        // The two beeps are those from before the tap.
        EXPECT_EQ(v.heard->count("beep_sound"), 2);
        EXPECT_EQ(v.g.rt.tweens.countTag("blink"), 0u);
    }
}

TEST(GasStation, TheNozzleCannotBeTakenBeforeAGradeIsChosen) {
    GasVisit v;
    v.toGrades();
    // The same grab and target that succeed once a grade is chosen, so the refusal can only come
    // from the missing choice.
    v.dragTo({568, 350}, {900, 500});
    expectAt(v.nozzle(), kNozzleOnPump, "stays on the pump");
    // A carried nozzle hides the mask, so a shown mask confirms that the drag did not begin.
    EXPECT_TRUE(v.one("mask")->isShown());
}

TEST(GasStation, TheNozzleGoesInOnlyInsideTheCarTarget) {
    struct Case {
        platform::Point to;
        bool goesIn;
    };
    // Both limits are strict: (851, 471) goes in, while x 850 or y 470 is refused even when the
    // other value is well inside.
    for (const Case& c : {Case{{851, 471}, true}, Case{{1000, 700}, true}, Case{{850, 600}, false},
                          Case{{1000, 470}, false}, Case{{700, 600}, false}}) {
        SCOPED_TRACE(std::to_string(c.to.x) + "," + std::to_string(c.to.y));
        GasVisit v;
        v.toNozzle();
        // Drops the beep of the grade tap, so only sounds from the carrying are counted.
        v.heard->clear();
        auto nozzle = v.nozzle();
        auto mask = v.one("mask");
        // Touches are sent one by one here, with no frames between, to look at the nozzle at each
        // point.
        v.g.rt.touch(platform::Phase::Began, 568, 350);
        expectAt(nozzle, {568, 650}, "hangs 300 below the finger");
        EXPECT_FALSE(mask->isShown()) << "the mask is off while carried";
        auto hand = v.one("pointing_hand");
        ASSERT_TRUE(hand);
        EXPECT_NEAR(hand->y, 430, 0.01);
        v.g.rt.touch(platform::Phase::Moved, 700, 420);
        v.g.rt.touch(platform::Phase::Moved, c.to.x, c.to.y);
        if (c.goesIn) {
            // Tested before the lift: entering the target ends the drag at once, as with the card.
            EXPECT_FALSE(v.one("pointing_hand"));
            EXPECT_TRUE(mask->isShown());
            v.g.rt.touch(platform::Phase::Ended, c.to.x, c.to.y);
            v.g.wait(300 + GasVisit::kFrame);
            expectAt(nozzle, kNozzleAtCar, "settled at the car");
            EXPECT_EQ(textShown(v.g, "status_text"), "Fueling...");
            EXPECT_EQ(v.heard->count("gas_pump_sound"), 1);
            // No longer draggable once in.
            v.dragTo({965, 650}, {300, 300});
            expectAt(nozzle, kNozzleAtCar, "stays in the car");
        } else {
            expectAt(nozzle, {c.to.x, c.to.y + 300}, "still carried");
            v.g.rt.touch(platform::Phase::Ended, c.to.x, c.to.y);
            expectAt(nozzle, kNozzleOnPump, "back on the pump");
            EXPECT_TRUE(mask->isShown());
            EXPECT_FALSE(v.one("pointing_hand"));
            // Longer than the 300 ms of settling, so a pump started by mistake would have been
            // heard.
            v.g.wait(1000);
            EXPECT_EQ(v.heard->count("gas_pump_sound"), 0);
            EXPECT_EQ(textShown(v.g, "status_text"), "Begin Fueling");
        }
    }
}

TEST(GasStation, FuellingRunsThePumpForFiveSecondsWhileTheNozzlePulses) {
    GasVisit v;
    v.toNozzle();
    v.heard->clear();
    v.drag({568, 350}, {{700, 420}, {900, 500}});
    v.g.wait(300 + GasVisit::kFrame);
    ASSERT_EQ(v.heard->count("gas_pump_sound"), 1);
    // The list was cleared after the grade tap, so the pump must be the first sound raised since.
    const auto& pump = v.heard->events.front();
    EXPECT_EQ(pump.name, "gas_pump_sound");
    EXPECT_EQ(pump.fields.number("loops"), -1);
    auto nozzle = v.nozzle();
    EXPECT_TRUE(game::isPulsing(v.g.rt.tweens, *nozzle));
    // About the lowest point of the pulse: 1 - 0.025 gives 0.975.
    v.g.wait(600);
    EXPECT_NEAR(nozzle->xScale, 0.975, 0.002) << "depth 0.025";
    // 600 + 4300 puts the look at 4900 ms of fuelling, just before the end, and the 150 ms that
    // follow carry it to 5050.
    v.g.wait(4300);
    EXPECT_TRUE(v.pumpRunning()) << "the pump plays on until stopped";
    EXPECT_EQ(v.heard->count("stop_sound"), 0);
    v.g.wait(150);
    EXPECT_EQ(v.heard->count("stop_sound"), 1);
    // The stop must name its sound, so that it ends the pump and not something else.
    EXPECT_EQ(v.heard->events.back().fields.text("sound"), "gas_pump_sound");
    EXPECT_FALSE(v.pumpRunning());
    EXPECT_FALSE(game::isPulsing(v.g.rt.tweens, *nozzle));
    // The pulse may be stopped in the middle of a swing, so the scale has to be put back to
    // exactly 1.
    EXPECT_DOUBLE_EQ(nozzle->xScale, 1);
    EXPECT_DOUBLE_EQ(nozzle->yScale, 1);
    // Found by their words, since the single status line has given way to two lines at y 310 and
    // 370.
    auto done = visibleText(v.g, "Done Fueling");
    auto back = visibleText(v.g, "Return Nozzle");
    ASSERT_TRUE(done && back);
    EXPECT_NEAR(done->x, 246, 0.01);
    EXPECT_NEAR(done->y, 310, 0.01);
    EXPECT_NEAR(back->x, 246, 0.01);
    EXPECT_NEAR(back->y, 370, 0.01);
    EXPECT_FALSE(visibleText(v.g, "Fueling..."));
}

TEST(GasStation, TheNozzleIsHungUpOnlyPastTheReturnLine) {
    GasVisit v;
    v.toReturn();
    auto nozzle = v.nozzle();
    auto mask = v.one("mask");
    EXPECT_TRUE(mask->isShown());
    v.g.rt.touch(platform::Phase::Began, 965, 650);
    expectAt(nozzle, {965, 950}, "hangs 300 below the finger");
    // Unlike on the way to the car, where picking up the nozzle hides it.
    EXPECT_TRUE(mask->isShown()) << "the mask stays on the way back";
    auto hand = v.one("pointing_hand");
    ASSERT_TRUE(hand);
    EXPECT_NEAR(hand->y, 268, 0.01);
    v.g.rt.touch(platform::Phase::Moved, 800, 500);
    // One unit short of the line: 678 sends the nozzle back to the car, and 677 below is accepted.
    v.g.rt.touch(platform::Phase::Moved, 678, 400);
    expectAt(nozzle, {678, 700}, "678 is not past the line");
    v.g.rt.touch(platform::Phase::Ended, 678, 400);
    expectAt(nozzle, kNozzleAtCar, "back to the car");
    EXPECT_FALSE(v.one("pointing_hand"));
    // The state is unchanged after a failed return, so the player can try again.
    EXPECT_TRUE(visibleText(v.g, "Return Nozzle"));

    v.heard->clear();
    // The finger is kept down to show that crossing the line ends the drag by itself.
    v.drag({965, 650}, {{800, 500}, {677, 400}}, false);
    EXPECT_FALSE(v.one("pointing_hand"));
    v.g.rt.touch(platform::Phase::Ended, 677, 400);
    v.g.wait(300 + GasVisit::kFrame);
    expectAt(nozzle, kNozzleOnPump, "hung up on the pump");
    EXPECT_FALSE(visibleText(v.g, "Return Nozzle"));
    EXPECT_FALSE(visibleText(v.g, "Done Fueling"));
    auto status = std::dynamic_pointer_cast<platform::Text>(v.one("status_text"));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text, "Printing Receipt");
    EXPECT_DOUBLE_EQ(status->size, 32);
    expectAt(status, {246, 342}, "status");
    // The exact list since the clear, so a second receipt sound or another pump start would fail.
    EXPECT_EQ(v.heard->names(), std::vector<std::string>{"receipt_sound"});
    v.dragTo({568, 350}, {900, 500});
    v.g.wait(400);
    expectAt(nozzle, kNozzleOnPump, "no longer draggable");
}

TEST(GasStation, TheReceiptPrintsThenTheCoinsAreSavedOnceBeforeTheAlert) {
    // Begins with 70 coins, so that adding to a balance remembered from the start would give 120
    // and show up below.
    GasVisit v(70);
    v.toReturn();
    v.drag({965, 650}, {{800, 500}, {600, 300}});
    v.g.wait(300 + GasVisit::kFrame);  // the receipt starts
    const std::vector<std::pair<std::string, platform::Point>> frames = {
        {"recipt1", {382, 495}}, {"recipt2", {382, 485}}, {"recipt3", {388, 520}}, {"recipt4", {395, 525}}};
    // Each receipt frame lasts 200 ms, so the looks at 100, 300, 500 and 700 ms fall in the middle
    // of each.
    v.g.wait(100);
    for (size_t k = 0; k < frames.size(); ++k) {
        SCOPED_TRACE(frames[k].first);
        for (size_t j = 0; j < frames.size(); ++j) EXPECT_EQ(isShown(v.g, frames[j].first), j == k);
        expectAt(v.one(frames[k].first), frames[k].second, "frame place");
        // The balance changes while the receipt prints. The grant must read it afresh: 1000 + 50
        // is 1050.
        if (k == 2) setSave(v.g, 1000);  // coins earned elsewhere meanwhile
        v.g.wait(200);
    }
    // 200 ms after the last frame appeared: coins on the balance on file.
    EXPECT_TRUE(isShown(v.g, "recipt4")) << "the last frame stays";
    // This is 900 ms after the receipt began, about 100 ms after the coins were added.
    EXPECT_EQ(v.credits(), 1050);
    EXPECT_FALSE(v.g.rt.alerts.current());
    // At 1050 ms there is still no alert, and it is up a little after 1150 ms. The coins are thus
    // on file before the player is told of them.
    v.g.wait(150);
    EXPECT_FALSE(v.g.rt.alerts.current());
    v.g.wait(100 + GasVisit::kFrame);
    auto* alert = v.g.rt.alerts.current();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Congratulations");
    EXPECT_EQ(alert->message, "You've received 50 coins for completing this game mode!");
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"Okay"});
    // Time for a repeated timer to open a second alert or add the coins again.
    v.g.wait(3000);
    EXPECT_EQ(v.g.rt.alerts.count(), 1u);
    EXPECT_EQ(v.credits(), 1050) << "added once";
    // The ad is asked for by the Okay button, not by the alert opening.
    EXPECT_EQ(v.heard->count("showInterstitial"), 0);
    ASSERT_TRUE(v.g.rt.alerts.press("Okay"));
    EXPECT_EQ(v.heard->count("showInterstitial"), 1);
    EXPECT_EQ(v.g.scene(), "scene_menu");
    EXPECT_EQ(v.credits(), 1050);
}

TEST(GasStation, HomeLeavesFromEveryStateAndGrantsCoinsOnlyOnceSaved) {
    struct Case {
        const char* state;
        std::function<void(GasVisit&)> reach;
        bool pumpWasOn;
        long long creditsAfter;
    };
    // Each entry leads a new visit to one state. The last two differ only in the wait, 700 or 900
    // ms after the receipt begins, on either side of the saving at about 800 ms.
    const std::vector<Case> cases = {
        {"card arriving", [](GasVisit& v) { v.g.wait(100); }, false, 10},
        {"card held",
         [](GasVisit& v) {
             v.g.wait(450);
             v.dragTo(kCardRest, {600, 300}, false);
         },
         false, 10},
        {"PIN entry", [](GasVisit& v) { v.toKeypad(); v.keyIn("12"); }, false, 10},
        {"grade choice", [](GasVisit& v) { v.toGrades(); v.g.wait(700); }, false, 10},
        {"nozzle to the car", [](GasVisit& v) { v.toNozzle(); }, false, 10},
        {"fuelling", [](GasVisit& v) { v.toFuelling(); v.g.wait(2000); }, true, 10},
        {"nozzle back", [](GasVisit& v) { v.toReturn(); }, false, 10},
        {"receipt printing", [](GasVisit& v) { v.toReceipt(); v.g.wait(700); }, false, 10},
        {"coins saved, no alert yet", [](GasVisit& v) { v.toReceipt(); v.g.wait(900); }, false, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        GasVisit v(10);
        c.reach(v);
        // This call also takes in the record of the pump's start, which the check after leaving
        // needs in order to know the channel.
        EXPECT_EQ(v.pumpRunning(), c.pumpWasOn);
        v.heard->clear();
        tapOn(v.g, "button_home");
        EXPECT_EQ(v.g.scene(), "scene_menu");
        EXPECT_EQ(v.heard->count("button_sound"), 1);
        // Leaving sends a stop only if the pump was on.
        EXPECT_EQ(v.heard->count("stop_sound"), c.pumpWasOn ? 1 : 0);
        EXPECT_FALSE(v.pumpRunning()) << "the pump stops at once";
        // Longer than the five seconds of fuelling and the receipt together with its alert delay,
        // so a step left pending would have run and changed the credits or opened an alert.
        v.g.wait(6000);
        EXPECT_EQ(v.credits(), c.creditsAfter);
        EXPECT_FALSE(v.g.rt.alerts.current());
        // No tween or event may be left under the scene's tags, as it would act on objects that
        // are gone.
        for (const char* t : {"gassss", "blink", "point"}) EXPECT_EQ(v.g.rt.tweens.countTag(t), 0u) << t;
        EXPECT_EQ(v.g.game.eventManager.countTag("gassss"), 0u);
        EXPECT_FALSE(v.one("card") || v.one("atm_pin") || v.one("greenlight1") || v.one("status_text"));
    }
}

TEST(GasStation, ASecondVisitStartsAgainFromTheCard) {
    GasVisit v(0);
    v.toReceipt();
    // Past the alert's delay, so Okay can be pressed.
    v.g.wait(1200);
    ASSERT_TRUE(v.g.rt.alerts.press("Okay"));
    settle(v.g);
    v.g.game.changeScene("scene_gas");
    // Checked before time passes, so the card must be newly placed off screen and not left hidden
    // at rest from the first visit.
    expectAt(v.card(), {1.5 * kW, 0.5 * kH}, "the card arrives again");
    EXPECT_TRUE(v.card()->isShown());
    EXPECT_FALSE(v.one("atm_pin") || v.one("grade1") || v.one("status_text") || v.one("recipt4"));
    expectAt(v.nozzle(), kNozzleOnPump, "the nozzle on the pump");
    // The whole visit again, with fresh PIN and grade state.
    v.toReceipt();
    v.g.wait(1200);
    ASSERT_TRUE(v.g.rt.alerts.current());
    // Two visits of 50 coins each from a balance of 0.
    EXPECT_EQ(v.credits(), 100);
}

}  // namespace
