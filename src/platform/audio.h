// Channel audio: sounds loaded whole, played on numbered channels with a
// loop count (-1 endless), a busy test, stop and volume per channel.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Runtime;

using SoundId = int;  // 0 is "no sound"

// What the game asked of the audio, for tests and the script driver.
struct AudioRecord {
    enum class Kind { Play, Stop, Volume } kind;
    int channel = 0;
    std::string path;  // Play: the file; Stop: the file still playing there, or empty
    int loops = 0;
    double volume = 1; // Volume: the new value; Play: the channel's volume
    double at = 0;     // game clock
};


class Audio {
public:
    static constexpr int kChannels = 32;  // channels 1 to 31 are used; 0 is spare

    virtual ~Audio() = default;
    // Called once the runtime exists (resource folder, game clock).
    virtual void attach(Runtime& runtime) { (void)runtime; }
    // What was played, stopped or had its volume set since the last call.
    virtual std::vector<AudioRecord> takeRecords() { return {}; }
    // Loads the whole file (a path of the resource folder); 0 when it cannot
    // be loaded or decoded.
    virtual SoundId load(const std::string& path) = 0;
    // Loads several files, possibly decoding them side by side; the ids (and
    // anything said about files that failed) are as if loaded one by one.
    virtual std::vector<SoundId> loadAll(const std::vector<std::string>& paths) {
        std::vector<SoundId> ids;
        for (const auto& p : paths) ids.push_back(load(p));
        return ids;
    }
    // Waits until every sound asked for so far is loaded, for a backend
    // that loads them on a thread of its own.
    virtual void finishLoading() {}
    // loops: repeats after the first play; -1 until stopped.
    virtual bool play(int channel, SoundId sound, int loops) = 0;
    virtual bool isBusy(int channel) const = 0;
    virtual void stop(int channel) = 0;
    virtual void setVolume(int channel, double volume) = 0;
    virtual double volume(int channel) const = 0;
    // While paused nothing is heard and every sound holds where it is; the
    // game clock holds too (the game is suspended), so busy channels stay busy.
    virtual void setPaused(bool paused) { paused_ = paused; }
    bool isPaused() const { return paused_; }
    // Called once a frame with the game clock.
    virtual void update(double nowMs) { (void)nowMs; }

private:
    bool paused_ = false;
};

}  // namespace platform
