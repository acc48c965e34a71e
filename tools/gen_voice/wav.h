// Reads the speech synthesizer's output (RIFF WAVE, 16-bit PCM) and brings
// it to the rate the game's sounds are encoded at.
#pragma once

#include "synth.h"

#include <filesystem>
#include <optional>

namespace voice {

struct Sound {
    snd::Buffer samples;  // mono, -1 to 1
    int rate = 0;
};

// Nothing when the file is not 16-bit PCM WAVE; stereo is mixed down.
std::optional<Sound> readWav(const std::filesystem::path& path);
// Windowed-sinc resampling to snd::kRate.
snd::Buffer resampled(const Sound& sound);
// Cuts the near-silence at both ends down to `keep` seconds.
void trimSilence(snd::Buffer& samples, double keep);

}  // namespace voice
