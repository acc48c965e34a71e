/*
 * Reads a script line by line and turns each line into touches, time steps, lifecycle events or
 * questions put to the running game. Control goes from run to runLine to perform, which acts at
 * once on the runtime. Commands that act answer "ok", those that ask write their own lines, and a
 * failure goes to the error stream and ends the run. The driver moves time only in advance, which
 * wait and drag call. The last touch position is kept from line to line for a cancel that names no
 * place.
 */
#include "automation/scriptDriver.h"

#include "automation/sceneJump.h"
#include "automation/scriptLine.h"
#include "utility/animation.h"
#include "utility/assetManager.h"

#include <cmath>
#include <filesystem>
#include <iomanip>

namespace automation {

using platform::DisplayObject;
using platform::ObjectPtr;

namespace {

// Every object on the stage, drawing order, the overlay last.
void allObjects(platform::Runtime& rt, const std::function<void(const ObjectPtr&)>& visit) {
    platform::forEachObject(rt.stage.root(), visit);
    platform::forEachObject(rt.stage.overlay(), visit);
}

// An object's x and y are in its parent's coordinates, so the parent's transform, not its own,
// takes them to the stage.
platform::Point anchorOnStage(const DisplayObject& o) {
    if (auto* parent = o.parent()) return parent->stageTransform().apply({o.x, o.y});
    return {o.x, o.y};
}

std::string boundsText(const DisplayObject& o) {
    auto p = anchorOnStage(o);
    // An object with no box gets an empty one at its anchor, so the answer has six numbers either
    // way: an empty group at 100, 50 gives "100 50 100 50 100 50".
    auto b = o.contentBounds().value_or(platform::Bounds{p.x, p.y, p.x, p.y});
    return formatNumber(p.x) + " " + formatNumber(p.y) + " " + formatNumber(b.xMin) + " " +
           formatNumber(b.yMin) + " " + formatNumber(b.xMax) + " " + formatNumber(b.yMax);
}

// Whether a tap at the centre of the object's box would be delivered to it
// (or to something inside it) before anything else that listens takes it,
// by the stage's own delivery order. A listener is taken to consume what it
// hears; an object that listens for neither kind must have nothing that
// listens for either above it.
bool reachable(const platform::Stage& stage, const ObjectPtr& object) {
    if (!object->isShown()) return false;
    auto box = object->contentBounds();
    if (!box) return false;
    auto order = stage.deliveryOrder((box->xMin + box->xMax) / 2, (box->yMin + box->yMax) / 2);
    auto isPartOfObject = [&](const DisplayObject* o) {
        for (; o; o = o->parent())
            if (o == object.get()) return true;
        return false;
    };
    // The first object in delivery order that settles it wins. Membership is tested before
    // listening, so the object's own listener, or a child without one, counts as reached rather
    // than blocked.
    auto reachedBy = [&](const std::string& kind) {
        for (const auto& o : order) {
            if (isPartOfObject(o.get())) return true;
            if (o->hasListeners(kind)) return false;
        }
        return false;
    };
    bool tap = object->hasListeners("tap"), touch = object->hasListeners("touch");
    // For an object that listens, one kind getting through is enough: a button that hears only
    // touch is reachable even under something that hears only tap.
    if (tap || touch) return (tap && reachedBy("tap")) || (touch && reachedBy("touch"));
    return reachedBy("tap") && reachedBy("touch");
}

std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

}  // namespace

std::string formatNumber(double value) {
    // 12.5 becomes "12.50" and then "12.5"; 100 becomes "100.00", then "100.", then "100". The
    // point stops the trimming, so zeros of the whole part stay.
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

// A later handler under the same name replaces the earlier one. A handler under a name the parser
// knows is never called, because runLine looks in extra_ only for unknown commands.
void ScriptDriver::addCommand(const std::string& name, Command command) { extra_[name] = std::move(command); }

// Lines are numbered from 1, blank ones and comments included, so an error points at the line in
// the script as written. The flush after each good line lets a program feeding lines through a
// pipe wait for the answer before it sends the next.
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
    // Whole frames, then what is left, so the clock moves by exactly ms. A
    // duration within a thousandth of a millisecond of whole frames is whole
    // frames: a recorded "wait 33.333" replays as exactly two frame steps.
    constexpr double kSlack = 1e-3;
    auto frames = static_cast<long long>(std::floor((ms + kSlack) / platform::kFrameMs));
    for (long long i = 0; i < frames; ++i) rt_.frame(platform::kFrameMs);
    // Can come out a hair below zero when the slack rounded up to a whole frame; the test below
    // then adds no frame. With frames of about 16.667 ms, a wait of 20 is one whole frame and one
    // of 3.333.
    double left = ms - double(frames) * platform::kFrameMs;
    if (left > kSlack) rt_.frame(left);
}

bool ScriptDriver::runLine(const std::string& line, int lineNumber) {
    ScriptLine parsed = parseScriptLine(line);
    auto bad = [&](const std::string& why) {
        err_ << "script line " << lineNumber << ": " << why << ": " << line << "\n";
        return false;
    };
    switch (parsed.kind) {
        case ScriptLine::Kind::Nothing: return true;
        case ScriptLine::Kind::Malformed: return bad(parsed.error);
        case ScriptLine::Kind::Unknown:
            // The parser's unknown is not final: an added command gets its words here. Nothing is
            // printed on its behalf, so its handler writes the answer.
            if (auto it = extra_.find(parsed.command); it != extra_.end()) {
                if (!it->second(parsed.args)) return bad("malformed " + parsed.command);
                return true;
            }
            return bad(parsed.error);
        case ScriptLine::Kind::Command: break;
    }
    std::string why;
    if (!perform(parsed, why)) return bad(why);
    return true;
}

// The parser has checked the counts, so the branches index numbers and args without looking. A
// branch that writes its own answer returns true at once; one that falls out of the chain is
// answered "ok" at the end.
bool ScriptDriver::perform(const ScriptLine& line, std::string& why) {
    const std::string& cmd = line.command;
    const auto& v = line.numbers;
    if (cmd == "wait") {
        advance(v[0]);
    } else if (cmd == "tap") {
        touch(platform::Phase::Began, v[0], v[1]);
        touch(platform::Phase::Ended, v[0], v[1]);
    } else if (cmd == "down" || cmd == "move" || cmd == "up") {
        auto phase = cmd == "down" ? platform::Phase::Began : cmd == "move" ? platform::Phase::Moved : platform::Phase::Ended;
        touch(phase, v[0], v[1]);
    } else if (cmd == "drag") {
        drag(v);
    } else if (cmd == "cancel") {
        // Where the finger last was, unless the line says where.
        if (v.size() == 2)
            touch(platform::Phase::Cancelled, v[0], v[1]);
        else
            touch(platform::Phase::Cancelled, lastX_, lastY_);
    } else if (cmd == "back") {
        rt_.back();  // the Escape key
    } else if (cmd == "suspend" || cmd == "resume") {
        // The window minimised and back.
        rt_.lifecycle(cmd == "suspend" ? "applicationSuspend" : "applicationResume");
    } else if (cmd == "scene") {
        out_ << "scene " << game_.state._currentScene.value_or("none") << "\n";
        return true;
    } else if (cmd == "echo") {
        out_ << (line.text.empty() ? "echo" : "echo " + oneLine(line.text)) << "\n";
        return true;
    } else if (cmd == "find") {
        find(line.args[0]);
        return true;
    } else if (cmd == "alert") {
        alert();
        return true;
    } else if (cmd == "save") {
        save();
        return true;
    } else if (cmd == "buttons" || cmd == "texts" || cmd == "sounds" || cmd == "urls" || cmd == "ads") {
        // A list answers one line an item, or one line that says it is empty.
        size_t lines = cmd == "buttons" ? buttons()
                       : cmd == "texts" ? texts()
                       : cmd == "sounds" ? sounds()
                       : cmd == "urls"   ? urls()
                                         : ads();
        if (lines == 0) out_ << cmd << " none\n";
        return true;
    } else if (cmd == "press") {
        if (!rt_.alerts.current()) {
            // Nothing to press: said, and the script goes on.
            out_ << "alert none\n";
            return true;
        }
        if (!rt_.alerts.press(line.text)) {
            why = "the alert showing has no button \"" + line.text + "\"";
            return false;
        }
    } else if (cmd == "screenshot") {
        if (!rt_.graphics().screenshot(rt_.stage, line.text)) {
            why = "could not write the screenshot " + line.text;
            return false;
        }
    } else if (cmd == "goto") {
        if (!jumpToScene(game_, line.args[0], line.settings, why)) return false;
    } else if (cmd == "layout") {
        if (!showLayout(line.args[0])) {
            why = "there is no layout " + line.args[0];
            return false;
        }
    } else {
        // Reached only for a command that the parser's table knows and this chain does not, so a
        // new entry there needs a branch here.
        why = "\"" + cmd + "\" cannot run here";
        return false;
    }
    out_ << "ok\n";
    return true;
}

void ScriptDriver::touch(platform::Phase phase, double x, double y) {
    lastX_ = x;
    lastY_ = y;
    rt_.touch(phase, x, y);
}

bool ScriptDriver::showLayout(const std::string& name) {
    std::string file = "assetData/" + name + ".json";
    // Tested before anything is taken down, so an unknown layout leaves the screen showing as it
    // was.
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

// Left out, the duration is 300 ms and the steps are 10, so "drag 0 0 100 50" waits 30 ms before
// each move and touches 10 5, then 20 10, up to 100 50. The parser lets through only whole steps
// of at least 1, so the division below has no zero.
void ScriptDriver::drag(const std::vector<double>& v) {
    double ms = v.size() > 4 ? v[4] : 300;
    int steps = v.size() > 5 ? int(v[5]) : 10;
    touch(platform::Phase::Began, v[0], v[1]);
    for (int i = 1; i <= steps; ++i) {
        // Time passes before the move, so the game runs frames with the finger at its previous
        // place, and the finger lifts with no pause after the last move.
        advance(ms / steps);
        double t = double(i) / steps;
        touch(platform::Phase::Moved, v[0] + (v[2] - v[0]) * t, v[1] + (v[3] - v[1]) * t);
    }
    touch(platform::Phase::Ended, v[2], v[3]);
}

void ScriptDriver::find(const std::string& name) {
    bool any = false;
    allObjects(rt_, [&](const ObjectPtr& o) {
        if (o->isRemoved()) return;
        bool byFile = !o->filename.empty() && std::filesystem::path(o->filename).filename().string() == name;
        if (o->name != name && !byFile) return;
        any = true;
        // Hidden and covered matches are listed too, one line each. A parent that is missing or
        // has no name prints as "-", which keeps the fields in place.
        auto* parent = o->parent();
        out_ << "found " << name << " " << boundsText(*o) << " " << (o->isShown() ? "visible" : "hidden")
             << " alpha=" << formatNumber(o->alpha) << " xscale=" << formatNumber(o->xScale)
             << " yscale=" << formatNumber(o->yScale) << " rotation=" << formatNumber(o->rotation)
             << " parent=" << (parent && !parent->name.empty() ? parent->name : "-") << " "
             << (reachable(rt_.stage, o) ? "reachable" : "covered") << "\n";
    });
    if (!any) out_ << "none " << name << "\n";
}

size_t ScriptDriver::buttons() {
    // Everything that listens for taps: event buttons (push buttons hear the
    // touch itself) and tap listeners; topmost first.
    std::vector<ObjectPtr> listening;
    allObjects(rt_, [&](const ObjectPtr& o) {
        if (o->isRemoved() || !o->isShown()) return;
        auto* event = o->fields.get<std::string>("dispatch");
        bool eventButton = event && !event->empty() && o->hasListeners("touch");
        if (eventButton || o->hasListeners("tap")) listening.push_back(o);
    });
    size_t lines = 0;
    // Objects were gathered in drawing order, so walking backwards puts the topmost first.
    for (auto it = listening.rbegin(); it != listening.rend(); ++it) {
        const auto& o = *it;
        if (!reachable(rt_.stage, o)) continue;
        auto* event = o->fields.get<std::string>("dispatch");
        out_ << "button " << (o->name.empty() ? "-" : o->name) << " " << (event && !event->empty() ? *event : "-")
             << " " << boundsText(*o) << "\n";
        ++lines;
    }
    return lines;
}

size_t ScriptDriver::texts() {
    size_t lines = 0;
    // Listed in drawing order, unlike buttons. Text behind something else is still listed, since
    // only isShown is asked, and line breaks become spaces to keep one line an item.
    allObjects(rt_, [&](const ObjectPtr& o) {
        if (o->kind() != platform::Kind::Text || !o->isShown()) return;
        auto p = anchorOnStage(*o);
        out_ << "text " << formatNumber(p.x) << " " << formatNumber(p.y) << " "
             << oneLine(static_cast<platform::Text&>(*o).text) << "\n";
        ++lines;
    });
    return lines;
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
    // A file that is not JSON, or nests too deep to print safely, as it stands.
    auto record = game::FileParsing::parse(*text);
    // dump without arguments writes the whole record on one line, which the line-based answers
    // need; the raw text has its breaks turned into spaces for the same reason.
    out_ << "save " << (record ? record->dump() : oneLine(*text)) << "\n";
}

size_t ScriptDriver::sounds() {
    size_t lines = 0;
    // Turns a file back into the event that plays it. Anything in the voice folder is "speak";
    // otherwise the first event that lists the file name wins, and a file in no list gives "-".
    auto eventOf = [](const std::string& path) {
        if (path.rfind("assets/sound/voice/", 0) == 0) return std::string("speak");
        std::string file = std::filesystem::path(path).filename().string();
        for (const auto& [event, files] : game::SoundManager::effects())
            for (const auto& f : files)
                if (f == file) return event;
        return std::string("-");
    };
    for (const auto& r : rt_.audio().takeRecords()) {
        ++lines;
        std::string file = std::filesystem::path(r.path).filename().string();
        switch (r.kind) {
            case platform::AudioRecord::Kind::Play:
                if (r.channel == game::SoundManager::kMusicChannel)
                    out_ << "music " << file;
                else
                    out_ << "sound " << eventOf(r.path) << " " << file << " " << r.channel;
                out_ << " loops=" << r.loops << "\n";
                break;
            case platform::AudioRecord::Kind::Stop:
                out_ << "stop " << r.channel << " file=" << (file.empty() ? "-" : file) << "\n";
                break;
            case platform::AudioRecord::Kind::Volume:
                out_ << "volume " << r.channel << " " << formatNumber(r.volume) << "\n";
                break;
        }
    }
    return lines;
}

// The count goes back to perform, which writes "urls none" when it is 0.
size_t ScriptDriver::urls() {
    auto opened = rt_.urls().takeOpened();
    for (const auto& u : opened) out_ << "url " << u << "\n";
    return opened.size();
}

size_t ScriptDriver::ads() {
    auto calls = rt_.ads().takeCalls();
    for (const auto& call : calls) out_ << "ads " << call << "\n";
    return calls.size();
}

}  // namespace automation
