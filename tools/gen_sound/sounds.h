// The game's sound files, made in memory and written by main.
#pragma once

#include "synth.h"

#include <string>
#include <vector>

namespace snd {

struct SoundFile {
    std::string name;  // file name under assets/sound/
    Buffer samples;
    double peak;       // level the file is scaled to
    int kbps;
};

std::vector<SoundFile> effectFiles();
std::vector<SoundFile> musicFiles();

}  // namespace snd
