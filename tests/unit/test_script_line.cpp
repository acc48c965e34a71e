/*
 * Pins down how one line of an automation script is read: as a command, as nothing, as malformed
 * or as unknown. Tables of lines go through parseScriptLine, and the tests compare the kind with
 * the command word, numbers, free text or settings that come with it. The number format is tested
 * separately through parseDecimal, because it is narrower than what the C++ library accepts.
 */
#include "automation/scriptLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using automation::parseDecimal;
using automation::parseScriptLine;
using Kind = automation::ScriptLine::Kind;

namespace {

// Accepted numbers have at most one sign, then digits, then optionally a point with digits on both
// sides. Hex, exponents, inf and nan are refused, though strtod would take them.
TEST(ScriptLine, DecimalNumbersOnly) {
    struct Case {
        const char* word;
        bool good;
        double value;
    };
    const Case cases[] = {
        {"12", true, 12},     {"-3.5", true, -3.5}, {"+7", true, 7},     {"0.25", true, 0.25},
        {"007", true, 7},     {"0x10", false, 0},   {"1e3", false, 0},   {"inf", false, 0},
        {"nan", false, 0},    {".5", false, 0},     {"5.", false, 0},    {"", false, 0},
        {"-", false, 0},      {"1,5", false, 0},    {"12a", false, 0},   {"--1", false, 0},
        {"1.2.3", false, 0},  {" 1", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        // No row expects -99, so a parse that reports success without storing a value is caught.
        double v = -99;
        EXPECT_EQ(parseDecimal(c.word, v), c.good);
        if (c.good) {
            EXPECT_DOUBLE_EQ(v, c.value);
        }
    }
    double v = 0;
    // A double ends near 1.8e308, so 400 nines must be refused and not turned into infinity.
    EXPECT_FALSE(parseDecimal(std::string(400, '9'), v)) << "too large to hold";
}

TEST(ScriptLine, CommandsWithGoodArguments) {
    struct Case {
        const char* line;
        const char* command;
        std::vector<double> numbers;
        const char* text;
    };
    // Free text loses the blanks and carriage return at its ends but keeps its inner spacing:
    // "echo  one  two \r" gives "one  two". The word after find shows up in neither numbers nor
    // text.
    const Case cases[] = {
        {"wait 100", "wait", {100}, ""},
        {"  tap 10 20.5  ", "tap", {10, 20.5}, ""},
        {"drag 1 2 3 4", "drag", {1, 2, 3, 4}, ""},
        {"drag 1 2 3 4 0 1", "drag", {1, 2, 3, 4, 0, 1}, ""},
        {"cancel", "cancel", {}, ""},
        {"cancel 10.5 -3", "cancel", {10.5, -3}, ""},
        {"echo  one  two \r", "echo", {}, "one  two"},
        {"echo", "echo", {}, ""},
        {"press Not now", "press", {}, "Not now"},
        {"screenshot /tmp/a b.png", "screenshot", {}, "/tmp/a b.png"},
        {"find button_video.png", "find", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto l = parseScriptLine(c.line);
        EXPECT_EQ(l.kind, Kind::Command) << l.error;
        EXPECT_EQ(l.command, c.command);
        EXPECT_EQ(l.numbers, c.numbers);
        EXPECT_EQ(l.text, c.text);
    }
}

TEST(ScriptLine, GotoReadsTheSceneAndItsSettings) {
    auto l = parseScriptLine("goto scene_register gameType=fruits extra=a=b");
    ASSERT_EQ(l.kind, Kind::Command) << l.error;
    ASSERT_EQ(l.args.size(), 3u);
    EXPECT_EQ(l.args[0], "scene_register");
    using Setting = std::pair<std::string, std::string>;
    // A setting splits at its first equals sign, so "extra=a=b" has the key extra and the value
    // "a=b". The setting words also stay in args, hence the size of 3.
    EXPECT_EQ(l.settings, (std::vector<Setting>{{"gameType", "fruits"}, {"extra", "a=b"}}));
}

TEST(ScriptLine, BadArgumentsAreMalformedWithAReason) {
    // Some rows sit right beside accepted ones: cancel takes no numbers or two, so one or three
    // fail, and a setting needs text on both sides of its equals sign.
    const char* bad[] = {"tap 0x10 5", "tap 1",       "tap 1 2 3",       "wait",         "wait -5",
                         "wait 1e3",   "tap inf 2",   "drag 1 2 3",      "drag 0 0 1 1 -1", "drag 0 0 1 1 100 0",
                         "drag 0 0 1 1 100 2.5", "scene now", "find",    "find a b",     "press",
                         "screenshot", "goto",        "goto scene_gas x", "goto scene_gas =1", "goto scene_gas k=",
                         "cancel now", "cancel 1", "cancel 1 2 3", "layout"};
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        auto l = parseScriptLine(line);
        EXPECT_EQ(l.kind, Kind::Malformed);
        EXPECT_FALSE(l.error.empty());
    }
}

TEST(ScriptLine, BlankLinesCommentsAndUnknownCommands) {
    // A hash starts a comment even after blanks or with a command straight behind it.
    for (const char* line : {"", "   \t", "# a comment", "#tap 1 2", "  # indented"})
        EXPECT_EQ(parseScriptLine(line).kind, Kind::Nothing) << line;
    auto l = parseScriptLine("jump 1 2");
    EXPECT_EQ(l.kind, Kind::Unknown);
    EXPECT_EQ(l.command, "jump");
    // An unknown command still hands back its words, unlike a blank line, so the caller can report
    // what was asked.
    EXPECT_EQ(l.args, (std::vector<std::string>{"1", "2"}));
    EXPECT_NE(l.error.find("jump"), std::string::npos);
}

TEST(ScriptLine, AnyBytesAreALine) {
    std::string bytes;
    for (int c = 0; c < 256; ++c) bytes.push_back(char(c));
    // Starts at 0, 17, 34 and so on up to 255, so sixteen different bytes get to be first in the
    // line.
    for (size_t from = 0; from < bytes.size(); from += 17) {
        auto l = parseScriptLine(std::string_view(bytes).substr(from));
        EXPECT_NE(l.kind, Kind::Command);
    }
    // The length of 10 is needed: built from the literal alone, the string would end at the NUL
    // and leave "tap 1 2", a good command.
    std::string nul("tap 1 2\0 3", 10);
    EXPECT_EQ(parseScriptLine(nul).kind, Kind::Malformed) << "a NUL inside a word is part of it";
}

}  // namespace
