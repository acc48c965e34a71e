#include "platform/backends/mixer_audio.h"

#include "platform/backends/parallel_load.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <set>

namespace platform {

namespace {
constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;
}  // namespace

MixerAudio::MixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "no sound device (" << SDL_GetError() << "); the game goes on silently\n";
        return;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        std::cerr << "no sound device (" << Mix_GetError() << "); the game goes on silently\n";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_Init(MIX_INIT_MP3);
    Mix_AllocateChannels(kChannels);
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate_, &format, &channels);
    bytesPerFrame_ = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
}

MixerAudio::~MixerAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks_) Mix_FreeChunk(chunk);
    Mix_Quit();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudio::Decoded MixerAudio::decode(const std::string& path) const {
    auto file = model_.locate(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return {nullptr, "missing"};
    SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
    if (!source) return {nullptr, "missing"};
    // Closed here: the mixer does not close the file itself on every failure.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 0);
    SDL_RWclose(source);
    if (!chunk) return {nullptr, "cannot be decoded"};
    return {chunk, ""};
}

double MixerAudio::lengthMs(const Mix_Chunk& chunk) const {
    return double(chunk.alen / Uint32(bytesPerFrame_)) * 1000.0 / rate_;
}

SoundId MixerAudio::load(const std::string& path) { return loadAll({path}).front(); }

std::vector<SoundId> MixerAudio::loadAll(const std::vector<std::string>& paths) {
    if (!open_) return model_.loadAll(paths);

    // The mixer sets up a format's decoder the first time it meets the format,
    // which is not safe to do from two threads at once: one file of each kind
    // goes first, on this thread.
    std::vector<Decoded> decoded(paths.size());
    std::vector<bool> done(paths.size(), false);
    std::set<std::string> kinds;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (kinds.insert(std::filesystem::path(paths[i]).extension().string()).second) {
            decoded[i] = decode(paths[i]);
            done[i] = true;
        }
    }
    // SDL keeps an error message per thread; threads it did not start must
    // hand theirs back.
    auto rest = loadInParallel<Decoded>(
        paths.size(), [&](size_t i) { return done[i] ? Decoded{} : decode(paths[i]); }, SDL_TLSCleanup);
    std::vector<SoundId> ids;
    for (size_t i = 0; i < paths.size(); ++i) {
        const Decoded& d = done[i] ? decoded[i] : rest[i];
        if (!d.chunk) {
            std::cerr << "sound " << d.problem << ": " << paths[i] << "\n";
            ids.push_back(0);
            continue;
        }
        chunks_.push_back(d.chunk);
        ids.push_back(model_.add(paths[i], lengthMs(*d.chunk)));
    }
    return ids;
}

bool MixerAudio::play(int channel, SoundId sound, int loops) {
    if (!open_) return model_.play(channel, sound, loops);
    if (channel < 0 || channel >= kChannels || sound < 1 || size_t(sound) > chunks_.size()) return false;
    if (Mix_PlayChannel(channel, chunks_[size_t(sound) - 1], loops) < 0) {
        std::cerr << "sound not played on channel " << channel << ": " << Mix_GetError() << "\n";
        return false;
    }
    return model_.play(channel, sound, loops);
}

bool MixerAudio::isBusy(int channel) const {
    if (!open_) return model_.isBusy(channel);
    return channel >= 0 && channel < kChannels && Mix_Playing(channel) != 0;
}

void MixerAudio::stop(int channel) {
    if (open_ && channel >= 0 && channel < kChannels) Mix_HaltChannel(channel);
    model_.stop(channel);
}

void MixerAudio::setPaused(bool paused) {
    Audio::setPaused(paused);
    if (!open_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void MixerAudio::setVolume(int channel, double volume) {
    model_.setVolume(channel, volume);
    if (open_ && channel >= 0 && channel < kChannels)
        Mix_Volume(channel, int(std::lround(model_.volume(channel) * MIX_MAX_VOLUME)));
}

}  // namespace platform
