// The script driver's line reader on any bytes: never crashes, and what it
// calls a command has no error while what it calls malformed says why.
#include "automation/scriptLine.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view line(reinterpret_cast<const char*>(data), size);
    auto parsed = automation::parseScriptLine(line);
    using Kind = automation::ScriptLine::Kind;
    if (parsed.kind == Kind::Malformed && parsed.error.empty()) std::abort();
    if (parsed.kind == Kind::Command && (!parsed.error.empty() || parsed.command.empty())) std::abort();
    double number = 0;
    automation::parseDecimal(line, number);
    return 0;
}
