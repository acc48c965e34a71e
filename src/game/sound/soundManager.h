// All audio of the game. Screens raise named events on the bus; the sound
// manager plays effects on channels 1 to 30 (the first free one), music on
// channel 31, and answers the two mute toggles.
//
// It also speaks: every alert's message as the alert opens, and any line the
// game asks for with the event "speak" (field "text"), when the voice index
// (assets/sound/voice/lines.json, made at build time) holds that text. Voices
// play on the effects channels, one at a time, unless VOICES_MUTED is set.
//
// Where the content arrives in parts, a sound still on its way is loaded when
// "resourcesArrived" is raised: asked for before that, an effect or a voice
// plays nothing, and music starts once it is in.
#pragma once

#include "globals.h"
#include "platform/audio.h"
#include "platform/event_bus.h"
#include "platform/random.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game {

class SoundManager {
public:
    static constexpr int kFirstEffectChannel = 1;
    static constexpr int kLastEffectChannel = 30;
    static constexpr int kMusicChannel = 31;

    SoundManager(platform::EventBus& bus, platform::Audio& audio, platform::Random& random, PlayState& state)
        : bus_(bus), audio_(audio), random_(random), state_(state) {}
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Loads every sound file whole, but those still on their way; a file that
    // cannot be loaded is named on standard error and its event plays nothing.
    void load();
    // Binds every sound event on the bus.
    void initialize();
    // Whether a file of the resource folder is still on its way; none when unset.
    std::function<bool(const std::string& path)> isLate;

    // Reads the voice index: which file speaks which text. A damaged index is
    // named on standard error and the game stays silent.
    void loadVoices(const std::optional<std::string>& index, const std::string& name);
    bool hasVoice(const std::string& text) const { return voiceFiles_.count(text) != 0; }

    static const std::map<std::string, std::vector<std::string>>& effects();
    static const std::map<std::string, std::string>& music();

    // What the toggles do, without the click: channel volumes and the flags.
    void setMusicMuted(bool mute);
    void setEffectsMuted(bool mute);

    const std::optional<std::string>& currentTrack() const { return currentTrack_; }
    std::optional<int> lastChannel(const std::string& effect) const;

private:
    platform::SoundId loaded(const std::string& file) const;
    bool late(const std::string& file) const;
    void loadArrived();
    void playCurrentTrack();
    void playEffect(const std::string& effect, const platform::Event& e);
    void stopEffect(const platform::Event& e);
    void switchMusic(const std::string& track);
    void toggleEffects(const platform::Event& e);
    void toggleMusic(const platform::Event& e);
    void speak(const std::string& text);
    void listen(const std::string& name, platform::Handler handler);

    platform::EventBus& bus_;
    platform::Audio& audio_;
    platform::Random& random_;
    PlayState& state_;
    std::map<std::string, platform::SoundId> sounds_;  // file name to loaded sound (0: failed); not the late ones
    std::map<std::string, int> lastChannel_;
    std::optional<std::string> currentTrack_;
    std::map<std::string, std::string> voiceFiles_;  // text to file, under assets/sound/
    std::optional<int> voiceChannel_;
    std::vector<std::pair<std::string, platform::Listener>> listeners_;
};

}  // namespace game
