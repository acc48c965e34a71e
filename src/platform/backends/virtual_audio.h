// Channel audio on the game clock, for tests and headless runs: nothing is
// heard, but every channel is busy exactly as long as its sound would play
// (its decoded length times the plays), and every request is recorded.
//
// The real mixer keeps one of these beside itself for the records, and plays
// through it alone when there is no sound device.
#pragma once

#include "platform/audio.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Clock;
class Files;

class VirtualAudio : public Audio {
public:
    void attach(Runtime& runtime) override;
    std::vector<AudioRecord> takeRecords() override;
    // Measuring is cheap: loading several files one by one is quicker than
    // starting threads for them.
    SoundId load(const std::string& path) override;
    bool play(int channel, SoundId sound, int loops) override;
    bool isBusy(int channel) const override;
    void stop(int channel) override;
    void setVolume(int channel, double volume) override;
    double volume(int channel) const override;
    void update(double nowMs) override;

    // For a backend that decodes the file itself: a sound of a known length.
    SoundId add(const std::string& path, double lengthMs);
    std::optional<double> lengthMs(SoundId sound) const;
    // Where a path of the resource folder lies on disk.
    std::filesystem::path locate(const std::string& path) const;

private:
    struct Sound {
        std::string path;
        double lengthMs = 0;
    };
    struct Channel {
        SoundId sound = 0;
        bool endless = false;
        double endsAt = 0;
        double volume = 1;
    };
    double now() const;
    static bool valid(int channel) { return channel >= 0 && channel < kChannels; }

    const Clock* clock_ = nullptr;
    const Files* files_ = nullptr;
    double lastUpdate_ = 0;
    std::vector<Sound> sounds_;  // id - 1
    std::array<Channel, kChannels> channels_{};
    std::vector<AudioRecord> records_;
};

}  // namespace platform
