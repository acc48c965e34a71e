// A four-year-old let loose on the game: from the title screen a seeded
// random child taps anywhere, drags anything at any speed (and lets go off
// the canvas), presses whatever buttons show, answers alerts, closes ads,
// waits and goes home. Some runs start rich with every shop open, and some
// children know what the screens want more often than others. After every
// action the game must still hold together: a save that decodes, coins that
// only move by what the game grants, one alert at most, nothing left of a
// screen that was left, and no exception.
#include "flow_support.h"

#include <gtest/gtest-spi.h>

#include <chrono>
#include <deque>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>

namespace {

using namespace flows;

// A scene outside this set counts as a fault in check(), and the first test below fails when its
// children together miss one of these. A new screen needs an entry here, a tag in kTags and a move
// that leads to it.
const std::set<std::string> kEveryScreen = {
    "scene_menu",     "scene_modes",   "scene_supermarket_modes", "scene_drug_modes",
    "scene_gas",      "scene_restock", "scene_shopping",          "scene_freeshop",
    "scene_weight",   "scene_register", "scene_free_register",    "scene_payment"};

// Each screen's tag, which its bindings and tweens carry.
const std::map<std::string, std::string> kTags = {
    {"scene_menu", "mainmenu"},       {"scene_modes", "modes"},          {"scene_supermarket_modes", "smodes"},
    {"scene_drug_modes", "drugmodes"}, {"scene_gas", "gassss"},          {"scene_restock", "resterk"},
    {"scene_shopping", "sherpin"},    {"scene_freeshop", "freesherpin"}, {"scene_weight", "weight"},
    {"scene_register", "regs"},       {"scene_free_register", "regs"},   {"scene_payment", "pay"}};

// These names serve at once as lock keys in the save, as button names on mode select and, for a
// shop that gets bought, as keys into the prices. The soak and the extra children pick favourites
// by index, so reordering them changes what a given seed plays.
const std::vector<std::string> kModes = {"supermarket", "drug", "quick", "gas"};

// Filled by position in the tables below, so a new field belongs at the end, with a default.
struct Outing {
    uint32_t seed;
    double gameMinutes;
    long long startingCoins;  // < 0: the fresh save as it is
    bool everyShopOpen;
    // A probability from 0 to 1: at 0 the child moves at random throughout, at 0.95 about one free
    // move in twenty is random.
    double knowsTheWay;  // how often the child makes the move the screen asks for
    bool simulator = false;
    // Narrows what is offered on mode select; a random tap can still open another shop. Empty
    // offers all four.
    std::string favourite = "";  // the shop the child goes to when it knows the way
};

// Printed with each fault, since these values are what it takes to play the same child again.
std::string describe(const Outing& r) {
    std::ostringstream out;
    out << "seed " << r.seed << ", " << r.gameMinutes << " min, coins " << r.startingCoins
        << (r.everyShopOpen ? ", all open" : "") << ", knows the way " << r.knowsTheWay
        << (r.simulator ? ", simulator" : "") << (r.favourite.empty() ? "" : ", loves the " + r.favourite);
    return out.str();
}

// What the child sees: shown objects without a failure when there are none.
ObjectPtr anyShown(TestGame& g, const std::string& name) {
    // Objects without bounds are skipped, so whatever comes back can be handed to centre() at
    // once.
    for (auto& o : named(g, name))
        if (o->isShown() && o->contentBounds()) return o;
    return nullptr;
}

// Gathers from the stage and from the overlay above it. The result is a list of owning pointers,
// complete before the child touches anything, so a tap that changes the tree cannot disturb the
// walk.
std::vector<ObjectPtr> shownWith(TestGame& g, const std::function<bool(const platform::DisplayObject&)>& wanted) {
    std::vector<ObjectPtr> out;
    auto look = [&](const ObjectPtr& o) {
        if (!o->isRemoved() && o->isShown() && o->contentBounds() && wanted(*o)) out.push_back(o);
    };
    platform::forEachObject(g.rt.stage.root(), look);
    platform::forEachObject(g.rt.stage.overlay(), look);
    return out;
}

Point centre(const ObjectPtr& o) {
    // The bounds are read without a check: pass an object that has some, as those from anyShown()
    // and shownWith() do at the moment they are found.
    auto box = o->contentBounds();
    return {box->centerX(), box->centerY()};
}

// The save as stored, read past the game's own repairs.
struct StoredSave {
    bool decodes = false;
    game::Json record;
};

StoredSave readStoredSave(TestGame& g) {
    StoredSave s;
    auto text = g.rt.files.read(game::FileParsing::kSaveFile, platform::Folder::Documents);
    if (!text) return s;
    // With exceptions switched off, broken text gives a discarded value instead of a throw. A
    // missing file, broken text and a valid value that is no object all end with decodes false.
    s.record = game::Json::parse(*text, nullptr, false);
    s.decodes = !s.record.is_discarded() && s.record.is_object();
    return s;
}

// Alternates one action with one full check. Between actions it remembers the balance, the locks
// and the screen visit as the last check left them, and the next check explains every difference
// by what the action could have caused. The moves draw their chances from one seeded generator, so
// a run follows from its Outing.
class Child {
public:
    Child(TestGame& g, const Outing& run) : g_(g), run_(run), random_(run.seed) {}

    void play() {
        // The starting screen, balance and locks are noted before the first move; without them the
        // first check would take the starting coins for a gain.
        track();
        coins_ = storedCredits();
        locks_ = storedLocks();
        // Measured on the game's clock, not the wall's: three minutes are 180000 ms of simulated
        // time, however fast the machine is.
        double until = g_.rt.clock.now() + run_.gameMinutes * 60000;
        while (g_.rt.clock.now() < until && !faulted()) {
            // Kept because an action may leave the screen, and coins have to be matched with the
            // screen they were earned on.
            std::string before = g_.scene();
            try {
                act();
            } catch (const std::exception& e) {
                // FAIL returns from play(), so no further check runs on a game that has just
                // thrown.
                FAIL() << "an exception escaped: " << e.what() << "\n" << history();
            } catch (...) {
                FAIL() << "an exception escaped\n" << history();
            }
            ++actions_;
            check(before);
            if (faulted()) {
                // The check has already said what broke; this adds the values to replay the child
                // and its latest moves.
                ADD_FAILURE() << describe(run_) << ", action " << actions_ << "\n" << history();
                return;
            }
        }
    }

    // A soak collects each child's failures apart, so that one child's fault
    // ends that child's run only.
    void reportInto(const ::testing::TestPartResultArray* intercepted) { intercepted_ = intercepted; }

    const std::set<std::string>& visited() const { return visited_; }
    const std::map<std::string, int>& coinEvents() const { return coinEvents_; }
    int actions() const { return actions_; }

private:
    // While failures are intercepted the running test does not see them, so HasFailure() would
    // stay false and the child would play on past its fault. The array is asked instead.
    bool faulted() const { return intercepted_ ? intercepted_->size() > 0 : ::testing::Test::HasFailure(); }

    // --- the child's moves -----------------------------------------------

    void act() {
        // Three times in ten the child ignores the alert and goes on to the choices below, which
        // tries touches on the screen behind it. The chance is drawn only when an alert is open.
        if (g_.rt.alerts.current() && chance(0.7)) return answerTheAlert();
        // A video with its countdown running is mostly watched to the end.
        bool video = bool(anyShown(g_, "ad_countdown"));
        // With a countdown and a close button both showing, 10 in 100 moves close the ad, 72 (0.9
        // x 0.8) watch on and 18 fall through to ordinary play.
        if (auto close = anyShown(g_, "ad_close"); close && chance(video ? 0.1 : 0.6))
            return log("close the ad"), tapAt(centre(close));
        if (video && chance(0.8)) return log("watch the video"), g_.wait(between(500, 3000));
        // A child who knows the way waits while the screen is busy.
        if (chance(run_.knowsTheWay)) {
            // False means the screen offered nothing to do just now, for instance during an
            // animation; the wait moves the clock on.
            if (!rightMove()) g_.wait(between(100, 600));
            return;
        }
        // Out of 100 random moves: 35 buttons, 20 taps anywhere, 25 drags, 14 waits, 2 suspensions
        // and 4 trips home.
        int pick = between(0, 99);
        if (pick < 35) return tapAButton();
        if (pick < 55) return tapAnywhere();
        if (pick < 80) return dragSomething();
        if (pick < 94) return waitAWhile();
        if (pick < 96) return putTheTabletAway();
        goHome();
    }

    void answerTheAlert() {
        auto buttons = shownWith(g_, [](const platform::DisplayObject& o) { return o.name == "alert_button"; });
        if (buttons.empty()) return log("an alert without buttons");
        auto& button = buttons[size_t(between(0, int(buttons.size()) - 1))];
        // Logged before the tap, because the tap may close the alert whose title is read here. The
        // caller has made sure that one is open.
        log("press " + button->fields.text("label") + " on " + g_.rt.alerts.current()->title);
        tapAt(centre(button));
    }

    // Whatever raises an event when pressed: the layout buttons and toggles.
    void tapAButton() {
        // An object counts as a button when it names an event and also listens for touches; one
        // that merely carries the event name would swallow the move without effect.
        auto buttons = shownWith(g_, [](const platform::DisplayObject& o) {
            auto* event = o.fields.get<std::string>("dispatch");
            return event && !event->empty() && (o.hasListeners("tap") || o.hasListeners("touch"));
        });
        if (buttons.empty()) return tapAnywhere();
        auto& button = buttons[size_t(between(0, int(buttons.size()) - 1))];
        log("tap button " + button->name);
        tapAt(centre(button));
    }

    void tapAnywhere() {
        // Braces evaluate from left to right, so x is always drawn before y and a seed keeps its
        // points.
        Point p{double(between(0, int(kCanvasW))), double(between(0, int(kCanvasH)))};
        log("tap " + where(p));
        tapAt(p);
    }

    void goHome() {
        auto home = shownWith(g_, [](const platform::DisplayObject& o) {
            auto* event = o.fields.get<std::string>("dispatch");
            return event && *event == "home_hit";
        });
        // On a screen without a home button the move becomes a wait, so time still passes.
        if (home.empty()) return waitAWhile();
        log("home");
        tapAt(centre(home.front()));
    }

    // The device's own home button: the game is suspended, then resumed.
    void putTheTabletAway() {
        log("suspend and resume");
        g_.rt.lifecycle("applicationSuspend");
        // The clock runs on between the two events, so timers and tweens meet the suspended state;
        // a draw of zero resumes at once.
        g_.wait(between(0, 2000));
        g_.rt.lifecycle("applicationResume");
        g_.wait(platform::kFrameMs);
    }

    void waitAWhile() {
        // Seven waits in ten are short. The long ones reach 7000 ms, past the six seconds after
        // which the idle hand appears, so the hint gets exercised as well.
        double ms = chance(0.7) ? between(50, 1500) : between(1500, 7000);
        log("wait " + std::to_string(int(ms)));
        g_.wait(ms);
    }

    // From something touchable (or anywhere) to something else, anywhere or
    // off the canvas; fast or slow; sometimes never lifted until the next
    // touch begins, sometimes cancelled by the system.
    void dragSomething() {
        auto touchable = shownWith(g_, [](const platform::DisplayObject& o) {
            return o.hasListeners("touch") || o.hasListeners("tap");
        });
        Point from = !touchable.empty() && chance(0.8)
                         ? centre(touchable[size_t(between(0, int(touchable.size()) - 1))])
                         : Point{double(between(0, int(kCanvasW))), double(between(0, int(kCanvasH)))};
        Point to;
        // 0 to 3 aim at another touchable object, 4 to 7 at a point on the canvas, 8 and 9 above
        // or below it and up to 300 past either side. With nothing touchable, 0 to 3 join the
        // second group.
        int target = between(0, 9);
        if (target < 4 && !touchable.empty())
            to = centre(touchable[size_t(between(0, int(touchable.size()) - 1))]);
        else if (target < 8)
            to = {double(between(0, int(kCanvasW))), double(between(0, int(kCanvasH)))};
        else
            to = {double(between(-300, int(kCanvasW) + 300)), chance(0.5) ? -100.0 : kCanvasH + 100};
        // About 30 drags in 100 are a single jump, 35 take 2 to 6 steps and 35 take 10 to 60.
        int steps = chance(0.3) ? 1 : chance(0.5) ? between(2, 6) : between(10, 60);
        // Zero frames puts all the moves into the same instant, the fastest flick there is.
        int framesBetween = chance(0.5) ? 1 : between(0, 4);
        log("drag " + where(from) + " to " + where(to) + " in " + std::to_string(steps) + " steps");
        // One drag in twenty leaves the finger down. The cancel chance counts only for the drags
        // that are lifted.
        slide(from, to, steps, framesBetween, !chance(0.05), chance(0.05));
    }

    // --- the moves the screen asks for -----------------------------------

    bool rightMove() {
        // On the weighing, register and gas screens half the right moves are a whole routine and
        // half a single step from the list below, so steps also come out of order. Elsewhere
        // routineFor() gives an empty function and the list is used straight away.
        if (auto routine = routineFor(g_.scene()); routine && chance(0.5)) {
            routine();
            return true;
        }
        // The offers hold owning pointers to screen objects. The list dies when this method
        // returns, before check() runs; kept any longer it would make objects of a left screen
        // look leaked.
        std::vector<std::function<void()>> moves;
        offerScreenMoves(moves);
        if (moves.empty()) return false;
        moves[size_t(between(0, int(moves.size()) - 1))]();
        return true;
    }

    // The screens whose steps must come in order and in time get them whole,
    // the way the flow tests play them; any step whose object is not there
    // is skipped.
    std::function<void()> routineFor(const std::string& scene) {
        if (scene == "scene_weight") return [this] { weighOneBag(); };
        if (scene == "scene_register" || scene == "scene_free_register") return [this] { ringUpOneItem(); };
        if (scene == "scene_gas") return [this] { serveTheCar(); };
        return nullptr;
    }

    void dragOnto(const ObjectPtr& from, const ObjectPtr& onto) {
        // Tested again here because the routines wait between steps, and an object found earlier
        // may have lost its bounds since. A missing partner skips the step.
        if (from && onto && from->contentBounds() && onto->contentBounds())
            slide(centre(from), centre(onto), between(4, 20), 1, true);
    }

    void tapIfShown(const std::string& name) {
        if (auto o = anyShown(g_, name)) tapAt(centre(o));
    }

    ObjectPtr bagOnBelt() {
        // The object named "bag" is a part of what rides on the belt. Its parent is the thing to
        // drag, and the parent also bears the product's name that scaleButtonFor() compares.
        auto bag = anyShown(g_, "bag");
        return bag && bag->parent() ? bag->parent()->shared_from_this() : nullptr;
    }

    void weighOneBag() {
        log("weigh a bag");
        g_.wait(3100);  // the bag rides in
        // Looked up once and held, so that the label goes onto the same bag that was put on the
        // scale.
        auto bag = bagOnBelt();
        dragOnto(bag, anyShown(g_, "scale"));
        g_.wait(400);
        if (auto button = scaleButtonFor(bag)) tapAt(centre(button));
        g_.wait(100);
        dragOnto(anyShown(g_, "printed_label"), bag);
        g_.wait(1500);
    }

    // The face of the scale button that shows the bag's own product.
    ObjectPtr scaleButtonFor(const ObjectPtr& bag) {
        if (!bag) return nullptr;
        for (auto& button : startingWith(g_, "scale_button_")) {
            auto group = std::dynamic_pointer_cast<platform::Group>(button);
            // The second child carries the product's name and the first is the face to tap. The
            // count is tested first because both are reached by index.
            if (group && group->numChildren() >= 2 && group->children()[1]->name == bag->name)
                return group->children()[0];
        }
        return nullptr;
    }

    void ringUpOneItem() {
        log("ring up an item");
        g_.wait(3100);  // the item rides in
        dragOnto(anyShown(g_, "bagged_item"), anyShown(g_, "scanner"));
        g_.wait(900);
        // Any digit is tried, so prices differ from item to item. The digit and the cart key come
        // between the two drags because the item is scanned first and bagged afterwards.
        tapIfShown(std::to_string(between(0, 9)));
        tapIfShown("cart");
        g_.wait(600);
        dragOnto(anyShown(g_, "bagged_item"), anyShown(g_, "bag_front"));
        g_.wait(900);
        // Does nothing until the key shows, so the same routine serves for the first item and the
        // last.
        tapIfShown("total");
    }

    void serveTheCar() {
        log("serve the car");
        insertTheCard();
        g_.wait(900);
        for (const char* key : {"key_1", "key_2", "key_3", "key_4", "key_enter"}) tapIfShown(key);
        g_.wait(500);
        tapIfShown("grade" + std::to_string(between(1, 3)));
        dragOnto(anyShown(g_, "nozzle"), anyShown(g_, "car"));
        // As long as the gas station flow test waits in all between hanging the nozzle in the car
        // and taking it back: 400 plus 5100 ms.
        g_.wait(5500);
        dragOnto(anyShown(g_, "nozzle"), anyShown(g_, "pump"));
        // Stops at the alert that ends the visit, or after 300 frames when an earlier step was
        // missed and none will come.
        for (int i = 0; i < 300 && !g_.rt.alerts.current(); ++i) g_.wait(platform::kFrameMs);
    }

    // The hand shows where the card goes only while the card is held.
    void insertTheCard() {
        auto card = anyShown(g_, "card");
        if (!card) return;
        auto at = centre(card);
        // Not lifted, so the card is still held while the hand is looked up; the two touches below
        // continue this same drag.
        slide(at, {at.x - 20, at.y}, 1, 1, false);
        auto hand = anyShown(g_, "pointing_hand");
        // Without a hand the card is let go where it is, 20 to the left of its place.
        Point to = hand ? centre(hand) : Point{at.x - 20, at.y};
        g_.rt.touch(platform::Phase::Moved, to.x, to.y);
        g_.rt.touch(platform::Phase::Ended, to.x, to.y);
        g_.wait(platform::kFrameMs);
    }

    void offerTap(std::vector<std::function<void()>>& moves, const std::string& name) {
        // Offers nothing when the object is not showing, which lets callers list all the names a
        // screen might have. The position is read when the move is played, not when it is offered.
        if (auto o = anyShown(g_, name))
            moves.push_back([this, o, name] {
                log("right tap " + name);
                tapAt(centre(o));
            });
    }

    // The offset shifts the drop point from the middle of the target, x to the right and y
    // downwards.
    void offerDrag(std::vector<std::function<void()>>& moves, const ObjectPtr& from, const ObjectPtr& onto,
                   Point offset = {0, 0}) {
        if (!from || !onto) return;
        moves.push_back([this, from, onto, offset] {
            auto to = centre(onto);
            to = {to.x + offset.x, to.y + offset.y};
            log("right drag " + from->name + " onto " + onto->name);
            slide(centre(from), to, between(4, 20), 1, true);
        });
    }

    // Lists what could be done on the current screen right now; rightMove() then picks one with
    // equal chances. Steps that belong in an order are offered side by side, so the game also
    // meets them too early or twice.
    void offerScreenMoves(std::vector<std::function<void()>>& moves) {
        const std::string scene = g_.scene();
        if (scene == "scene_menu") {
            offerTap(moves, "button_play");
        } else if (scene == "scene_modes") {
            for (auto& mode : kModes) {
                // With a favourite set, the other three shops and their unlock buttons are not
                // offered.
                if (!run_.favourite.empty() && mode != run_.favourite) continue;
                offerTap(moves, mode);
                offerTap(moves, "unlock_" + mode);
            }
        } else if (scene == "scene_supermarket_modes") {
            for (int level = 1; level <= 5; ++level) offerTap(moves, "level" + std::to_string(level));
        } else if (scene == "scene_drug_modes") {
            for (const char* aisle : {"pharmacy", "cosmetic", "toys", "grocery", "personal", "cashier"})
                offerTap(moves, aisle);
        } else if (scene == "scene_restock") {
            offerRestockMoves(moves);
        } else if (scene == "scene_shopping") {
            // The icon's name is the product's with "list_" in front; dropping those five
            // characters gives the name its shelf object goes by.
            for (auto& icon : startingWith(g_, "list_")) offerIntoTheCart(moves, icon->name.substr(5));
        } else if (scene == "scene_freeshop") {
            for (auto& product : productsWithinReach(g_)) offerIntoTheCart(moves, product);
            offerTap(moves, "button_cashier");
        } else if (scene == "scene_weight") {
            offerWeighingMoves(moves);
        } else if (scene == "scene_register" || scene == "scene_free_register") {
            offerDrag(moves, anyShown(g_, "bagged_item"), anyShown(g_, "scanner"));
            offerDrag(moves, anyShown(g_, "bagged_item"), anyShown(g_, "bag_front"));
            offerTap(moves, std::to_string(between(0, 9)));
            offerTap(moves, "cart");
            offerTap(moves, "total");
        } else if (scene == "scene_payment") {
            if (auto card = anyShown(g_, "cc"))
                moves.push_back([this, card] {
                    log("right swipe");
                    auto at = centre(card);
                    // A downward swipe of 60 in two moves of 30.
                    slide(at, {at.x, at.y + 60}, 2, 1, true);
                });
        } else if (scene == "scene_gas") {
            offerGasMoves(moves);
        }
        // Added only beside real moves, so an idle screen still yields an empty list and
        // rightMove() can say so. Next to three other moves the pause is played in 0.3 x 1/4,
        // about 7 in 100 cases.
        if (!moves.empty() && chance(0.3))
            moves.push_back([this] { g_.wait(between(300, 3500)); });
        // Coins for a video now and then, on any screen that offers them.
        if (chance(0.8)) return;
        // Reached one time in five. These buttons are offered even where the screen itself has
        // nothing to do.
        for (auto& button : shownWith(g_, [](const platform::DisplayObject& o) {
                 auto* event = o.fields.get<std::string>("dispatch");
                 return event && *event == "rewarded_video_hit";
             }))
            moves.push_back([this, button] {
                log("right video button");
                tapAt(centre(button));
            });
    }

    void offerRestockMoves(std::vector<std::function<void()>>& moves) {
        // Items on their way into the can or the slot hear no more touches.
        for (auto& item : startingWith(g_, "damaged_"))
            if (withinReach(item) && item->hasListeners("touch")) offerDrag(moves, item, anyShown(g_, "trashcan"));
        // A fresh product is named after its slot: "fresh_" is cut off and each slot of the
        // remaining name that is within reach becomes a possible target.
        const std::string fresh = "fresh_";
        for (auto& product : startingWith(g_, fresh))
            if (product->hasListeners("touch"))
                for (auto& slot : named(g_, product->name.substr(fresh.size())))
                if (withinReach(slot)) offerDrag(moves, product, slot);
    }

    void offerIntoTheCart(std::vector<std::function<void()>>& moves, const std::string& product) {
        ObjectPtr spawner;
        // Other objects may share the product's name, so the type picks the one on the shelf. If
        // none is within reach the pointer stays null and offerDrag() drops the move.
        for (auto& o : named(g_, product))
            if (o->type == "rect_spawner" && withinReach(o)) spawner = o;
        // Dropped 40 below the middle of the cart's box.
        offerDrag(moves, spawner, anyShown(g_, "cart"), {0, 40});
    }

    void offerWeighingMoves(std::vector<std::function<void()>>& moves) {
        auto bag = bagOnBelt();
        // Without a bag on the belt all three offers fall away, since each of them needs it.
        offerDrag(moves, bag, anyShown(g_, "scale"));
        offerDrag(moves, anyShown(g_, "printed_label"), bag);
        if (auto face = scaleButtonFor(bag))
            moves.push_back([this, face] {
                log("right scale button");
                tapAt(centre(face));
            });
    }

    void offerGasMoves(std::vector<std::function<void()>>& moves) {
        if (anyShown(g_, "card"))
            moves.push_back([this] {
                log("right card into the slot");
                insertTheCard();
            });
        // Single keys in random order, so PINs come out short, repeated or entered too soon,
        // unlike the fixed four keys of serveTheCar().
        for (const char* key : {"key_1", "key_5", "key_9", "key_enter", "grade1", "grade2", "grade3"})
            offerTap(moves, key);
        offerDrag(moves, anyShown(g_, "nozzle"), anyShown(g_, "car"));
        offerDrag(moves, anyShown(g_, "nozzle"), anyShown(g_, "pump"));
    }

    // --- the finger --------------------------------------------------------

    void tapAt(Point p) {
        g_.tap(p.x, p.y);
        // One frame passes after the touch, so what it sets off has begun before check() looks.
        g_.wait(platform::kFrameMs);
    }

    // Moves in equal parts and ends exactly on the target: from 100 to 200 in four steps goes
    // through 125, 150, 175 and 200. Needs at least one step. Without the lift the touch stays
    // open for the caller, or for the next touch, to carry on.
    void slide(Point from, Point to, int steps, int framesBetween, bool lift, bool cancelled = false) {
        g_.rt.touch(platform::Phase::Began, from.x, from.y);
        for (int i = 1; i <= steps; ++i) {
            for (int f = 0; f < framesBetween; ++f) g_.wait(platform::kFrameMs);
            g_.rt.touch(platform::Phase::Moved, from.x + (to.x - from.x) * i / steps,
                        from.y + (to.y - from.y) * i / steps);
        }
        if (lift) g_.rt.touch(cancelled ? platform::Phase::Cancelled : platform::Phase::Ended, to.x, to.y);
        g_.wait(platform::kFrameMs);
    }

    // --- what must hold after every action ----------------------------------

    long long storedCredits() { return readStoredSave(g_).record.value("credits", 0LL); }

    std::map<std::string, bool> storedLocks() {
        std::map<std::string, bool> locks;
        auto s = readStoredSave(g_);
        // A shop the save does not mention counts as locked. Expects a stored record that is an
        // object, since value() throws on anything else.
        for (auto& mode : kModes) locks[mode] = s.record.value(mode, true);
        return locks;
    }

    void check(const std::string& sceneBefore) {
        const std::string scene = g_.scene();
        EXPECT_TRUE(kEveryScreen.count(scene)) << "on an unknown screen " << scene;
        EXPECT_EQ(scene, g_.rt.composer.currentName());
        EXPECT_LE(g_.rt.alerts.count(), 1u) << "alerts open at once";

        auto stored = readStoredSave(g_);
        // ASSERT leaves check() at once, because everything further down reads fields of this
        // record.
        ASSERT_TRUE(stored.decodes) << "the save no longer decodes to an object";
        ASSERT_TRUE(stored.record.contains("credits") && stored.record["credits"].is_number_integer())
            << stored.record.dump();
        long long credits = stored.record["credits"].get<long long>();
        EXPECT_GE(credits, 0);

        // Read before track(), which raises the number when the action changed screens. Both
        // numbers are needed: coins may belong to the visit just left or to the one just begun.
        int visitBefore = visit_;
        track();
        checkPlayState(credits);
        checkLocksAndCoins(stored.record, credits, sceneBefore, visitBefore);
    }

    // Notes a new screen visit; what the screen left must be gone by now.
    void track() {
        auto* current = g_.rt.composer.current();
        if (!current) return;
        // A visit is told by its view object, not by its name, so coming back to the same screen
        // counts as a new one. A view that has been destroyed locks to null and differs from the
        // current one too.
        if (current->view != view_.lock()) {
            for (auto& [name, object] : leftBehindCandidates_)
                EXPECT_TRUE(object.expired()) << name << " of " << visitScene_ << " outlived its screen";
            leftBehindCandidates_.clear();
            // Has to come before visitScene_ takes the new name. On the very first call that name
            // is empty, has no tag, and nothing is checked.
            checkNothingBoundUnder(visitScene_);
            view_ = current->view;
            visitScene_ = g_.scene();
            ++visit_;
            visited_.insert(visitScene_);
        }
        platform::forEachObject(current->view, [&](const ObjectPtr& o) {
            // insert() reports true for an address seen for the first time, so each object is
            // listed once although the whole view is walked after every action.
            if (remembered_.insert(o.get()).second) leftBehindCandidates_.emplace_back(o->name, o);
        });
        // Addresses may be reused once objects are gone; forget them then.
        if (leftBehindCandidates_.size() > 20000) pruneExpired();
        // A screen change empties the list but not this set. With 500 old addresses and 100 new
        // objects, 600 is more than 200, and the set is rebuilt from the 100.
        if (remembered_.size() > leftBehindCandidates_.size() * 2) rebuildRemembered();
    }

    void checkNothingBoundUnder(const std::string& leftScene) {
        auto left = kTags.find(leftScene);
        // The two registers share a tag, and a screen may follow itself; then the count would
        // include what the new screen has bound, so the check is left out. A current scene without
        // an entry in kTags throws here.
        if (left == kTags.end() || left->second == kTags.at(g_.scene())) return;
        EXPECT_EQ(g_.game.eventManager.countTag(left->second), 0u) << leftScene << " left bindings behind";
        EXPECT_EQ(g_.rt.tweens.countTag(left->second), 0u) << leftScene << " left tweens behind";
    }

    // What the play state and the coin displays must say on the screen now.
    void checkPlayState(long long credits) {
        const std::string scene = g_.scene();
        bool shopFloor = scene == "scene_shopping" || scene == "scene_freeshop";
        // An unset flag reads as false. The shop floors may leave it set from one action to the
        // next; on the other screens it would mean a screen failed to clear it on the way out.
        EXPECT_TRUE(shopFloor || !g_.game.state.DISABLE_BUTTONS.value_or(false))
            << "the shelves stay disabled on " << scene;
        if (scene == "scene_menu") {
            EXPECT_FALSE(g_.game.state.GATHERED_ITEMS) << "the title screen ends the trip";
            EXPECT_FALSE(g_.game.state.CUSTOMER) << "the title screen ends the trip";
        }
        bool showsCoins = scene == "scene_modes" || scene == "scene_supermarket_modes" || scene == "scene_drug_modes";
        if (!showsCoins) return;
        for (auto& o : shownWith(g_, [](const platform::DisplayObject& d) {
                 return d.name == "coin_counter" || d.name == "shop_balance";
             })) {
            // Objects with these names that are not text are passed over. Those that are must
            // already show the saved balance, so a display that catches up later counts as a
            // fault.
            auto* text = dynamic_cast<platform::Text*>(o.get());
            if (text) {
                EXPECT_EQ(text->text, std::to_string(credits)) << o->name << " on " << scene;
            }
        }
    }

    void pruneExpired() {
        std::erase_if(leftBehindCandidates_, [](auto& c) { return c.second.expired(); });
        // Rebuilt together with the list, so that a new object at a freed address is noticed as
        // new.
        rebuildRemembered();
    }

    void rebuildRemembered() {
        remembered_.clear();
        for (auto& [name, object] : leftBehindCandidates_)
            if (auto o = object.lock()) remembered_.insert(o.get());
    }

    void checkLocksAndCoins(const game::Json& record, long long credits, const std::string& sceneBefore,
                            int visitBefore) {
        // The change made by this one action. Each action must have a single reason for moving
        // coins: a purchase and a reward together match none of the cases below.
        long long delta = credits - coins_;
        std::string unlocked;
        for (auto& mode : kModes) {
            bool locked = record.value(mode, true);
            // A shop may go from locked to open but never back.
            EXPECT_FALSE(locked && !locks_[mode]) << mode << " locked again";
            if (!locked && locks_[mode]) {
                EXPECT_TRUE(unlocked.empty()) << "two modes opened by one action";
                unlocked = mode;
            }
            locks_[mode] = locked;
        }
        if (!unlocked.empty()) {
            EXPECT_EQ(sceneBefore, "scene_modes") << unlocked << " opened away from mode select";
            // The prices are kept as text, hence the conversion. Buying the drugstore with 1600
            // leaves 100, a change of -1500 against the price 1500.
            EXPECT_EQ(delta, -std::stoll(game::LOCKED_PRICES.at(unlocked))) << unlocked << " opened for its price";
            ++coinEvents_["unlock"];
        } else if (delta != 0) {
            bool video = delta == game::REWARDED_VIDEO_CREDITS;
            // A video's 200 is accepted on any screen; customer and car money must also pass
            // isAward(). A loss without an unlock matches no payer and fails here.
            EXPECT_TRUE(video || isAward(delta, sceneBefore, visitBefore))
                << "the coins moved by " << delta << " on " << sceneBefore << " -> " << g_.scene();
            ++coinEvents_[video ? "video" : delta == game::COINS_ON_COMPLETE ? "customer" : "car"];
        }
        coins_ = credits;
    }

    // A customer's coins: on the screen that pays them, once per visit.
    bool isAward(long long delta, const std::string& sceneBefore, int visitBefore) {
        // The amount tells who paid: in the flow tests a customer brings 100 at the payment screen
        // and a car 50 at the pump.
        std::string payer = delta == game::COINS_ON_COMPLETE       ? "scene_payment"
                            : delta == game::COINS_ON_COMPLETE_GAS ? "scene_gas"
                                                                   : "";
        if (payer.empty()) return false;
        // If the action began on the paying screen the coins belong to that visit, even when it
        // ended elsewhere; if it only arrived there, to the new one. With neither, the answer is
        // -1 and the coins have no explanation.
        int visit = sceneBefore == payer ? visitBefore : g_.scene() == payer ? visit_ : -1;
        if (visit < 0) return false;
        // A second insert of the same visit fails, which catches an award granted again, by a
        // repeated tap for instance.
        EXPECT_TRUE(paidVisits_.insert(visit).second) << payer << " paid twice in one visit";
        return true;
    }

    // --- bookkeeping -----------------------------------------------------------

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    // Both ends are included, which is why picks from a list go up to its size less one.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    static std::string where(Point p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }

    void log(const std::string& what) {
        // The number counts the actions finished so far. play() adds one before it reports, so a
        // fault at action 12 belongs to the line numbered 11.
        history_.push_back(std::to_string(actions_) + " " + g_.scene() + ": " + what);
        // Printed as it happens, which helps when the program dies or hangs before history() can
        // be shown.
        if (std::getenv("PLAYSHOP_MONKEY_LOG")) std::cout << history_.back() << "\n";
        if (history_.size() > 40) history_.pop_front();
    }

    std::string history() const {
        std::string out = "last actions:\n";
        for (auto& line : history_) out += "  " + line + "\n";
        return out;
    }

    TestGame& g_;
    Outing run_;
    // Not owned; null when the failures go straight to the running test. It has to outlive play().
    const ::testing::TestPartResultArray* intercepted_ = nullptr;
    // One generator for all choices: an extra draw anywhere changes every later move of a seed.
    std::mt19937 random_;
    int actions_ = 0;
    long long coins_ = 0;
    std::map<std::string, bool> locks_;
    // Weak, as are the entries of leftBehindCandidates_, so that the watcher does not itself keep
    // a left screen alive.
    std::weak_ptr<platform::Group> view_;
    std::string visitScene_;
    int visit_ = 0;
    std::set<int> paidVisits_;
    std::vector<std::pair<std::string, std::weak_ptr<platform::DisplayObject>>> leftBehindCandidates_;
    // Addresses for comparison only, never followed, since the objects behind them may be gone.
    std::set<const platform::DisplayObject*> remembered_;
    std::set<std::string> visited_;
    std::map<std::string, int> coinEvents_;
    std::deque<std::string> history_;
};

struct Loose {
    std::set<std::string> screens;  // reached
    int actions = 0;
};

// Plays one child's run from the title screen.
Loose letLoose(const Outing& run, const ::testing::TestPartResultArray* intercepted = nullptr) {
    TestGameOptions options = realSizes(run.simulator);
    // The game and the child take the same seed, so one number settles the chances on both sides.
    options.seed = run.seed;
    TestGame g(options);
    g.start();
    // The fresh save is left alone only for a child with negative coins and no shops opened. If
    // the shops are opened, negative coins become 0.
    if (run.startingCoins >= 0 || run.everyShopOpen) {
        std::map<std::string, bool> locks;
        if (run.everyShopOpen)
            for (auto& mode : kModes) locks[mode] = false;
        setSave(g, std::max(0LL, run.startingCoins), locks);
    }

    auto started = std::chrono::steady_clock::now();
    Child child(g, run);
    // Must come before play(), which asks faulted() from its first turn.
    child.reportInto(intercepted);
    child.play();
    double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();

    std::string screens;
    // Appends from the seventh character on, so "scene_gas" is printed as "gas".
    for (auto& s : child.visited()) screens.append(" ").append(s, 6);
    std::string coins;
    for (auto& [what, count] : child.coinEvents()) coins.append(" ").append(std::to_string(count)).append(" ").append(what);
    std::cout << "[ monkey   ] " << describe(run) << ": " << child.actions() << " actions, " << int(wallMs)
              << " ms; coins by" << (coins.empty() ? " nothing" : coins) << "; reached" << screens << "\n";
    return {child.visited(), child.actions()};
}

// Some children start from the fresh save and press at random; some start
// rich, or with every shop open, and mostly do what the screen asks.
TEST(Monkey, ChildrenPressEverythingAndNothingBreaks) {
    const std::vector<Outing> children = {
        // seed, minutes, coins (-1: the fresh save), every shop open, knows the way, simulator, favourite
        {1, 3, -1, false, 0.0},
        {2, 3, -1, false, 0.5},
        {3, 3, 5000, false, 0.6},
        {4, 3, 3000, false, 0.7, true},
        {5, 4, 0, true, 0.95, false, "supermarket"},
        {6, 4, 0, true, 0.95, false, "supermarket"},
        {7, 3, 0, true, 0.95, false, "drug"},
        {8, 3, 0, true, 0.95, false, "quick"},
        {9, 3, 0, true, 0.9, false, "gas"},
        {10, 3, 0, true, 0.3},
    };
    std::set<std::string> reached;
    // A copy, so that the extra children can be added. The fifth of them (i = 4) has seed 1004,
    // 2000 coins, every shop open, knows the way 0.7 and loves the supermarket.
    std::vector<Outing> all = children;
    // PLAYSHOP_MONKEY_EXTRA=N lets N more children loose, for a longer hunt.
    if (const char* extra = std::getenv("PLAYSHOP_MONKEY_EXTRA"))
        for (int i = 0; i < std::atoi(extra); ++i)
            all.push_back({uint32_t(1000 + i), 5, i % 3 == 0 ? -1 : 2000, i % 2 == 0, 0.3 + 0.1 * (i % 7),
                           i % 5 == 0, i % 3 == 0 ? "" : kModes[size_t(i) % 4]});
    for (const Outing& run : all) {
        SCOPED_TRACE(describe(run));
        auto screens = letLoose(run).screens;
        reached.insert(screens.begin(), screens.end());
        if (HasFailure()) return;  // the first fault found is the one to read
    }
    // Asked of all children together, as no single one needs to see everything. A change to the
    // moves or the draws can fail this without any fault in the game.
    for (auto& screen : kEveryScreen) EXPECT_TRUE(reached.count(screen)) << "no child reached " << screen;
}

// A long hunt: PLAYSHOP_SOAK_MINUTES=M lets children loose one after another
// for M minutes of wall time (scripts/soak M), counting every fault and
// going on after it; PLAYSHOP_SOAK_SEED picks the first child's seed.
TEST(Monkey, Soak) {
    const char* minutes = std::getenv("PLAYSHOP_SOAK_MINUTES");
    if (!minutes) GTEST_SKIP() << "a soak runs with PLAYSHOP_SOAK_MINUTES set (scripts/soak MINUTES)";
    const char* firstSeed = std::getenv("PLAYSHOP_SOAK_SEED");
    // Fractions work: 0.5 gives thirty seconds. The time is looked at between children, so the
    // last one plays to its end beyond it.
    auto until = std::chrono::steady_clock::now() +
                 std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                     std::chrono::duration<double, std::ratio<60>>(std::atof(minutes)));
    long long actions = 0;
    int children = 0, faults = 0;
    std::set<std::string> reached;
    // The seed also decides the kind of child. Starting from the seed of a reported fault plays
    // that child first.
    for (uint32_t i = firstSeed ? uint32_t(std::atol(firstSeed)) : 5000; std::chrono::steady_clock::now() < until; ++i) {
        // Every other child knows the way to its favourite shop and mostly
        // finishes whole trips there; the others wander more.
        bool finisher = i % 2 == 1;
        // Seed 5001 is odd, a finisher: every shop open, 0.95, and the supermarket from (5001 / 2)
        // % 4 = 0. The finishers after it, 5003, 5005 and 5007, take the drugstore, the quick mart
        // and the gas station.
        const Outing run{i, 5, i % 3 == 0 ? -1 : 2000, finisher || i % 4 == 0,
                         finisher ? 0.95 : 0.3 + 0.1 * (i % 7), i % 5 == 0,
                         finisher || i % 3 != 0 ? kModes[(i / 2) % 4] : ""};
        ::testing::TestPartResultArray results;
        // Declared outside the block so that it survives the reporter, whose end hands failures
        // back to the real test before the results are read.
        Loose loose;
        {
            ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            // The array goes in as well because the child has to stop at its own first fault,
            // which the test itself cannot see.
            loose = letLoose(run, &results);
        }
        ++children;
        actions += loose.actions;
        reached.insert(loose.screens.begin(), loose.screens.end());
        if (results.size() > 0) {
            // Counts children, not failed checks: one fault often leaves several results, and the
            // first of them is printed.
            ++faults;
            std::cout << "[ soak     ] fault " << faults << ", " << describe(run) << ":\n"
                      << results.GetTestPartResult(0).message() << "\n";
        }
    }
    std::string screens;
    for (auto& s : reached) screens.append(" ").append(s, 6);
    std::cout << "[ soak     ] " << children << " children, " << actions << " actions, " << faults << " faults; "
              << reached.size() << " of " << kEveryScreen.size() << " screens reached:" << screens << "\n";
    // The intercepted failures never reached the test, so this line is what turns it red, after
    // the whole hunt.
    EXPECT_EQ(faults, 0);
}

}  // namespace
