/*
 * Asks for digits written as words and runs onSolved once the matching keys are tapped in order; a
 * wrong key, a tap beside the card or a back request runs onTurnedAway instead. The open gate is
 * kept in the game's moduleState, so a game has at most one, and the handlers look it up there
 * afresh. Both outcomes pass through takeDown() before their callback runs, so a callback may open
 * a new gate.
 */
#include "parentGate.h"

#include <array>
#include <memory>

namespace game::parentGate {

namespace {

const std::string kModule = "parentGate";
const std::string kTitle = "For grown-ups";
const std::string kImages = "assets/images/buttons/";
constexpr double kCardW = 800, kCardH = 640;
constexpr double kKeyGap = 18;
const platform::Color kInk{0.36, 0.24, 0.18, 1};

// asked and slots run in parallel, one entry for each digit; tapped counts the digits already
// right and is also the index of the next.
struct Gate {
    platform::GroupPtr group;
    std::vector<int> asked;
    size_t tapped = 0;
    std::vector<platform::TextPtr> slots;
    std::function<void()> onSolved, onTurnedAway;
    platform::BackStack::Id closer = 0;
};
using GatePtr = std::shared_ptr<Gate>;

GatePtr openGate(Game& game) {
    auto* open = game.moduleState[kModule].get<GatePtr>("open");
    return open ? *open : nullptr;
}

// Takes the gate down and hands back what it was to run.
GatePtr takeDown(Game& game) {
    // This pointer keeps the gate alive after its entry is erased, so the caller can still run a
    // callback. A second call finds no entry and returns null, so one gate cannot end twice.
    auto gate = openGate(game);
    if (!gate) return nullptr;
    game.moduleState[kModule].erase("open");
    game.rt.closers.remove(gate->closer);
    gate->group->removeSelf();
    return gate;
}

void turnAway(Game& game) {
    auto gate = takeDown(game);
    if (gate && gate->onTurnedAway) gate->onTurnedAway();
}

void pressed(Game& game, int digit) {
    auto gate = openGate(game);
    if (!gate) return;
    game.rt.bus.dispatch("button_sound");
    // tapped is in range here because the last right digit takes the gate down. One wrong key ends
    // the attempt: with 3, 7, 2 asked, tapping 3 fills the first slot and then 5 turns the player
    // away.
    if (gate->asked[gate->tapped] != digit) {
        turnAway(game);
        return;
    }
    auto& slot = gate->slots[gate->tapped];
    slot->text = std::to_string(digit);
    game.rt.relayout(*slot);
    if (++gate->tapped < gate->asked.size()) return;
    takeDown(game);
    // The local gate pointer still holds the callback, though takeDown() has removed the gate from
    // the game.
    if (gate->onSolved) gate->onSolved();
}

platform::TextPtr addText(Game& game, Gate& gate, const std::string& words, double size, double x, double y,
                          const std::string& name, double boxWidth = 0) {
    auto text = game.rt.newText(words, "Mecha", size, boxWidth);
    text->fill = kInk;
    text->x = x;
    text->y = y;
    text->name = name;
    gate.group->insert(text);
    return text;
}

// Beside the card is "outside": a tap there closes the gate. Touches never
// reach what lies beneath.
void addBackdrop(Game& game, Gate& gate) {
    auto dim = game.rt.newRect(W, H);
    dim->fill = {0, 0, 0, 1};
    dim->alpha = 0.6;
    dim->x = W / 2;
    dim->y = H / 2;
    dim->name = "parent_gate_outside";
    dim->addListener("touch", [](platform::TouchEvent&) { return true; });
    dim->addListener("tap", [&game](platform::TouchEvent&) {
        turnAway(game);
        return true;
    });
    gate.group->insert(dim);

    auto card = game.rt.newImage(kImages + "parent_card.png", kCardW, kCardH);
    card->x = W / 2;
    card->y = H / 2;
    card->name = "parent_gate_card";
    // The card answers touches and taps itself, so a tap between the keys does not fall through to
    // the backdrop and close the gate.
    card->addListener("touch", [](platform::TouchEvent&) { return true; });
    card->addListener("tap", [](platform::TouchEvent&) { return true; });
    gate.group->insert(card);
}

void addKeys(Game& game, Gate& gate) {
    const double step = kKeySize + kKeyGap;
    const double top = H / 2 - 24;
    for (int digit = 1; digit <= 9; ++digit) {
        // Three columns around the middle, rows going down from top: digit 6 gives column 1 and
        // row 1, so x is 568 + step and y is 360 + step.
        double x = W / 2 + double((digit - 1) % 3 - 1) * step;
        double y = top + double((digit - 1) / 3) * step;
        auto key = std::make_shared<platform::Group>();
        key->name = "parent_gate_key";
        key->fields.set("digit", double(digit));
        key->x = x;
        key->y = y;
        auto face = game.rt.newImage(kImages + "parent_key.png", kKeySize, kKeySize);
        key->insert(face);
        auto label = game.rt.newText(std::to_string(digit), "Mecha", 56);
        label->fill = kInk;
        label->y = -4;
        key->insert(label);
        key->addListener("touch", [](platform::TouchEvent&) { return true; });
        // Captures the digit and not the gate, so a tap that comes after the gate is down finds
        // none in pressed() and does nothing.
        key->addListener("tap", [&game, digit](platform::TouchEvent&) {
            pressed(game, digit);
            return true;
        });
        gate.group->insert(key);
    }
}

std::string askedInWords(const std::vector<int>& asked) {
    std::string words;
    // The digits 3, 7, 2 become "three, seven, two".
    for (size_t i = 0; i < asked.size(); ++i) words += (i ? ", " : "") + std::string(numberWord(asked[i]));
    return words;
}

}  // namespace

const char* numberWord(int digit) {
    // The entry for zero lets a digit serve as its own index, though the gate has no key for it.
    static const std::array<const char*, 10> words = {"zero", "one", "two",   "three", "four",
                                                      "five", "six", "seven", "eight", "nine"};
    return digit >= 0 && digit <= 9 ? words[size_t(digit)] : "";
}

void open(Game& game, std::function<void()> onSolved, std::function<void()> onTurnedAway) {
    // An earlier gate is dropped without running either of its callbacks.
    close(game);
    auto gate = std::make_shared<Gate>();
    gate->onSolved = std::move(onSolved);
    gate->onTurnedAway = std::move(onTurnedAway);
    // Starts at 1 because the keys do; each draw is separate, so a digit may come twice.
    for (int i = 0; i < kDigitsAsked; ++i) gate->asked.push_back(game.rt.random.range(1, 9));
    gate->group = std::make_shared<platform::Group>();
    gate->group->name = "parent_gate";
    addBackdrop(game, *gate);

    const double cardTop = H / 2 - kCardH / 2;
    addText(game, *gate, kTitle, 48, W / 2, cardTop + 56, "parent_gate_title");
    addText(game, *gate, "Tap the numbers " + askedInWords(gate->asked), 34, W / 2, cardTop + 118,
            "parent_gate_task", kCardW - 80);
    // Slots stand 70 units apart with the second on the card's middle line: the first is at 498,
    // the second at 568.
    for (int i = 0; i < kDigitsAsked; ++i)
        gate->slots.push_back(addText(game, *gate, "_", 48, W / 2 + double(i - 1) * 70, cardTop + 176,
                                      "parent_gate_slot"));
    addKeys(game, *gate);
    // On the overlay the gate also counts as an open modal for IdleHint, which shows no hand
    // meanwhile.
    game.rt.stage.overlay()->insert(gate->group);
    game.moduleState[kModule].set("open", gate);
    // A back request is a tap beside the card.
    gate->closer = game.rt.closers.push(gate->group, [&game] { turnAway(game); });
    // The title is said aloud, so a child who cannot read knows to fetch a
    // grown-up; the numbers never are, or the gate would keep no child out.
    game.rt.bus.dispatch("speak", platform::Fields().set("text", kTitle));
}

void openAddress(Game& game, const std::string& address, std::function<void()> after) {
    // The address is copied into the callback, since it is needed long after this call returns.
    // Being turned away opens nothing and does not run after.
    open(game, [&game, address, after = std::move(after)] {
        game.rt.urls().open(address);
        if (after) after();
    });
}

void close(Game& game) { takeDown(game); }

bool isOpen(Game& game) { return openGate(game) != nullptr; }

std::vector<int> asked(Game& game) {
    auto gate = openGate(game);
    return gate ? gate->asked : std::vector<int>{};
}

}  // namespace game::parentGate
