/*
 * Turns the runtime's input callbacks into script lines, holding back nothing but waiting time.
 * Whole frame steps pile up in a counter, and each recorded event closes the open wait before it
 * writes its own line, so the script keeps the order in which things happened. finish() has to be
 * called at the end: frames after the last event are only in the counter until then.
 */
#include "automation/scriptRecorder.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace automation {

namespace {

bool isWholeFrame(double ms) { return std::abs(ms - platform::kFrameMs) < 1e-9; }

// With three decimals there is a point in the text, so the trimming stops there and spares zeros
// of the whole part: three frame steps give "50.000" and then "50", one gives "16.667".
std::string thousandths(double ms) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(3) << ms;
    std::string t = s.str();
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.') t.pop_back();
    return t;
}

}  // namespace

std::string exactDecimal(double value) {
    if (value == 0) return "0";  // no "-0"
    // Plain notation gets long: the largest double has 309 digits before the point, the smallest
    // over 320 places after it.
    char buffer[400];
#if defined(__cpp_lib_to_chars)
    auto [end, status] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (status != std::errc()) return "0";
    return std::string(buffer, end);
#else
    // A standard library without decimal to_chars (the web build's): the
    // fewest decimals that read back as the same number, the same digits for
    // every number below 1e17.
    for (int decimals = 0; decimals <= 340; ++decimals) {
        int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        if (n <= 0 || size_t(n) >= sizeof buffer) break;
        if (std::strtod(buffer, nullptr) == value) return buffer;
    }
    return "0";
#endif
}

ScriptRecorder::ScriptRecorder(std::ostream& out, const std::vector<std::string>& header) : out_(out) {
    for (const auto& h : header) line("# " + h);
    out_.flush();
}

void ScriptRecorder::line(const std::string& text) { out_ << text << "\n"; }

void ScriptRecorder::closeWait() {
    if (wholeFrames_ > 0) line("wait " + thousandths(double(wholeFrames_) * platform::kFrameMs));
    // The whole frames go out first because they came before this shorter one.
    if (rest_ > 0) line("wait " + exactDecimal(rest_));
    wholeFrames_ = 0;
    rest_ = 0;
}

void ScriptRecorder::frame(double ms) {
    // Written as a negation so that NaN is turned away too.
    if (!(ms > 0) || !std::isfinite(ms)) return;  // moves nothing
    if (isWholeFrame(ms)) {
        if (rest_ > 0) closeWait();
        ++wholeFrames_;
        return;
    }
    rest_ = ms;
    closeWait();
}

void ScriptRecorder::touch(platform::Phase phase, double x, double y) {
    closeWait();
    std::string at = exactDecimal(x) + " " + exactDecimal(y);
    switch (phase) {
        case platform::Phase::Began: line("down " + at); break;
        case platform::Phase::Moved: line("move " + at); break;
        case platform::Phase::Ended: line("up " + at); break;
        case platform::Phase::Cancelled: line("cancel " + at); break;
    }
}

void ScriptRecorder::back() {
    closeWait();
    line("back");
}

void ScriptRecorder::lifecycle(const std::string& type) {
    // Other types return before closeWait(), so they do not split a run of frames into two waits.
    if (type != "applicationSuspend" && type != "applicationResume") return;
    closeWait();
    line(type == "applicationSuspend" ? "suspend" : "resume");
}

void ScriptRecorder::finish() {
    closeWait();
    out_.flush();
}

}  // namespace automation
