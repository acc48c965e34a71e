// One line of a driver script read into its command and arguments, with no
// game behind it: what a line means is checked here, what it does is the
// driver's. Any bytes are a line; nothing here throws.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace automation {

struct ScriptLine {
    enum class Kind {
        Nothing,    // a blank line or a comment
        Command,    // a known command with good arguments
        Unknown,    // a command the driver itself does not know (a tool's own, perhaps)
        Malformed,  // a known command with bad arguments: `error` says why
    };
    Kind kind = Kind::Nothing;
    std::string command;
    // The words after the command.
    std::vector<std::string> args;
    // The arguments of commands that take numbers, as numbers.
    std::vector<double> numbers;
    // The rest of the line after the command, spaces at both ends trimmed, for
    // commands that take free text (`echo`, `press`, `screenshot`).
    std::string text;
    // `goto`'s KEY=VALUE words, in their order.
    std::vector<std::pair<std::string, std::string>> settings;
    std::string error;
};

ScriptLine parseScriptLine(std::string_view line);

// A number as scripts write it: decimal digits with an optional sign and
// fraction ("12", "-3.5"); no exponent, no hexadecimal, no "inf".
bool parseDecimal(std::string_view word, double& out);

}  // namespace automation
