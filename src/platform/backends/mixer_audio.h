// Channel audio through SDL_mixer. Without a sound device the game goes on
// silently: every request is then answered by the virtual model alone.
// SDL_mixer's channels belong to the process, so one of these at a time.
#pragma once

#include "platform/backends/virtual_audio.h"

#include <optional>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace platform {

class MixerAudio : public Audio {
public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool hasDevice() const { return open_; }
    // As decoded by the mixer (or measured, without a device).
    std::optional<double> lengthMs(SoundId sound) const { return model_.lengthMs(sound); }

    void attach(Runtime& runtime) override { model_.attach(runtime); }
    std::vector<AudioRecord> takeRecords() override { return model_.takeRecords(); }
    SoundId load(const std::string& path) override;
    // Decodes the files on several threads.
    std::vector<SoundId> loadAll(const std::vector<std::string>& paths) override;
    bool play(int channel, SoundId sound, int loops) override;
    bool isBusy(int channel) const override;
    void stop(int channel) override;
    void setVolume(int channel, double volume) override;
    double volume(int channel) const override { return model_.volume(channel); }
    void update(double nowMs) override { model_.update(nowMs); }
    void setPaused(bool paused) override;

private:
    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        std::string problem;
    };
    Decoded decode(const std::string& path) const;
    double lengthMs(const Mix_Chunk& chunk) const;

    bool open_ = false;
    int rate_ = 0, bytesPerFrame_ = 0;
    VirtualAudio model_;             // records, volumes, and the whole model without a device
    std::vector<Mix_Chunk*> chunks_;  // by sound id - 1, beside the model's sounds
};

}  // namespace platform
