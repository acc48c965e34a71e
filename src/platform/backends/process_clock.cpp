#include "platform/backends/process_clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace platform {

namespace {

double nowMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// Written once, before main and before the program's other static
// constructors, so the figure covers those constructors as well.
double loadedAtMs = 0;

__attribute__((constructor(101))) void noteProgramLoaded() { loadedAtMs = nowMs(CLOCK_MONOTONIC); }

// The 22nd field of /proc/self/stat: the start time in ticks since boot. The
// second field (the name) is in parentheses and may hold spaces, so counting
// starts after its closing one.
std::optional<double> processStartTicks() {
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    auto close = line.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    // Field 3 (the state) is the first after the name; 22 is 20 further on.
    for (int i = 3; i < 22; ++i)
        if (!(fields >> field)) return std::nullopt;
    double ticks = 0;
    if (!(fields >> ticks)) return std::nullopt;
    return ticks;
}

// The launcher's stamp, microseconds since the epoch, in milliseconds.
std::optional<double> launchStampMs() {
    const char* text = std::getenv(kLaunchStampVariable);
    if (!text || *text < '0' || *text > '9') return std::nullopt;
    char* end = nullptr;
    unsigned long long us = std::strtoull(text, &end, 10);
    if (*end != '\0' || us == 0) return std::nullopt;
    return double(us) / 1000.0;
}

}  // namespace

std::optional<double> msSinceProcessStart() {
    if (auto stamp = launchStampMs()) return nowMs(CLOCK_REALTIME) - *stamp;
    auto ticks = processStartTicks();
    long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!ticks || ticksPerSecond <= 0) return std::nullopt;
    return nowMs(CLOCK_BOOTTIME) - *ticks * 1000.0 / double(ticksPerSecond);
}

double msSinceProgramLoaded() { return nowMs(CLOCK_MONOTONIC) - loadedAtMs; }

void traceStartup(const char* step) {
    static const bool tracing = std::getenv(kStartupTraceVariable) != nullptr;
    if (!tracing) return;
    auto since = msSinceProcessStart();
    std::fprintf(stderr, "trace %.2f ms (%.2f after loading) %s\n", since ? *since : -1.0, msSinceProgramLoaded(),
                 step);
}

}  // namespace platform
