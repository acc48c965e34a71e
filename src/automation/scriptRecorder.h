// Writes what drives a game, as it enters the runtime, as a driver script:
// touches as down/move/up/cancel, back requests, suspend and resume, and the
// frames between them as waits. Replayed headless with the same seed, flags
// and save, the script gives the game the same input in the same frames.
//
// Runs of whole frame steps (1000/60 ms) become one wait, written to the
// thousandth of a millisecond, which the driver reads back as exactly that
// many frame steps; a shorter frame is a wait of its own, written with every
// digit needed to read back the same number, and so are the points.
#pragma once

#include "platform/runtime.h"

#include <ostream>
#include <string>
#include <vector>

namespace automation {

class ScriptRecorder : public platform::InputWatcher {
public:
    // Writes the header lines (each becomes a comment) at once.
    ScriptRecorder(std::ostream& out, const std::vector<std::string>& header);

    void frame(double ms) override;
    void touch(platform::Phase phase, double x, double y) override;
    void back() override;
    void lifecycle(const std::string& type) override;

    // Writes the wait still open and flushes: the script is complete.
    void finish();

private:
    void closeWait();
    void line(const std::string& text);

    std::ostream& out_;
    long long wholeFrames_ = 0;
    double rest_ = 0;
};

// The shortest plain decimal (no exponent) that reads back as this number.
std::string exactDecimal(double value);

}  // namespace automation
