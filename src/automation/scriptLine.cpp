/*
 * Splits a script line into words, looks the first one up in a table of forms and checks the rest
 * against the form it finds. parseScriptLine decides the kind, and readArguments fills in numbers,
 * text or settings and may turn a command into a malformed one. Nothing is run or remembered
 * between lines. The words are views into the line while parsing, but the result holds its own
 * copies.
 */
#include "automation/scriptLine.h"

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>

namespace automation {

namespace {

enum class Takes {
    Nothing,
    Numbers,  // min to max decimal numbers
    OneWord,
    Text,      // at least one word, kept as written
    AnyText,   // possibly nothing
    Settings,  // a name, then KEY=VALUE words
};

// min and max count the words after the command. max is read only for Numbers, so the 0 in the
// text and goto rows sets no limit. usage becomes the error; the row for echo can leave it empty
// because echo accepts any number of words.
struct Form {
    std::string_view name;
    Takes takes;
    size_t min, max;
    std::string_view usage;
};

constexpr Form kForms[] = {
    {"wait", Takes::Numbers, 1, 1, "wait takes one duration in milliseconds, at least 0"},
    {"tap", Takes::Numbers, 2, 2, "tap takes X Y"},
    {"down", Takes::Numbers, 2, 2, "down takes X Y"},
    {"move", Takes::Numbers, 2, 2, "move takes X Y"},
    {"up", Takes::Numbers, 2, 2, "up takes X Y"},
    {"drag", Takes::Numbers, 4, 6,
     "drag takes X1 Y1 X2 Y2 [MS] [STEPS], a duration of at least 0 and a whole number of at least one step"},
    {"cancel", Takes::Numbers, 0, 2, "cancel takes nothing, or X Y"},
    {"back", Takes::Nothing, 0, 0, "back takes nothing"},
    {"suspend", Takes::Nothing, 0, 0, "suspend takes nothing"},
    {"resume", Takes::Nothing, 0, 0, "resume takes nothing"},
    {"scene", Takes::Nothing, 0, 0, "scene takes nothing"},
    {"buttons", Takes::Nothing, 0, 0, "buttons takes nothing"},
    {"texts", Takes::Nothing, 0, 0, "texts takes nothing"},
    {"alert", Takes::Nothing, 0, 0, "alert takes nothing"},
    {"save", Takes::Nothing, 0, 0, "save takes nothing"},
    {"sounds", Takes::Nothing, 0, 0, "sounds takes nothing"},
    {"urls", Takes::Nothing, 0, 0, "urls takes nothing"},
    {"ads", Takes::Nothing, 0, 0, "ads takes nothing"},
    {"find", Takes::OneWord, 1, 1, "find takes one name"},
    {"layout", Takes::OneWord, 1, 1, "layout takes one layout name"},
    {"press", Takes::Text, 1, 0, "press takes a button label"},
    {"screenshot", Takes::Text, 1, 0, "screenshot takes a file name"},
    {"echo", Takes::AnyText, 0, 0, ""},
    {"goto", Takes::Settings, 1, 0, "goto takes SCENE [KEY=VALUE...]"},
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The views point into line, and parseScriptLine relies on that to find where the command ends.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !isSpace(line[i])) ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Checks beyond the count: durations are not negative, steps are whole.
bool numbersMakeSense(std::string_view command, const std::vector<double>& v) {
    if (command == "wait") return v[0] >= 0;
    // One number alone passes the table's range of 0 to 2 but is half a position.
    if (command == "cancel") return v.size() != 1;
    if (command == "drag") {
        if (v.size() > 4 && v[4] < 0) return false;
        if (v.size() > 5 && (v[5] < 1 || v[5] != std::floor(v[5]))) return false;
    }
    return true;
}

void readArguments(const Form& form, std::string_view afterCommand, ScriptLine& out) {
    size_t count = out.args.size();
    bool good = true;
    switch (form.takes) {
        case Takes::Nothing: good = count == 0; break;
        case Takes::OneWord: good = count == 1; break;
        case Takes::Text:
        case Takes::AnyText:
            good = count >= form.min;
            // Taken from the line, not from the words, so inner spacing survives: "press  Buy
            // now " gives "Buy   now".
            out.text = std::string(trimmed(afterCommand));
            break;
        case Takes::Numbers:
            good = count >= form.min && count <= form.max;
            for (size_t i = 0; good && i < count; ++i) {
                double v = 0;
                good = parseDecimal(out.args[i], v);
                out.numbers.push_back(v);
            }
            good = good && numbersMakeSense(form.name, out.numbers);
            break;
        case Takes::Settings:
            good = count >= 1;
            for (size_t i = 1; good && i < count; ++i) {
                const std::string& word = out.args[i];
                auto eq = word.find('=');
                // Both sides of the first = must hold something: "gameType=" and "=quick" are
                // refused, while "a=b=c" is key a with value b=c.
                good = eq != std::string::npos && eq > 0 && eq + 1 < word.size();
                if (good) out.settings.emplace_back(word.substr(0, eq), word.substr(eq + 1));
            }
            break;
    }
    if (!good) {
        out.kind = ScriptLine::Kind::Malformed;
        out.error = std::string(form.usage);
    }
}

}  // namespace

// Accepts an optional sign, at least one digit and, after a point, at least one more: "-2.5" and
// "+3" pass, ".5", "5." and "1e3" do not. The shape is checked by hand first, so the library
// reader sees only digits and a point. out is left alone on failure.
bool parseDecimal(std::string_view word, double& out) {
    std::string_view digits = word;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    size_t i = 0, whole = 0, fraction = 0;
    while (i < digits.size() && digits[i] >= '0' && digits[i] <= '9') ++i, ++whole;
    if (i < digits.size() && digits[i] == '.') {
        ++i;
        while (i < digits.size() && digits[i] >= '0' && digits[i] <= '9') ++i, ++fraction;
        if (fraction == 0) return false;
    }
    if (whole == 0 || i != digits.size()) return false;
    double v = 0;
#if defined(__cpp_lib_to_chars)
    // The sign was taken off above because from_chars refuses a leading plus. A number too large
    // for a double fails here even though its digits are well formed.
    auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (status != std::errc() || end != digits.data() + digits.size() || !std::isfinite(v)) return false;
#else
    // A standard library without decimal from_chars (the web build's): the
    // classic locale reads the same digits the same way.
    std::istringstream in{std::string(digits)};
    in.imbue(std::locale::classic());
    if (!(in >> v) || !std::isfinite(v)) return false;
#endif
    out = negative ? -v : v;
    return true;
}

ScriptLine parseScriptLine(std::string_view line) {
    ScriptLine out;
    auto words = splitWords(line);
    // A # counts only at the start of the first word; later in the line it is an ordinary
    // character.
    if (words.empty() || words[0][0] == '#') return out;
    out.command = std::string(words[0]);
    for (size_t i = 1; i < words.size(); ++i) out.args.emplace_back(words[i]);
    // For "  echo hi" the command starts at 2 and is 4 long, so this is " hi" from position 6.
    std::string_view afterCommand = line.substr(size_t(words[0].data() - line.data()) + words[0].size());
    for (const Form& form : kForms) {
        if (form.name != out.command) continue;
        out.kind = ScriptLine::Kind::Command;
        readArguments(form, afterCommand, out);
        return out;
    }
    // The words are already in args, so the driver can still hand them to an added command.
    out.kind = ScriptLine::Kind::Unknown;
    out.error = "unknown command \"" + out.command + "\"";
    return out;
}

}  // namespace automation
