/*
 * Draws modal alerts on the stage's overlay and keeps the open ones in a list whose last entry is
 * the one on top. show builds the panel, puts it on the overlay, registers it for back requests
 * and appends it to the list. Button taps and back requests both go through press, which looks the
 * label up in the top alert and hands its position to close. close takes the alert out everywhere
 * before its callback runs. The address opener records each address before launching it.
 */
#include "native.h"

#include <algorithm>
#include <iostream>

namespace platform {

namespace {
constexpr double kW = 1136, kH = 768;
constexpr double kPanelW = 720, kPanelH = 400;
constexpr double kButtonW = 220, kButtonH = 90;
const Color kPanelColor{1.0, 0.97, 0.88, 1};
const Color kButtonColor{0.30, 0.69, 0.31, 1};
const Color kInk{0.25, 0.18, 0.10, 1};

std::shared_ptr<Rect> makeRect(double w, double h, Color c) {
    auto r = std::make_shared<Rect>();
    r->setSize(w, h);
    r->fill = c;
    return r;
}

std::shared_ptr<Text> makeText(const std::string& s, double size, double boxW, Color c,
                               const std::function<void(Text&)>& measure) {
    auto t = std::make_shared<Text>();
    t->text = s;
    t->font = "Mecha";
    t->size = size;
    t->boxWidth = boxW;
    t->boxHeight = 0;
    t->fill = c;
    // Without a measure a rough size keeps the bounds sensible.
    if (measure) {
        measure(*t);
    } else {
        // Ten characters at size 40 without a box come out 200 wide and 52 high. The length is
        // counted in bytes.
        t->setSize(boxW > 0 ? boxW : double(s.size()) * size * 0.5, size * 1.3);
    }
    return t;
}
}  // namespace

Alerts::~Alerts() {
    // Alerts still open leave the stage without their callbacks being called.
    for (auto& o : open_) o->panel->removeSelf();
}

GroupPtr Alerts::buildPanel(const AlertInfo& info) {
    auto panel = std::make_shared<Group>();
    panel->name = "alert";

    auto dim = makeRect(kW, kH, {0, 0, 0, 1});
    dim->alpha = 0.5;
    dim->x = kW / 2;
    dim->y = kH / 2;
    dim->name = "alert_dim";
    // Nothing beneath an alert can be touched.
    dim->addListener("touch", [](TouchEvent&) { return true; });
    dim->addListener("tap", [](TouchEvent&) { return true; });
    panel->insert(dim);

    // 16 larger than the box both ways, which leaves a border of 8 on each side.
    auto frame = makeRect(kPanelW + 16, kPanelH + 16, {0.85, 0.62, 0.25, 1});
    frame->x = kW / 2;
    frame->y = kH / 2;
    panel->insert(frame);
    auto box = makeRect(kPanelW, kPanelH, kPanelColor);
    box->x = kW / 2;
    box->y = kH / 2;
    panel->insert(box);

    auto title = makeText(info.title, 52, 0, kInk, measure_);
    title->x = kW / 2;
    title->y = kH / 2 - kPanelH / 2 + 60;
    title->name = "alert_title";
    panel->insert(title);

    auto message = makeText(info.message, 32, kPanelW - 80, kInk, measure_);
    message->x = kW / 2;
    message->y = kH / 2 - 10;
    message->name = "alert_message";
    panel->insert(message);

    // At least 1, because n is unsigned and n - 1 would wrap to a huge number for an alert without
    // buttons.
    size_t n = std::max<size_t>(1, info.buttons.size());
    double gap = 40, total = double(n) * kButtonW + double(n - 1) * gap;
    for (size_t i = 0; i < info.buttons.size(); ++i) {
        auto button = std::make_shared<Group>();
        button->name = "alert_button";
        button->fields.set("label", info.buttons[i]);
        // Centres the row on the canvas. Two buttons take 480 in total, so their centres fall at
        // 438 and 698, either side of 568.
        double cx = kW / 2 - total / 2 + kButtonW / 2 + double(i) * (kButtonW + gap);
        double cy = kH / 2 + kPanelH / 2 - 80;
        auto back = makeRect(kButtonW, kButtonH, kButtonColor);
        back->x = cx;
        back->y = cy;
        button->insert(back);
        auto label = makeText(info.buttons[i], 40, 0, {1, 1, 1, 1}, measure_);
        label->x = cx;
        label->y = cy;
        button->insert(label);
        // The handler outlives this call, so it keeps its own copy of the label rather than a
        // reference into info.
        std::string pressed = info.buttons[i];
        button->addListener("tap", [this, pressed](TouchEvent&) {
            press(pressed);
            return true;
        });
        panel->insert(button);
    }
    return panel;
}

void Alerts::show(AlertInfo info, std::function<void(int)> onPress) {
    std::cerr << "alert: " << info.title << " | " << info.message << "\n";
    auto open = std::make_shared<Open>();
    // The panel is built before info is moved away on the next line.
    open->panel = buildPanel(info);
    open->info = std::move(info);
    open->onPress = std::move(onPress);
    stage_.overlay()->insert(open->panel);
    // Without a button to press, the alert still keeps back requests from
    // what lies beneath it.
    std::string backButton = open->info.buttons.size() == 1 ? open->info.buttons[0] : open->info.backButton;
    // Weak, so that the back stack's closure doesn't keep a closed alert and its panel alive.
    std::weak_ptr<Open> weak = open;
    open->closer = closers_.push(open->panel, [this, weak, backButton] {
        auto shown = weak.lock();
        if (backButton.empty() || !shown || open_.empty() || open_.back() != shown) return;
        press(backButton);
    });
    // Listed before onShow_ runs, so that current() and press() already reach this alert from
    // inside it.
    open_.push_back(open);
    if (onShow_) onShow_(open->info);
}

const AlertInfo* Alerts::current() const { return open_.empty() ? nullptr : &open_.back()->info; }

bool Alerts::press(const std::string& button) {
    if (open_.empty()) return false;
    const auto& buttons = open_.back()->info.buttons;
    // With two equal labels the first one counts. For the buttons No and Yes, pressing Yes passes
    // 2 to the callback.
    auto it = std::find(buttons.begin(), buttons.end(), button);
    if (it == buttons.end()) return false;
    close(open_.size() - 1, int(it - buttons.begin()) + 1);
    return true;
}

void Alerts::close(size_t index, int button) {
    // This copy keeps the alert alive once it is erased from the list. The callback comes last, so
    // it finds the alert gone and may show another.
    auto open = open_[index];
    open_.erase(open_.begin() + long(index));
    closers_.remove(open->closer);
    open->panel->removeSelf();
    if (open->onPress) open->onPress(button);
}

void UrlOpener::open(const std::string& address) {
    std::cerr << "opening " << address << "\n";
    opened_.push_back(address);
    launch(address);
}

std::vector<std::string> UrlOpener::takeOpened() {
    auto out = std::move(opened_);
    // A moved-from vector has no promised content, so it is emptied explicitly for the next
    // addresses.
    opened_.clear();
    return out;
}

}  // namespace platform
