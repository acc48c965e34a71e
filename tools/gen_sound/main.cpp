// Writes every sound of the game into <resources>/assets/sound/.
#include "mp3.h"
#include "sounds.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <resources dir> [content dir]\n", argv[0]);
        return 2;
    }
    std::filesystem::path folder = std::filesystem::path(argv[1]) / "assets" / "sound";
    std::filesystem::create_directories(folder);
    // Each function builds its whole list of sounds before the first is written. The files are
    // taken by plain reference because normalize changes the samples in place, and it must run
    // before they are encoded.
    for (auto* make : {&snd::effectFiles, &snd::musicFiles}) {
        for (auto& file : make()) {
            snd::normalize(file.samples, file.peak);
            snd::writeMp3(folder / file.name, file.samples, file.kbps);
        }
    }
    return 0;
}
