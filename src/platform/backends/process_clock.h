// How long the process has been running, for the start-up report. Counted
// from the moment the kernel created the process, so the program's loading
// and linking are part of it.
#pragma once

#include <optional>

namespace platform {

// Milliseconds since the process was created. The kernel gives the start in
// clock ticks (usually 10 ms each), so this may read up to one tick long.
// Empty when the start cannot be read.
std::optional<double> msSinceProcessStart();

// Milliseconds since the program's own code began to run (after the loader
// has mapped and linked the libraries): exact, but it misses that loading.
double msSinceProgramLoaded();

}  // namespace platform
