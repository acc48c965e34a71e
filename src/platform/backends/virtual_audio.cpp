/*
 * Keeps account of sound playback by arithmetic alone: loading measures a file and hands out an
 * id, and playing that id marks a channel busy until the clock reaches an end time worked out from
 * the length. Successful plays, and stops and volume changes on valid channels, leave time-stamped
 * records that pile up until they are taken.
 */
#include "platform/backends/virtual_audio.h"

#include "platform/backends/sound_length.h"
#include "platform/runtime.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

namespace platform {

namespace {

struct Measured {
    std::optional<double> lengthMs;
    std::string problem;  // why there is no length
};

Measured measure(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, "missing"};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    auto length = soundLength(bytes.str());
    if (!length) return {std::nullopt, "cannot be decoded"};
    return {length->ms(), ""};
}

}  // namespace

// Only pointers into the runtime are kept, so it must outlive any later use of this object.
void VirtualAudio::attach(Runtime& runtime) {
    clock_ = &runtime.clock;
    files_ = &runtime.files;
}

std::filesystem::path VirtualAudio::locate(const std::string& path) const {
    return files_ ? files_->path(path, Folder::Resources) : std::filesystem::path(path);
}

// Once a clock is attached, the times given to update() no longer count.
double VirtualAudio::now() const { return clock_ ? clock_->now() : lastUpdate_; }

void VirtualAudio::update(double nowMs) { lastUpdate_ = nowMs; }

std::vector<AudioRecord> VirtualAudio::takeRecords() {
    auto out = std::move(records_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    records_.clear();
    return out;
}

SoundId VirtualAudio::add(const std::string& path, double lengthMs) {
    sounds_.push_back({path, lengthMs});
    // Ids are positions plus one, leaving 0 for no sound; removing or reordering entries would
    // break ids already handed out.
    return SoundId(sounds_.size());
}

std::optional<double> VirtualAudio::lengthMs(SoundId sound) const {
    if (sound < 1 || size_t(sound) > sounds_.size()) return std::nullopt;
    return sounds_[size_t(sound) - 1].lengthMs;
}

SoundId VirtualAudio::load(const std::string& path) {
    Measured measured = measure(locate(path));
    if (!measured.lengthMs) {
        std::cerr << "sound " << measured.problem << ": " << path << "\n";
        return 0;
    }
    return add(path, *measured.lengthMs);
}

bool VirtualAudio::play(int channel, SoundId sound, int loops) {
    auto length = lengthMs(sound);
    if (!valid(channel) || !length) return false;
    Channel& c = channels_[size_t(channel)];
    c.sound = sound;
    c.endless = loops < 0;
    // loops counts repeats after the first pass: 500 ms started at 1000 with loops 2 ends at 1000
    // + 500 * 3 = 2500.
    c.endsAt = c.endless ? std::numeric_limits<double>::infinity() : now() + *length * (loops + 1);
    records_.push_back({AudioRecord::Kind::Play, channel, sounds_[size_t(sound) - 1].path, loops, c.volume, now()});
    return true;
}

bool VirtualAudio::isBusy(int channel) const {
    if (!valid(channel)) return false;
    const Channel& c = channels_[size_t(channel)];
    // A sound that runs out keeps its id here, so the time decides; at exactly endsAt the channel
    // is free.
    return c.sound != 0 && (c.endless || now() < c.endsAt);
}

void VirtualAudio::stop(int channel) {
    if (!valid(channel)) return;
    // The record names what was still playing there, if anything.
    std::string playing = isBusy(channel) ? sounds_[size_t(channels_[size_t(channel)].sound) - 1].path : "";
    // The volume stays for the next play.
    channels_[size_t(channel)].sound = 0;
    records_.push_back({AudioRecord::Kind::Stop, channel, playing, 0, channels_[size_t(channel)].volume, now()});
}

void VirtualAudio::setVolume(int channel, double volume) {
    if (!valid(channel)) return;
    volume = std::clamp(volume, 0.0, 1.0);
    channels_[size_t(channel)].volume = volume;
    records_.push_back({AudioRecord::Kind::Volume, channel, "", 0, volume, now()});
}

double VirtualAudio::volume(int channel) const { return valid(channel) ? channels_[size_t(channel)].volume : 0; }

}  // namespace platform
