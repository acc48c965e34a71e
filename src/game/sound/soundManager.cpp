/*
 * Turns bus events into sound: effects and voices share a range of channels, and music has one of
 * its own. load fills sounds_ with the files of the two tables, and initialize subscribes a
 * handler for each event name in them, besides the toggles, speech and late arrivals. Handlers
 * look files up in sounds_, so an effect or track not yet loaded is silent. Spoken lines are
 * matched by their exact text through voiceFiles_, which loadVoices fills.
 */
#include "sound/soundManager.h"

#include <nlohmann/json.hpp>

#include <iostream>

namespace game {

namespace {
const std::string kSoundFolder = "assets/sound/";
}

// The keys are the bus event names that initialize subscribes to. Where an event lists several
// files, playEffect draws one at random for each play.
const std::map<std::string, std::vector<std::string>>& SoundManager::effects() {
    static const std::map<std::string, std::vector<std::string>> table = {
        {"button_sound", {"button.mp3"}},
        {"bag_sound", {"bag_insert.mp3"}},
        {"beep_sound", {"beep.mp3"}},
        {"cart_sound", {"cart_move.mp3"}},
        {"win_sound", {"end_customer.mp3", "end_customer2.mp3"}},
        {"item_add_sound", {"item_added.mp3"}},
        {"item_drop_sound", {"item_drop.mp3"}},
        {"receipt_sound", {"receipt_print.mp3"}},
        {"register_ding_sound", {"register_number_ding.mp3"}},
        {"total_sound", {"register_open.mp3"}},
        {"scan_sound", {"scan_groceries.mp3"}},
        {"atm_beep", {"atm_beep.mp3"}},
        {"card_insert_sound", {"card_insert.mp3"}},
        {"gas_pump_sound", {"gas_pump.mp3"}},
    };
    return table;
}

const std::map<std::string, std::string>& SoundManager::music() {
    static const std::map<std::string, std::string> table = {
        {"menu_music", "ambience_store.mp3"},
        {"gas_music", "bg_gaspump.mp3"},
    };
    return table;
}

// The handlers capture this, so they have to leave the bus before the object goes.
SoundManager::~SoundManager() {
    for (const auto& [name, listener] : listeners_) bus_.remove(name, listener);
}

// One file after another: decoding them side by side saved about 4% of the
// time on a quiet machine and cost 9 MiB more at the peak (bench_audio).
void SoundManager::load() {
    // Files already in sounds_ are skipped, so loadArrived can call load again and fetch only the
    // rest. An id of 0 is stored too and counts as present, so load does not try that file a
    // second time.
    auto loadOne = [&](const std::string& file) {
        if (!sounds_.count(file) && !late(file)) sounds_[file] = audio_.load(kSoundFolder + file);
    };
    for (const auto& [event, variants] : effects())
        for (const auto& f : variants) loadOne(f);
    for (const auto& [event, file] : music()) loadOne(file);
}

platform::SoundId SoundManager::loaded(const std::string& file) const {
    auto it = sounds_.find(file);
    return it == sounds_.end() ? 0 : it->second;
}

bool SoundManager::late(const std::string& file) const { return isLate && isLate(kSoundFolder + file); }

// The music asked for while its file was on its way starts once it is in.
void SoundManager::loadArrived() {
    // This must be read before load, which fills in the missing file. Without the test, music that
    // is already playing would be started again at every arrival.
    bool trackWasLate = currentTrack_ && !sounds_.count(music().at(*currentTrack_));
    load();
    if (trackWasLate) playCurrentTrack();
}

void SoundManager::listen(const std::string& name, platform::Handler handler) {
    auto listener = platform::makeListener(std::move(handler));
    bus_.add(name, listener);
    listeners_.emplace_back(name, listener);
}

void SoundManager::initialize() {
    // A second call would subscribe everything twice and play each effect double.
    if (!listeners_.empty()) return;
    for (const auto& [event, files] : effects()) {
        std::string name = event;
        listen(name, [this, name](const platform::Event& e) { playEffect(name, e); });
    }
    for (const auto& [event, file] : music()) {
        std::string name = event;
        listen(name, [this, name](const platform::Event&) { switchMusic(name); });
    }
    // This is the second handler for button_sound: the one from the effects table plays the click,
    // and this one acts only if the event carries a toggle.
    listen("button_sound", [this](const platform::Event& e) { toggleEffects(e); });
    listen("button_music", [this](const platform::Event& e) { toggleMusic(e); });
    listen("stop_sound", [this](const platform::Event& e) { stopEffect(e); });
    listen("alertShown", [this](const platform::Event& e) { speak(e.fields.text("message")); });
    listen("speak", [this](const platform::Event& e) { speak(e.fields.text("text")); });
    listen("resourcesArrived", [this](const platform::Event&) { loadArrived(); });
}

void SoundManager::loadVoices(const std::optional<std::string>& index, const std::string& name) {
    voiceFiles_.clear();
    if (!index) {
        std::cerr << name << ": missing; the game speaks no words\n";
        return;
    }
    // With exceptions turned off, broken JSON yields a discarded value, which is not an array and
    // so falls into the branch below.
    auto lines = nlohmann::json::parse(*index, nullptr, false);
    if (!lines.is_array()) {
        std::cerr << name << ": not a list of spoken lines; the game speaks no words\n";
        return;
    }
    for (const auto& line : lines)
        if (line.is_object() && line.value("text", nlohmann::json()).is_string() &&
            line.value("file", nlohmann::json()).is_string())
            voiceFiles_[line["text"].get<std::string>()] = line["file"].get<std::string>();
}

// One voice at a time: a new line cuts the one still speaking. The file is
// decoded the first time its line is needed, not at start-up.
void SoundManager::speak(const std::string& text) {
    if (state_.VOICES_MUTED || text.empty()) return;
    auto line = voiceFiles_.find(text);
    if (line == voiceFiles_.end()) {
        if (!voiceFiles_.empty()) std::cerr << "no spoken line for \"" << text << "\"\n";
        return;
    }
    if (late(line->second)) return;
    // A reference into the map, so the id loaded on the next line is remembered for later calls.
    auto& sound = sounds_[line->second];
    if (!sound) sound = audio_.load(kSoundFolder + line->second);
    if (!sound) return;
    if (voiceChannel_) audio_.stop(*voiceChannel_);
    voiceChannel_.reset();
    // Takes the first idle effect channel. If all are busy the line is dropped, although the
    // previous one has already been cut.
    for (int ch = kFirstEffectChannel; ch <= kLastEffectChannel; ++ch) {
        if (audio_.isBusy(ch)) continue;
        audio_.play(ch, sound, 0);
        voiceChannel_ = ch;
        return;
    }
}

std::optional<int> SoundManager::lastChannel(const std::string& effect) const {
    auto it = lastChannel_.find(effect);
    if (it == lastChannel_.end()) return std::nullopt;
    return it->second;
}

void SoundManager::playEffect(const std::string& effect, const platform::Event& e) {
    const auto& variants = effects().at(effect);
    int loops = int(e.fields.number("loops", 0));
    // The draw starts at 1 and the index at 0: for win_sound a draw of 2 gives index 1,
    // end_customer2.mp3.
    const std::string& file = variants[size_t(random_.range(1, int(variants.size())) - 1)];
    platform::SoundId sound = loaded(file);
    if (!sound) return;
    // When no channel is idle the effect is dropped, and lastChannel_ keeps the channel of its
    // previous play.
    for (int ch = kFirstEffectChannel; ch <= kLastEffectChannel; ++ch) {
        if (audio_.isBusy(ch)) continue;
        audio_.play(ch, sound, loops);
        lastChannel_[effect] = ch;
        return;
    }
}

void SoundManager::stopEffect(const platform::Event& e) {
    // The channel is stopped whatever plays on it now.
    if (auto ch = lastChannel(e.fields.text("sound"))) audio_.stop(*ch);
}

void SoundManager::switchMusic(const std::string& track) {
    // Asking for the current track again lets it play on instead of starting over.
    if (currentTrack_ == track) return;
    // Recorded even if the file is not loaded yet, because loadArrived uses it to start the track
    // later. Until then there is silence, as the old track is stopped below.
    currentTrack_ = track;
    audio_.stop(kMusicChannel);
    playCurrentTrack();
}

void SoundManager::playCurrentTrack() {
    if (platform::SoundId sound = loaded(music().at(*currentTrack_))) audio_.play(kMusicChannel, sound, -1);
}

void SoundManager::toggleEffects(const platform::Event& e) {
    auto* toggle = e.fields.get<std::string>("toggle");
    if (!toggle) return;
    if (*toggle != "off" && *toggle != "on") return;
    setEffectsMuted(*toggle == "off");
}

// Works by volume, so muted effects still run and occupy channels. Voices play on the same
// channels and fall silent with them, whatever VOICES_MUTED says.
void SoundManager::setEffectsMuted(bool mute) {
    for (int ch = kFirstEffectChannel; ch <= kLastEffectChannel; ++ch) audio_.setVolume(ch, mute ? 0 : 1);
    state_.SOUND_MUTED = mute;
}

void SoundManager::setMusicMuted(bool mute) {
    audio_.setVolume(kMusicChannel, mute ? 0 : 1);
    state_.MUSIC_MUTED = mute;
}

void SoundManager::toggleMusic(const platform::Event& e) {
    // Sent without a toggle field, so it only plays the click and leaves the muting of effects as
    // it is.
    bus_.dispatch("button_sound");
    std::string toggle = e.fields.text("toggle");
    if (toggle == "off" || toggle == "on") setMusicMuted(toggle == "off");
}

}  // namespace game
