#include "automation/scriptDriver.h"

#include "utility/animation.h"
#include "utility/assetManager.h"

#include <cmath>
#include <filesystem>
#include <iomanip>

namespace automation {

using platform::DisplayObject;
using platform::ObjectPtr;

namespace {

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

bool parseNumbers(const std::vector<std::string>& args, size_t from, std::vector<double>& out) {
    for (size_t i = from; i < args.size(); ++i) {
        try {
            size_t used = 0;
            double v = std::stod(args[i], &used);
            if (used != args[i].size() || !std::isfinite(v)) return false;
            out.push_back(v);
        } catch (...) {
            return false;
        }
    }
    return true;
}

std::string rest(const std::string& line, const std::string& command) {
    auto at = line.find(command);
    std::string r = line.substr(at + command.size());
    r.erase(0, r.find_first_not_of(" \t"));
    r.erase(r.find_last_not_of(" \t\r") + 1);
    return r;
}

// Every object on the stage, drawing order, the overlay last.
void allObjects(platform::Runtime& rt, const std::function<void(const ObjectPtr&)>& visit) {
    platform::forEachObject(rt.stage.root(), visit);
    platform::forEachObject(rt.stage.overlay(), visit);
}

platform::Point anchorOnStage(const DisplayObject& o) {
    if (auto* parent = o.parent()) return parent->stageTransform().apply({o.x, o.y});
    return {o.x, o.y};
}

std::string boundsText(const DisplayObject& o) {
    auto p = anchorOnStage(o);
    auto b = o.contentBounds().value_or(platform::Bounds{p.x, p.y, p.x, p.y});
    return formatNumber(p.x) + " " + formatNumber(p.y) + " " + formatNumber(b.xMin) + " " +
           formatNumber(b.yMin) + " " + formatNumber(b.xMax) + " " + formatNumber(b.yMax);
}

std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

}  // namespace

std::string formatNumber(double value) {
    double r = std::round(value * 100) / 100;
    if (r == 0) r = 0;  // no "-0"
    std::ostringstream s;
    s << std::fixed << std::setprecision(2) << r;
    std::string t = s.str();
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.') t.pop_back();
    return t;
}

ScriptDriver::ScriptDriver(platform::Runtime& rt, game::Game& game, std::ostream& out, std::ostream& err)
    : rt_(rt), game_(game), out_(out), err_(err) {}

void ScriptDriver::addCommand(const std::string& name, Command command) { extra_[name] = std::move(command); }

int ScriptDriver::run(std::istream& script) {
    int number = 0;
    for (std::string line; std::getline(script, line);) {
        ++number;
        if (!runLine(line, number)) return 1;
        out_.flush();
    }
    return 0;
}

void ScriptDriver::advance(double ms) {
    // Whole frames, then what is left, so the clock moves by exactly ms.
    while (ms >= platform::kFrameMs - 1e-9) {
        rt_.frame(platform::kFrameMs);
        ms -= platform::kFrameMs;
    }
    if (ms > 1e-9) rt_.frame(ms);
}

bool ScriptDriver::runLine(const std::string& line, int lineNumber) {
    auto args = words(line);
    if (args.empty() || args[0][0] == '#') return true;
    const std::string& cmd = args[0];
    std::vector<double> v;
    auto bad = [&](const std::string& why) {
        err_ << "script line " << lineNumber << ": " << why << ": " << line << "\n";
        return false;
    };
    auto numbers = [&](size_t min, size_t max) {
        return args.size() - 1 >= min && args.size() - 1 <= max && parseNumbers(args, 1, v);
    };

    if (cmd == "wait") {
        if (!numbers(1, 1) || v[0] < 0) return bad("wait takes one duration in milliseconds");
        advance(v[0]);
    } else if (cmd == "tap") {
        if (!numbers(2, 2)) return bad("tap takes X Y");
        rt_.touch(platform::Phase::Began, v[0], v[1]);
        rt_.touch(platform::Phase::Ended, v[0], v[1]);
    } else if (cmd == "down" || cmd == "move" || cmd == "up") {
        if (!numbers(2, 2)) return bad(cmd + " takes X Y");
        auto phase = cmd == "down" ? platform::Phase::Began : cmd == "move" ? platform::Phase::Moved : platform::Phase::Ended;
        rt_.touch(phase, v[0], v[1]);
    } else if (cmd == "drag") {
        if (!numbers(4, 6)) return bad("drag takes X1 Y1 X2 Y2 [MS] [STEPS]");
        if (!drag(v)) return bad("drag needs a duration of at least 0 and at least one step");
    } else if (cmd == "scene") {
        if (args.size() != 1) return bad("scene takes nothing");
        out_ << "scene " << game_.state._currentScene.value_or("none") << "\n";
    } else if (cmd == "find") {
        if (args.size() != 2) return bad("find takes one name");
        find(args[1]);
    } else if (cmd == "buttons" || cmd == "texts" || cmd == "alert" || cmd == "save" || cmd == "sounds" ||
               cmd == "urls" || cmd == "ads") {
        if (args.size() != 1) return bad(cmd + " takes nothing");
        if (cmd == "buttons") buttons();
        if (cmd == "texts") texts();
        if (cmd == "alert") alert();
        if (cmd == "save") save();
        if (cmd == "sounds") sounds();
        if (cmd == "urls") urls();
        if (cmd == "ads") ads();
    } else if (cmd == "press") {
        if (args.size() < 2) return bad("press takes a button label");
        std::string label = rest(line, "press");
        if (!rt_.alerts.press(label)) return bad("no alert showing has the button \"" + label + "\"");
    } else if (cmd == "screenshot") {
        if (args.size() < 2) return bad("screenshot takes a file name");
        std::string file = rest(line, "screenshot");
        if (!rt_.graphics().screenshot(rt_.stage, file)) return bad("could not write the screenshot " + file);
    } else if (cmd == "layout") {
        if (args.size() != 2) return bad("layout takes one layout name");
        if (!showLayout(args[1])) return bad("there is no layout " + args[1]);
    } else if (auto it = extra_.find(cmd); it != extra_.end()) {
        if (!it->second({args.begin() + 1, args.end()})) return bad("malformed " + cmd);
    } else {
        return bad("unknown command \"" + cmd + "\"");
    }
    return true;
}

bool ScriptDriver::showLayout(const std::string& name) {
    std::string file = "assetData/" + name + ".json";
    if (!rt_.files.exists(file, platform::Folder::Resources)) return false;
    rt_.composer.leave();
    rt_.composer.releaseLeftScenes();
    rt_.stage.root()->removeAll();
    rt_.stage.overlay()->removeAll();
    auto sheet = std::make_shared<platform::Group>();
    sheet->name = "layout_sheet";
    rt_.stage.root()->insert(sheet);
    // Animations stand still on their first frame, as a stopped belt does.
    for (const auto& [objectName, built] : game::getAssets(game_, name, *sheet))
        if (built.animation) game::standStill(*built.animation);
    return true;
}

bool ScriptDriver::drag(const std::vector<double>& v) {
    double ms = v.size() > 4 ? v[4] : 300;
    double stepsD = v.size() > 5 ? v[5] : 10;
    if (ms < 0 || stepsD < 1 || stepsD != std::floor(stepsD)) return false;
    int steps = int(stepsD);
    rt_.touch(platform::Phase::Began, v[0], v[1]);
    for (int i = 1; i <= steps; ++i) {
        advance(ms / steps);
        double t = double(i) / steps;
        rt_.touch(platform::Phase::Moved, v[0] + (v[2] - v[0]) * t, v[1] + (v[3] - v[1]) * t);
    }
    rt_.touch(platform::Phase::Ended, v[2], v[3]);
    return true;
}

void ScriptDriver::find(const std::string& name) {
    bool any = false;
    allObjects(rt_, [&](const ObjectPtr& o) {
        if (o->isRemoved()) return;
        bool byFile = !o->filename.empty() && std::filesystem::path(o->filename).filename().string() == name;
        if (o->name != name && !byFile) return;
        any = true;
        out_ << "found " << name << " " << boundsText(*o) << " " << (o->isShown() ? "visible" : "hidden") << "\n";
    });
    if (!any) out_ << "none " << name << "\n";
}

void ScriptDriver::buttons() {
    allObjects(rt_, [&](const ObjectPtr& o) {
        auto* event = o->fields.get<std::string>("dispatch");
        if (!event || event->empty() || !o->isShown()) return;
        if (!o->hasListeners("tap") && !o->hasListeners("touch")) return;
        out_ << "button " << (o->name.empty() ? "-" : o->name) << " " << *event << " " << boundsText(*o) << "\n";
    });
}

void ScriptDriver::texts() {
    allObjects(rt_, [&](const ObjectPtr& o) {
        if (o->kind() != platform::Kind::Text || !o->isShown()) return;
        auto p = anchorOnStage(*o);
        out_ << "text " << formatNumber(p.x) << " " << formatNumber(p.y) << " "
             << oneLine(static_cast<platform::Text&>(*o).text) << "\n";
    });
}

void ScriptDriver::alert() {
    const auto* a = rt_.alerts.current();
    if (!a) {
        out_ << "alert none\n";
        return;
    }
    out_ << "alert " << oneLine(a->title) << " | " << oneLine(a->message) << " | ";
    for (size_t i = 0; i < a->buttons.size(); ++i) out_ << (i ? "," : "") << a->buttons[i];
    out_ << "\n";
}

void ScriptDriver::save() {
    auto text = rt_.files.read(game::FileParsing::kSaveFile, platform::Folder::Documents);
    if (!text) {
        out_ << "save none\n";
        return;
    }
    auto record = nlohmann::json::parse(*text, nullptr, false);
    out_ << "save " << (record.is_discarded() ? oneLine(*text) : record.dump()) << "\n";
}

void ScriptDriver::sounds() {
    auto eventOf = [](const std::string& path) {
        std::string file = std::filesystem::path(path).filename().string();
        for (const auto& [event, files] : game::SoundManager::effects())
            for (const auto& f : files)
                if (f == file) return event;
        return std::string("-");
    };
    for (const auto& r : rt_.audio().takeRecords()) {
        std::string file = std::filesystem::path(r.path).filename().string();
        switch (r.kind) {
            case platform::AudioRecord::Kind::Play:
                if (r.channel == game::SoundManager::kMusicChannel)
                    out_ << "music " << file << "\n";
                else
                    out_ << "sound " << eventOf(r.path) << " " << file << " " << r.channel << "\n";
                break;
            case platform::AudioRecord::Kind::Stop: out_ << "stop " << r.channel << "\n"; break;
            case platform::AudioRecord::Kind::Volume:
                out_ << "volume " << r.channel << " " << formatNumber(r.volume) << "\n";
                break;
        }
    }
}

void ScriptDriver::urls() {
    for (const auto& u : rt_.urls().takeOpened()) out_ << "url " << u << "\n";
}

void ScriptDriver::ads() {
    for (const auto& call : rt_.ads().takeCalls()) out_ << "ads " << call << "\n";
}

}  // namespace automation
