// How long a sound file plays once decoded, worked out from the file itself
// without decoding the audio: WAV from its format and data chunks, mp3 by
// walking its frames and honouring the encoder's delay and padding note, so
// the figure is the sample count a gapless decoder hands out.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

struct SoundLength {
    int64_t samples = 0;  // per channel
    int sampleRate = 0;
    double ms() const { return sampleRate > 0 ? double(samples) * 1000.0 / sampleRate : 0; }
};

std::optional<SoundLength> wavLength(std::string_view bytes);
std::optional<SoundLength> mp3Length(std::string_view bytes);
// Picks the format by the file's first bytes; nothing when neither fits.
std::optional<SoundLength> soundLength(std::string_view bytes);

}  // namespace platform
