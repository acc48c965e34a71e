// The advertising service as the game sees it: initialise with an
// application id and a phase listener; load and show, with or without a zone.
// Phases arrive later on the game clock, never inside the call that asked.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Runtime;

struct AdPhase {
    std::string phase;  // "init", "loaded", "completed", ...
    std::string zone;
};

class AdService {
public:
    virtual ~AdService() = default;
    // Called once the runtime exists (cards are drawn on its stage, phases
    // follow its clock).
    virtual void attach(Runtime& runtime) { (void)runtime; }
    virtual void init(const std::string& appId, std::function<void(const AdPhase&)> listener) = 0;
    virtual void load(const std::optional<std::string>& zone) = 0;
    virtual void show(const std::optional<std::string>& zone) = 0;
    virtual void update(double nowMs) { (void)nowMs; }

    // Every call, for tests and the script driver: "load", "load ZONE", "show", "show ZONE".
    std::vector<std::string> takeCalls() {
        auto out = std::move(calls_);
        calls_.clear();
        return out;
    }

protected:
    void record(const std::string& what, const std::optional<std::string>& zone) {
        calls_.push_back(zone ? what + " " + *zone : what);
    }

private:
    std::vector<std::string> calls_;
};

// The service switched off: nothing loads, nothing shows, nothing completes.
class NoAds : public AdService {
public:
    void init(const std::string&, std::function<void(const AdPhase&)>) override {}
    void load(const std::optional<std::string>& zone) override { record("load", zone); }
    void show(const std::optional<std::string>& zone) override { record("show", zone); }
};

}  // namespace platform
