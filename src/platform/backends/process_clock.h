// How long the process has been running, for the start-up report. Counted
// from the moment the program was launched, so the program's loading and
// linking are part of it.
#pragma once

#include <optional>

namespace platform {

// The environment variable in which a launcher can leave the wall-clock time
// at which it was about to start the program, in whole microseconds since the
// epoch (bash: ${EPOCHREALTIME/[.,]/} just before exec).
inline constexpr const char* kLaunchStampVariable = "PLAYSHOP_LAUNCHED_AT";

// Milliseconds since the launch: from the stamp the launcher left (exact to
// the microsecond), else from the kernel's start of the process, which comes
// in clock ticks (usually 10 ms each) and may read up to one tick long.
// Empty when neither can be read.
std::optional<double> msSinceProcessStart();

// Milliseconds since the program's own code began to run (after the loader
// has mapped and linked the libraries): exact, but it misses that loading.
double msSinceProgramLoaded();

// The environment variable that turns on the start-up trace.
inline constexpr const char* kStartupTraceVariable = "PLAYSHOP_TRACE_STARTUP";

// When PLAYSHOP_TRACE_STARTUP is set, one line on standard error with the
// milliseconds since the launch and since the program was loaded, and the
// step reached ("trace 41.20 ms (30.05 after loading) window made"): where the
// time to the first frame goes. Safe from any thread.
#ifdef __EMSCRIPTEN__
inline void traceStartup(const char*) {}
#else
void traceStartup(const char* step);
#endif

}  // namespace platform
