// Channel audio through SDL_mixer. Without a sound device the game goes on
// silently: every request is then answered by the virtual model alone.
// SDL_mixer's channels belong to the process, so one of these at a time.
//
// Loading returns at once: the file is measured here (the length the model
// uses, and whether it is a sound at all), and decoded on a loader thread. A
// long sound (music) is not decoded whole but streamed by the mixer while it
// plays, on the channel it was played on as far as the model goes. A sound
// played before its loader is done starts as soon as it is.
#pragma once

#include "platform/backends/virtual_audio.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform {

class MixerAudio : public Audio {
public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Sounds at least this long are streamed rather than decoded whole.
    static constexpr double kStreamFromMs = 10000;

    bool hasDevice() const { return open_; }
    // As measured from the file: the samples a decoder hands out.
    std::optional<double> lengthMs(SoundId sound) const { return model_.lengthMs(sound); }
    // Whether the sound is streamed while it plays.
    bool isStreamed(SoundId sound) const;
    // Waits until every sound loaded so far is decoded (or opened to stream).
    void finishLoading() override;

    void attach(Runtime& runtime) override { model_.attach(runtime); }
    std::vector<AudioRecord> takeRecords() override { return model_.takeRecords(); }
    SoundId load(const std::string& path) override;
    bool play(int channel, SoundId sound, int loops) override;
    bool isBusy(int channel) const override;
    void stop(int channel) override;
    void setVolume(int channel, double volume) override;
    double volume(int channel) const override { return model_.volume(channel); }
    void update(double nowMs) override;
    void setPaused(bool paused) override;

private:
    // A sound as the mixer has it; the loader fills it in.
    struct Sound {
        std::string path;
        std::string file;          // where it lies on disk
        bool streamed = false;
        bool undecodable = false;  // said so once
        bool loaded = false;       // decoded or opened, or failed to
        Mix_Chunk* chunk = nullptr;  // a short sound, decoded whole
        Mix_Music* music = nullptr;  // a long one, streamed
    };
    // A play asked for before its sound was loaded.
    struct Waiting {
        SoundId sound = 0;
        int loops = 0;
    };
    Sound* sound(SoundId id);
    bool start(int channel, SoundId id, int loops);
    void haltStream();
    void loadOnThread();

    bool open_ = false;
    VirtualAudio model_;  // records, volumes, and the whole model without a device
    // Sounds by id - 1; the loader fills in their chunk or music. Guarded by
    // mutex_ while the loader runs.
    std::deque<Sound> sounds_;
    std::deque<SoundId> toLoad_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, loaded_;
    bool stopping_ = false;
    std::thread loader_;
    std::array<Waiting, kChannels> waiting_{};
    int streamChannel_ = -1;  // the channel whose sound the mixer streams
};

}  // namespace platform
