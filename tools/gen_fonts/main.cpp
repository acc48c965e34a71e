// Copies the game's two fonts into <resources>/assets/fonts/ under the names
// the game loads.
#include <cstdio>
#include <filesystem>
#include <system_error>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <resources dir> [content dir]\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    fs::path folder = fs::path(argv[1]) / "assets" / "fonts";
    std::error_code error;
    // A failure here isn't reported on its own: with no folder to write to, the first copy below
    // fails and prints the reason.
    fs::create_directories(folder, error);
    struct Face {
        const char* from;
        const char* to;
    };
    for (const Face& face : {Face{FONT_SANS, "arial.ttf"}, Face{FONT_DISPLAY, "mecha.ttf"}}) {
        // overwrite_existing lets a second run replace the fonts; without it copy_file reports an
        // error when the target is already there.
        fs::copy_file(face.from, folder / face.to, fs::copy_options::overwrite_existing, error);
        if (error) {
            std::fprintf(stderr, "cannot copy %s: %s\n", face.from, error.message().c_str());
            return 1;
        }
    }
    return 0;
}
