#include "platform/backends/mixer_audio.h"

#include "platform/backends/picture_store.h"
#include "platform/backends/process_clock.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <filesystem>
#include <iostream>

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
    traceStartup("audio open");
}

MixerAudio::~MixerAudio() {
    if (!open_) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (loader_.joinable()) loader_.join();
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (Sound& s : sounds_) {
        if (s.chunk) Mix_FreeChunk(s.chunk);
        if (s.music) Mix_FreeMusic(s.music);
    }
    Mix_Quit();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// A long sound is opened as a stream, a short one decoded whole.
void decodeFile(const std::string& file, bool streamed, Mix_Chunk*& chunk, Mix_Music*& music) {
    if (streamed) {
        music = Mix_LoadMUS(file.c_str());
    } else if (SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb")) {
        // Closed here: the mixer does not close the file itself on every failure.
        chunk = Mix_LoadWAV_RW(source, 0);
        SDL_RWclose(source);
    }
}

}  // namespace

// The loader decodes one file after another, streams first (they are
// quick to open and the title's music wants one at once). The mixer sets up
// a format's decoder the first time it meets the format, which is not safe to
// do from two threads at once: every decoding happens here.
void MixerAudio::loadOnThread() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stopping_ || !toLoad_.empty(); });
        if (stopping_) break;
        SoundId id = toLoad_.front();
        toLoad_.pop_front();
        Sound& s = sounds_[size_t(id) - 1];  // a deque: it stays where it is as others are added
        std::string file = s.file;
        bool streamed = s.streamed;
        lock.unlock();
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
        decodeFile(file, streamed, chunk, music);
        lock.lock();
        s.chunk = chunk;
        s.music = music;
        s.loaded = true;
        if (toLoad_.empty()) traceStartup("sounds loaded");
        loaded_.notify_all();
    }
    lock.unlock();
    // SDL keeps an error message per thread; threads it did not start must
    // hand theirs back.
    SDL_TLSCleanup();
}

SoundId MixerAudio::load(const std::string& path) {
    SoundId id = model_.load(path);
    if (!open_ || id == 0) return id;
    {
        std::lock_guard lock(mutex_);
        Sound s;
        s.path = path;
        s.file = model_.locate(path).string();
        s.streamed = model_.lengthMs(id).value_or(0) >= kStreamFromMs;
        sounds_.push_back(std::move(s));
        if (sounds_[size_t(id) - 1].streamed)
            toLoad_.push_front(id);
        else
            toLoad_.push_back(id);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        // A page without threads decodes here and now.
        toLoad_.clear();
        Sound& added = sounds_.back();
        decodeFile(added.file, added.streamed, added.chunk, added.music);
        added.loaded = true;
#else
        if (!loader_.joinable()) {
            prepareSdlForWorkers();
            loader_ = std::thread([this] { loadOnThread(); });
        }
#endif
    }
    wake_.notify_one();
    return id;
}

void MixerAudio::finishLoading() {
    std::unique_lock lock(mutex_);
    loaded_.wait(lock, [&] {
        for (const Sound& s : sounds_)
            if (!s.loaded) return false;
        return true;
    });
}

bool MixerAudio::isStreamed(SoundId id) const {
    std::lock_guard lock(mutex_);
    return id >= 1 && size_t(id) <= sounds_.size() && sounds_[size_t(id) - 1].streamed;
}

MixerAudio::Sound* MixerAudio::sound(SoundId id) {
    if (id < 1 || size_t(id) > sounds_.size()) return nullptr;
    return &sounds_[size_t(id) - 1];
}

// Starts a loaded sound on the mixer. A long one streams, unless another
// channel streams already: then it is decoded whole here, as a short one.
bool MixerAudio::start(int channel, SoundId id, int loops) {
    std::unique_lock lock(mutex_);
    Sound* s = sound(id);
    if (!s) return false;
    if (streamChannel_ == channel) haltStream();
    if (s->music && (streamChannel_ < 0 || !Mix_PlayingMusic())) {
        Mix_HaltChannel(channel);
        // The mixer counts a stream's plays, a channel its repeats.
        if (Mix_PlayMusic(s->music, loops < 0 ? -1 : loops + 1) != 0) {
            std::cerr << "sound not played on channel " << channel << ": " << Mix_GetError() << "\n";
            return false;
        }
        Mix_VolumeMusic(int(std::lround(model_.volume(channel) * MIX_MAX_VOLUME)));
        streamChannel_ = channel;
        return true;
    }
    if (s->streamed && !s->chunk && !s->undecodable) {
        if (SDL_RWops* source = SDL_RWFromFile(s->file.c_str(), "rb")) {
            s->chunk = Mix_LoadWAV_RW(source, 0);
            SDL_RWclose(source);
        }
    }
    if (!s->chunk) {
        // Measured, so a sound file, but the mixer cannot read it: said once.
        if (!s->undecodable) std::cerr << "sound cannot be decoded: " << s->path << "\n";
        s->undecodable = true;
        return false;
    }
    if (Mix_PlayChannel(channel, s->chunk, loops) < 0) {
        std::cerr << "sound not played on channel " << channel << ": " << Mix_GetError() << "\n";
        return false;
    }
    return true;
}

void MixerAudio::haltStream() {
    Mix_HaltMusic();
    streamChannel_ = -1;
}

bool MixerAudio::play(int channel, SoundId sound, int loops) {
    if (!open_) return model_.play(channel, sound, loops);
    bool known = false, loaded = false;
    {
        std::lock_guard lock(mutex_);
        if (Sound* s = this->sound(sound)) {
            known = true;
            loaded = s->loaded;
        }
    }
    if (channel < 0 || channel >= kChannels || !known) return false;
    waiting_[size_t(channel)] = {};
    if (!loaded) {
        // Whatever played there stops; this one starts once it is loaded.
        Mix_HaltChannel(channel);
        if (streamChannel_ == channel) haltStream();
        waiting_[size_t(channel)] = {sound, loops};
    } else if (!start(channel, sound, loops)) {
        return false;
    }
    return model_.play(channel, sound, loops);
}

void MixerAudio::update(double nowMs) {
    model_.update(nowMs);
    if (!open_) return;
    for (int channel = 0; channel < kChannels; ++channel) {
        Waiting& w = waiting_[size_t(channel)];
        if (!w.sound) continue;
        bool loaded = false;
        {
            std::lock_guard lock(mutex_);
            loaded = sound(w.sound)->loaded;
        }
        if (!loaded) continue;
        Waiting now = w;
        w = {};
        start(channel, now.sound, now.loops);
    }
}

bool MixerAudio::isBusy(int channel) const {
    if (!open_) return model_.isBusy(channel);
    if (channel < 0 || channel >= kChannels) return false;
    if (waiting_[size_t(channel)].sound) return true;
    if (channel == streamChannel_) return Mix_PlayingMusic() != 0;
    return Mix_Playing(channel) != 0;
}

void MixerAudio::stop(int channel) {
    if (open_ && channel >= 0 && channel < kChannels) {
        waiting_[size_t(channel)] = {};
        if (channel == streamChannel_) haltStream();
        Mix_HaltChannel(channel);
    }
    model_.stop(channel);
}

void MixerAudio::setPaused(bool paused) {
    Audio::setPaused(paused);
    if (!open_) return;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

void MixerAudio::setVolume(int channel, double volume) {
    model_.setVolume(channel, volume);
    if (!open_ || channel < 0 || channel >= kChannels) return;
    int level = int(std::lround(model_.volume(channel) * MIX_MAX_VOLUME));
    Mix_Volume(channel, level);
    if (channel == streamChannel_) Mix_VolumeMusic(level);
}

}  // namespace platform
