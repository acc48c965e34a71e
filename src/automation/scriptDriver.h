// The script driver: a line-based language that drives the game as a
// child's finger would and reads back what a player could see or hear.
// Answers go to one stream; every command answers at least one line, so a
// reader always knows where an answer ends. Errors name the line number.
#pragma once

#include "automation/scriptLine.h"
#include "main.h"
#include "platform/runtime.h"

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace automation {

class ScriptDriver {
public:
    ScriptDriver(platform::Runtime& rt, game::Game& game, std::ostream& out, std::ostream& err);

    // Runs every line; stops at the first bad line. Returns 0 when all ran.
    int run(std::istream& script);
    // Runs one line; false (with a message on the error stream) when it is
    // malformed or unknown.
    bool runLine(const std::string& line, int lineNumber);

    // Extra commands (for tools built on the driver): name to handler, which
    // gets the line's words after the command and returns whether they were good.
    using Command = std::function<bool(const std::vector<std::string>& args)>;
    void addCommand(const std::string& name, Command command);

private:
    // Runs a good line; false with the reason when it could not.
    bool perform(const ScriptLine& line, std::string& why);
    void advance(double ms);
    void touch(platform::Phase phase, double x, double y);
    void find(const std::string& name);
    // The lists answer how many lines they wrote.
    size_t buttons();
    size_t texts();
    size_t sounds();
    size_t urls();
    size_t ads();
    void alert();
    void save();
    void drag(const std::vector<double>& v);
    // Leaves the screen and shows that layout alone on the canvas.
    bool showLayout(const std::string& name);

    platform::Runtime& rt_;
    game::Game& game_;
    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, Command> extra_;
    // Where the finger was last, for a cancel.
    double lastX_ = 0, lastY_ = 0;
};

// Numbers as the driver prints them: rounded to hundredths, no trailing zeros.
std::string formatNumber(double value);

}  // namespace automation
