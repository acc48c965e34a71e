// Encodes a mono buffer to an mp3 file.
#pragma once

#include "synth.h"

#include <filesystem>

namespace snd {

// Writes the buffer (44.1 kHz mono) at a constant bit rate. The first frame
// carries an Info tag with the encoder delay and padding, so a decoder that
// reads it gives back exactly the samples written: loops stay seamless.
void writeMp3(const std::filesystem::path& path, const Buffer& samples, int kbps);

}  // namespace snd
