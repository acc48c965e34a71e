/*
 * Keeps the plan of which pictures each screen shows, and holds pictures ahead of need within a
 * byte budget. mayLeadTo and mayShow only note what is wanted; settle turns the notes into holds
 * at the end of the frame, and usePlan does so at once. These calls begin with catchUp, which
 * compares the composer's entry number with the one the notes belong to. When a new screen was
 * entered, the old holds move to previous_, where they last until settle has taken the new ones.
 */
#include "preparer.h"

#include "composer.h"
#include "files.h"

#include <algorithm>
#include <iostream>
#include <sstream>

namespace platform {

namespace {

// Two sizes of zero or more, written as numbers and nothing else.
std::optional<Size> sizeOf(const std::string& width, const std::string& height) {
    auto number = [](const std::string& text) -> std::optional<double> {
        std::istringstream in(text);
        double value = 0;
        // The text must be used up to its end, so "12px" is refused. Writing the test as !(value
        // >= 0) turns away a NaN as well as negatives.
        if (!(in >> value) || !in.eof() || !(value >= 0) || value > 1e6) return std::nullopt;
        return value;
    };
    auto w = number(width), h = number(height);
    if (!w || !h) return std::nullopt;
    return Size{*w, *h};
}

}  // namespace

void ScreenPlan::add(const std::string& key, const std::string& picture, std::optional<Size> made) {
    if (made) {
        // The largest width and height are kept separately: 100 by 50 and then 60 by 80 gives 100
        // by 80. This happens even when the screen already lists the picture.
        auto [known, added] = made_.try_emplace(picture, *made);
        if (!added)
            known->second = {std::max(known->second.width, made->width), std::max(known->second.height, made->height)};
    }
    auto& pictures = screens_[key];
    // A repeated picture keeps its first place. The order matters, since holdInTurns takes
    // pictures from the front.
    for (const auto& known : pictures)
        if (known == picture) return;
    pictures.push_back(picture);
}

void ScreenPlan::merge(const ScreenPlan& other) {
    for (const auto& [key, pictures] : other.screens_)
        for (const auto& picture : pictures) add(key, picture, other.madeSize(picture));
}

std::optional<Size> ScreenPlan::madeSize(const std::string& picture) const {
    auto found = made_.find(picture);
    if (found == made_.end()) return std::nullopt;
    return found->second;
}

const std::vector<std::string>& ScreenPlan::pictures(const std::string& key) const {
    // Gives unknown keys an empty list that outlives the call, without adding the key to the plan.
    static const std::vector<std::string> none;
    auto found = screens_.find(key);
    return found == screens_.end() ? none : found->second;
}

std::string ScreenPlan::write() const {
    std::string out =
        "# The pictures each screen shows when it is entered: screen, tab, picture, and where known\n"
        "# tab, width, tab, height of the largest image made of it.\n";
    for (const auto& [key, pictures] : screens_)
        for (const auto& picture : pictures) {
            out += key + "\t" + picture;
            if (auto made = madeSize(picture)) {
                std::ostringstream size;
                size << "\t" << made->width << "\t" << made->height;
                out += size.str();
            }
            out += "\n";
        }
    return out;
}

ScreenPlan ScreenPlan::read(const std::string& text, const std::string& fileName) {
    ScreenPlan plan;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A file with Windows line ends would otherwise carry the carriage return into the last
        // field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
        bool named = fields.size() >= 2 && !fields[0].empty() && !fields[1].empty();
        std::optional<Size> made;
        if (named && fields.size() == 4) made = sizeOf(fields[2], fields[3]);
        // Two fields or four are accepted, and four only when both sizes parse. A line with a
        // width but no height is skipped.
        if (!named || (fields.size() != 2 && !made)) {
            std::cerr << fileName << ":" << number << ": not a screen and a picture (and its size); skipped\n";
            continue;
        }
        plan.add(fields[0], fields[1], made);
    }
    return plan;
}

void ScreenPreparer::catchUp() {
    // The entry number, not the screen's name, tells screens apart, so entering the same screen
    // again starts afresh.
    if (current_.entry == composer_.entries()) return;
    // Kept until the end of the frame: the screen just entered takes its
    // own holds of what it shows meanwhile.
    previous_.holds.merge(current_.holds);
    // Clears the byte count too, so the new screen has the whole budget even while previous_ still
    // holds pictures.
    current_ = {};
    current_.entry = composer_.entries();
}

void ScreenPreparer::usePlan(ScreenPlan plan) {
    plan_ = std::move(plan);
    catchUp();
    // Makes requests noted before the plan came count again; pictures already held are passed over
    // in holdOne.
    current_.pending = true;
    holdInTurns();
}

void ScreenPreparer::mayLeadTo(const std::string& name, const Fields& params) {
    catchUp();
    std::string key = screenKey(name, params);
    // The same screen with the same key is noted once, so it doesn't get two pictures a turn.
    for (const auto& known : current_.next)
        if (known.key == key) return;
    current_.next.push_back({name, params, key});
    current_.pending = true;
}

void ScreenPreparer::mayShow(const std::vector<std::string>& pictures) {
    catchUp();
    current_.shown.push_back(pictures);
    // Remembers the place among the screens: after one mayLeadTo this stores 1, and the list goes
    // between the first screen and the second.
    current_.shownAfter.push_back(current_.next.size());
    current_.pending = true;
}

// What was asked for, in the order asked, taken in turns: the first picture
// of each, then the second of each, and so on, each that fits what is left of
// the budget. A plan lists first what every entry of a screen shows (its
// layout's scenery), so every screen named gets that before any gets the
// pictures only some entries draw.
void ScreenPreparer::holdInTurns() {
    // Without a plan, pending stays set, so the requests wait for usePlan.
    if (!current_.pending || plan_.all().empty()) return;
    current_.pending = false;
    std::vector<const std::vector<std::string>*> lists;
    size_t shown = 0;
    // Runs one step past the last screen to pick up lists that were asked for after it.
    for (size_t i = 0; i <= current_.next.size(); ++i) {
        for (; shown < current_.shown.size() && current_.shownAfter[shown] == i; ++shown)
            lists.push_back(&current_.shown[shown]);
        if (i < current_.next.size()) lists.push_back(&plan_.pictures(current_.next[i].key));
    }
    // Lists of three and one pictures are taken as A1, B1, A2, A3. The first turn that no list can
    // fill ends the loop.
    for (size_t turn = 0;; ++turn) {
        bool more = false;
        for (const auto* pictures : lists) {
            if (turn >= pictures->size()) continue;
            more = true;
            holdOne((*pictures)[turn]);
        }
        if (!more) return;
    }
}

void ScreenPreparer::holdOne(const std::string& picture) {
    if (current_.holds.count(picture) || !Files::staysInside(picture)) return;
    std::optional<Size> made = plan_.madeSize(picture);
    double bytes = bytes_(picture, made);
    // Only this picture is passed over, and a smaller one may still fit: with room for 40, sizes
    // 30, 15 and 8 leave 30 and 8 held.
    if (current_.bytes + bytes > budget_) return;
    // A null token means nothing was kept, so it uses none of the budget.
    if (auto held = hold_(picture, made)) {
        current_.holds.emplace(picture, std::move(held));
        current_.bytes += bytes;
    }
}

const std::vector<ScreenPreparer::Next>& ScreenPreparer::expected() const {
    static const std::vector<Next> none;
    // Being const, this can't catch up; notes from an earlier entry are answered as none.
    return current_.entry == composer_.entries() ? current_.next : none;
}

size_t ScreenPreparer::heldPictures() const {
    return current_.entry == composer_.entries() ? current_.holds.size() : 0;
}

void ScreenPreparer::settle() {
    catchUp();
    // Before letting go of the screen before's: what both want stays held.
    holdInTurns();
    // Drops the old tokens. If no screen was entered since the last settle, there are none to
    // drop.
    previous_ = {};
}

}  // namespace platform
