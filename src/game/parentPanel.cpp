/*
 * Builds the grown-ups' card on the stage's overlay, and the held button that leads to it. A full
 * press opens the gate, the solved gate calls open(), and open() assembles the card, stores the
 * panel in the module's state and registers a closer for back requests. The choices keep no value
 * of their own: a tap passes a changed copy of the settings to changeParentSettings, then the
 * faces are drawn again from game.parents. close() takes back the stored panel, the closer and the
 * group.
 */
#include "parentPanel.h"

#include "parentGate.h"

#include <memory>

namespace game::parentPanel {

namespace {

const std::string kModule = "parentPanel";
const std::string kImages = "assets/images/buttons/";
constexpr double kCardW = 800, kCardH = 640;
constexpr double kCardTop = H / 2 - kCardH / 2;
// Rows count down from the card's top edge. With four switches the reminder is the fifth row, at
// 130 + 4 * 84 = 466, and the buttons' centres lie at 640 - 78 = 562. One more switch would move
// the reminder to 550, onto the buttons.
constexpr double kFirstRowY = kCardTop + 130, kRowStep = 84;
constexpr double kLabelX = W / 2 - 220;
constexpr double kChoicesX = W / 2 + 150;  // the middle of a row's choices
const platform::Color kInk{0.36, 0.24, 0.18, 1};
const platform::Color kWhite{1, 1, 1, 1};

// Two faces share one spot, and showChosen() leaves exactly one of them visible, by what isChosen
// reads from the settings.
struct Choice {
    platform::GroupPtr group;
    platform::ImagePtr on, off;
    std::function<bool(const ParentSettings&)> isChosen;
};

// closer stays 0 until open() pushes the panel on the back stack; close() needs it to take that
// entry off again.
struct Panel {
    platform::GroupPtr group;
    std::vector<Choice> choices;
    platform::BackStack::Id closer = 0;
};
using PanelPtr = std::shared_ptr<Panel>;

// Returns a shared pointer of its own, so a panel closed while a caller is using it lives until
// that caller is done. Null when none is stored.
PanelPtr openPanel(Game& game) {
    auto* open = game.moduleState[kModule].get<PanelPtr>("open");
    return open ? *open : nullptr;
}

void showChosen(Game& game, Panel& panel) {
    for (auto& choice : panel.choices) {
        bool chosen = choice.isChosen(game.parents);
        choice.on->isVisible = chosen;
        choice.off->isVisible = !chosen;
    }
}

// The change is made on a copy and handed over whole, so game.parents still holds the old values
// when changeParentSettings starts. The faces are then read back from game.parents, not from the
// copy, and a panel that is no longer open is skipped.
void choose(Game& game, const std::function<void(ParentSettings&)>& change) {
    game.rt.bus.dispatch("button_sound");
    ParentSettings next = game.parents;
    change(next);
    game.changeParentSettings(next);
    if (auto panel = openPanel(game)) showChosen(game, *panel);
}

platform::TextPtr addText(Game& game, const platform::GroupPtr& group, const std::string& words, double size,
                          double x, double y, platform::Color color = kInk) {
    auto text = game.rt.newText(words, "Mecha", size);
    text->fill = color;
    text->x = x;
    text->y = y;
    group->insert(text);
    return text;
}

// A card-shaped button with its words on it; the tap does `action`.
platform::GroupPtr addButton(Game& game, Panel& panel, const std::string& name, const std::string& image,
                             double width, double height, double x, double y, const std::string& words,
                             std::function<void()> action) {
    auto button = std::make_shared<platform::Group>();
    button->name = name;
    auto face = game.rt.newImage(kImages + image, width, height);
    face->x = x;
    face->y = y;
    button->insert(face);
    addText(game, button, words, 34, x, y - 3, kWhite);
    button->addListener("touch", [](platform::TouchEvent&) { return true; });
    button->addListener("tap", [action = std::move(action)](platform::TouchEvent&) {
        action();
        return true;
    });
    panel.group->insert(button);
    return button;
}

// The tap listener holds the game and its own change, not the Choice or the Panel, so the vector
// may move its choices about as more are added.
void addChoice(Game& game, Panel& panel, const std::string& key, const std::string& value, const std::string& words,
               double x, double y, double width, std::function<bool(const ParentSettings&)> isChosen,
               std::function<void(ParentSettings&)> change) {
    Choice choice;
    choice.group = std::make_shared<platform::Group>();
    choice.group->name = choiceName(key, value);
    choice.group->fields.set("setting", key);
    choice.group->fields.set("value", value);
    // Both faces are inserted at the same place and neither is hidden here; open() settles that
    // with showChosen() once all the choices exist.
    for (bool on : {false, true}) {
        auto face = game.rt.newImage(kImages + (on ? "parent_choice_on.png" : "parent_choice_off.png"), width,
                                     kChoiceH);
        face->x = x;
        face->y = y;
        choice.group->insert(face);
        (on ? choice.on : choice.off) = face;
    }
    addText(game, choice.group, words, 32, x, y - 3, kWhite);
    choice.group->addListener("touch", [](platform::TouchEvent&) { return true; });
    choice.group->addListener("tap", [&game, change = std::move(change)](platform::TouchEvent&) {
        choose(game, change);
        return true;
    });
    choice.isChosen = std::move(isChosen);
    panel.group->insert(choice.group);
    panel.choices.push_back(std::move(choice));
}

void addSwitchRows(Game& game, Panel& panel) {
    double y = kFirstRowY;
    for (const auto& row : parentSwitches()) {
        addText(game, panel.group, row.label, 36, kLabelX, y);
        // "On" sits 150 / 2 + 6 = 81 left of kChoicesX and "Off" 81 right of it, which leaves 12
        // between the two.
        for (bool on : {true, false}) {
            auto member = row.value;
            addChoice(game, panel, row.key, on ? "on" : "off", on ? "On" : "Off",
                      kChoicesX + (on ? -1 : 1) * (kChoiceW / 2 + 6), y, kChoiceW,
                      [member, on](const ParentSettings& s) { return s.*member == on; },
                      [member, on](ParentSettings& s) { s.*member = on; });
        }
        y += kRowStep;
    }
    addText(game, panel.group, "Break reminder", 36, kLabelX, y);
    const double width = 100, gap = 8;
    // Centre of the first of four buttons: 200 + 12 - 50 = 162 left of kChoicesX, the others
    // following at -54, 54 and 162. The factors 2 and 1.5 are half of four widths and half of
    // three gaps, so another number of choices needs other factors.
    double left = kChoicesX - 2 * width - 1.5 * gap + width / 2;
    for (size_t i = 0; i < kBreakReminderChoices.size(); ++i) {
        // Zero reads "Off" on the button, but its name still ends in the number:
        // "parent_breakReminderMinutes_0".
        int minutes = kBreakReminderChoices[i];
        addChoice(game, panel, parentSettings::kBreakReminderKey, std::to_string(minutes),
                  minutes ? std::to_string(minutes) : "Off", left + double(i) * (width + gap), y, width,
                  [minutes](const ParentSettings& s) { return s.breakReminderMinutes == minutes; },
                  [minutes](ParentSettings& s) { s.breakReminderMinutes = minutes; });
    }
}

// Starting again throws away the coins and the opened shops: asked first.
void askToStartAgain(Game& game) {
    game.rt.bus.dispatch("button_sound");
    game.rt.alerts.show({"Start again?", "All coins and opened shops will be lost.", {"Cancel", "Start again"}},
                        [&game](int button) {
                            // Buttons are counted from 1, so 2 is "Start again"; every other
                            // answer leaves the save as it is.
                            if (button != 2) return;
                            game.fileParsing.saveShopData(FileParsing::freshRecord());
                            game.rt.alerts.show({"Started again", "The game starts from the beginning.", {"Okay"}});
                        });
}

// Must come before the rest of the panel: later insertions are drawn on top, so the card covers
// the dimmed screen and the rows and buttons cover the card.
void addBackdrop(Game& game, Panel& panel) {
    auto dim = game.rt.newRect(W, H);
    dim->fill = {0, 0, 0, 1};
    dim->alpha = 0.6;
    dim->x = W / 2;
    dim->y = H / 2;
    dim->name = "parent_panel_outside";
    dim->addListener("touch", [](platform::TouchEvent&) { return true; });
    dim->addListener("tap", [&game](platform::TouchEvent&) {
        close(game);
        return true;
    });
    panel.group->insert(dim);
    auto card = game.rt.newImage(kImages + "parent_card.png", kCardW, kCardH);
    card->x = W / 2;
    card->y = H / 2;
    card->name = "parent_panel_card";
    // The card takes its own touches and taps. Without this a tap between two buttons would reach
    // the dimmed screen behind and close the panel.
    card->addListener("touch", [](platform::TouchEvent&) { return true; });
    card->addListener("tap", [](platform::TouchEvent&) { return true; });
    panel.group->insert(card);
}

// What runs during one press, 0 meaning nothing. The touch listener and the timer share it, so
// either can end the press.
struct Hold {
    platform::TweenHandle timer = 0, swell = 0;
};

// Can be called with no press going on: handles at 0 are skipped and the scale returns to 1 in any
// case.
void letGo(Game& game, platform::DisplayObject& control, Hold& hold) {
    if (hold.timer) game.rt.tweens.cancel(hold.timer);
    if (hold.swell) game.rt.tweens.cancel(hold.swell);
    hold = {};
    control.xScale = control.yScale = 1;
}

// The edges count as inside; a control without bounds counts as not under the finger.
bool isOver(const platform::DisplayObject& control, const platform::TouchEvent& e) {
    auto box = control.contentBounds();
    return box && e.x >= box->xMin && e.x <= box->xMax && e.y >= box->yMin && e.y <= box->yMax;
}

}  // namespace

platform::ImagePtr newControl(Game& game, const std::string& tag) {
    auto control = game.rt.newImage(kImages + "button_parents.png", kControlSize, kControlSize);
    control->name = "button_parents";
    auto hold = std::make_shared<Hold>();
    control->addListener("touch", [&game, tag, hold](platform::TouchEvent& e) {
        auto& self = *e.target;
        if (e.phase == platform::Phase::Began) {
            // Ends whatever an earlier press left running, so two timers never count at once for
            // this control.
            letGo(game, self, *hold);
            // With the focus, the control keeps getting this finger's moves after it has slid off,
            // which is how the Moved branch notices it.
            game.rt.stage.setFocus(e.target);
            // It swells while held, so a grown-up sees that holding works.
            platform::TweenSpec swell;
            swell.to.xScale = swell.to.yScale = 1.3;
            swell.time = kHoldMs;
            swell.tag = tag;
            hold->swell = game.rt.tweens.to(e.target, std::move(swell));
            // Held weakly, so this capture does not keep a removed control alive; if it is gone
            // when the time is up, no gate opens.
            std::weak_ptr<platform::DisplayObject> weak = e.target;
            hold->timer = game.rt.tweens.after(kHoldMs, [&game, weak, hold] {
                // This timer has just fired, so its handle is cleared first and letGo() cancels
                // only the swell.
                hold->timer = 0;
                auto held = weak.lock();
                if (!held) return;
                letGo(game, *held, *hold);
                // The focus is given up before the gate opens, so that touches can reach the
                // gate's keys.
                game.rt.stage.setFocus(nullptr);
                game.rt.bus.dispatch("button_sound");
                parentGate::open(game, [&game] { open(game); });
            }, tag, e.target);
        } else if (e.phase == platform::Phase::Moved) {
            // Sliding off ends the hold for good, since only a new press starts the timer; the
            // focus stays until the finger lifts.
            if (!isOver(self, e)) letGo(game, self, *hold);
        } else {
            letGo(game, self, *hold);
            game.rt.stage.setFocus(nullptr);
        }
        return true;
    });
    control->addListener("tap", [](platform::TouchEvent&) { return true; });
    return control;
}

std::string choiceName(const std::string& key, const std::string& value) { return "parent_" + key + "_" + value; }

void open(Game& game) {
    close(game);
    auto panel = std::make_shared<Panel>();
    panel->group = std::make_shared<platform::Group>();
    panel->group->name = "parent_panel";
    addBackdrop(game, *panel);
    addText(game, panel->group, "For grown-ups", 48, W / 2, kCardTop + 56);
    addSwitchRows(game, *panel);
    const double buttonsY = kCardTop + kCardH - 78;
    addButton(game, *panel, "parent_start_again", "parent_wide.png", 300, 80, W / 2 - 170, buttonsY, "Start again",
              [&game] { askToStartAgain(game); });
    auto done = [&game] {
        game.rt.bus.dispatch("button_sound");
        close(game);
    };
    addButton(game, *panel, "parent_done", "parent_wide.png", 300, 80, W / 2 + 170, buttonsY, "Done", done);
    // Has to follow the last addChoice(), as it only sets the faces already listed in the panel.
    showChosen(game, *panel);
    game.rt.stage.overlay()->insert(panel->group);
    game.moduleState[kModule].set("open", panel);
    // A back request is "Done".
    panel->closer = game.rt.closers.push(panel->group, done);
}

// The stored pointer is erased before the group is removed, so from then on isOpen() is false and
// a second close() returns at once. The local pointer keeps the panel alive to the end.
void close(Game& game) {
    auto panel = openPanel(game);
    if (!panel) return;
    game.moduleState[kModule].erase("open");
    game.rt.closers.remove(panel->closer);
    panel->group->removeSelf();
}

bool isOpen(Game& game) { return openPanel(game) != nullptr; }

}  // namespace game::parentPanel
