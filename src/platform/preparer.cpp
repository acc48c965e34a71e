#include "preparer.h"

#include "composer.h"
#include "files.h"

#include <iostream>
#include <sstream>

namespace platform {

void ScreenPlan::add(const std::string& key, const std::string& picture) {
    auto& pictures = screens_[key];
    for (const auto& known : pictures)
        if (known == picture) return;
    pictures.push_back(picture);
}

void ScreenPlan::merge(const ScreenPlan& other) {
    for (const auto& [key, pictures] : other.screens_)
        for (const auto& picture : pictures) add(key, picture);
}

const std::vector<std::string>& ScreenPlan::pictures(const std::string& key) const {
    static const std::vector<std::string> none;
    auto found = screens_.find(key);
    return found == screens_.end() ? none : found->second;
}

std::string ScreenPlan::write() const {
    std::string out = "# The pictures each screen shows when it is entered: screen, tab, picture.\n";
    for (const auto& [key, pictures] : screens_)
        for (const auto& picture : pictures) out += key + "\t" + picture + "\n";
    return out;
}

ScreenPlan ScreenPlan::read(const std::string& text, const std::string& fileName) {
    ScreenPlan plan;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t tab = line.find('\t');
        if (tab == 0 || tab == std::string::npos || tab + 1 == line.size()) {
            std::cerr << fileName << ":" << number << ": not a screen and a picture; skipped\n";
            continue;
        }
        plan.add(line.substr(0, tab), line.substr(tab + 1));
    }
    return plan;
}

void ScreenPreparer::catchUp() {
    if (current_.entry == composer_.entries()) return;
    // Kept until the end of the frame: the screen just entered takes its
    // own holds of what it shows meanwhile.
    previous_.holds.merge(current_.holds);
    current_ = {};
    current_.entry = composer_.entries();
}

void ScreenPreparer::mayLeadTo(const std::string& name, const Fields& params) {
    catchUp();
    std::string key = screenKey(name, params);
    for (const auto& known : current_.next)
        if (known.key == key) return;
    current_.next.push_back({name, params, key});
    for (const auto& picture : plan_.pictures(key)) {
        if (current_.holds.count(picture) || !Files::staysInside(picture)) continue;
        if (auto held = hold_(picture)) current_.holds.emplace(picture, std::move(held));
    }
}

const std::vector<ScreenPreparer::Next>& ScreenPreparer::expected() const {
    static const std::vector<Next> none;
    return current_.entry == composer_.entries() ? current_.next : none;
}

size_t ScreenPreparer::heldPictures() const {
    return current_.entry == composer_.entries() ? current_.holds.size() : 0;
}

void ScreenPreparer::settle() {
    catchUp();
    previous_ = {};
}

}  // namespace platform
