// Speaks every line of content/voices.json with the speech synthesizer into
// <resources>/assets/sound/voice/<file>.mp3, and writes the index the game
// looks its lines up in: assets/sound/voice/lines.json, text to file.
#include "mp3.h"
#include "wav.h"

#include <nlohmann/json.hpp>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Turns a list of texts into trimmed, levelled mp3 files by running an external synthesizer as
// child processes. main builds one Line per entry and handles them in small groups: startSpeaking
// launches the child and stores its pid, and finishSpeaking waits for that pid and converts the
// result. A line must be started before it is finished. A synthesizer failure ends the program
// before the index is written.
extern char** environ;

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr int kKbps = 64;           // plenty for one voice
constexpr double kPeak = 0.9;
constexpr double kEdgeSeconds = 0.05;
constexpr size_t kAtOnce = 4;

struct Line {
    std::string file, text;
    fs::path textPath, wavPath;
    pid_t pid = 0;
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "gen_voice: %s\n", what.c_str());
    std::exit(1);
}

// Starts the synthesizer on one line; its text goes through a file, so no
// shell ever sees it.
void startSpeaking(Line& line, const Json& synth) {
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // child starts.
    std::ofstream(line.textPath) << line.text << "\n";
    std::string voice = "(voice_" + synth.value("voice", std::string("cmu_us_slt_arctic_hts")) + ")";
    std::string speed = "(set! hts_engine_params (append hts_engine_params (list (list \"-r\" " +
                        std::to_string(synth.value("speed", 1.0)) + "))))";
    std::string program = synth.value("program", std::string("text2wave"));
    std::vector<std::string> args = {program, "-eval", voice, "-eval", speed, "-o", line.wavPath.string(),
                                     line.textPath.string()};
    // These pointers reach into args, so args must stay unchanged until the spawn call returns.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Some systems report a missing program only through the child's exit status 127, which
    // finishSpeaking then catches.
    if (posix_spawnp(&line.pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        fail("cannot run " + program + " (scripts/install-deps installs festival and its voices)");
}

void finishSpeaking(Line& line, const fs::path& folder) {
    int status = 0;
    // A child killed by a signal has no exit code, so WIFEXITED is tested before WEXITSTATUS.
    if (waitpid(line.pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("the synthesizer failed on \"" + line.text + "\"");
    auto sound = voice::readWav(line.wavPath);
    if (!sound || sound->samples.empty()) fail("no speech came back for \"" + line.text + "\"");
    // The order matters: trimming and fading count samples at kRate, the fades belong on the
    // trimmed edges, and scaling last makes the final peak exactly kPeak.
    snd::Buffer samples = voice::resampled(*sound);
    voice::trimSilence(samples, kEdgeSeconds);
    snd::fadeEdges(samples, 0.005, 0.02);
    snd::normalize(samples, kPeak);
    snd::writeMp3(folder / (line.file + ".mp3"), samples, kKbps);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <resources dir> <content dir>\n", argv[0]);
        return 2;
    }
    fs::path source = fs::path(argv[2]) / "voices.json";
    std::ifstream in(source);
    // Without exceptions, bad JSON gives a discarded value; an unopened file ends up the same way.
    Json content = Json::parse(in, nullptr, false);
    if (content.is_discarded() || !content.contains("lines")) fail(source.string() + " is not a voice list");

    fs::path folder = fs::path(argv[1]) / "assets" / "sound" / "voice";
    fs::create_directories(folder);
    fs::path scratch = fs::temp_directory_path() / ("playshop-voice-" + std::to_string(::getpid()));
    fs::create_directories(scratch);

    std::vector<Line> lines;
    Json index = Json::array();
    for (const auto& entry : content["lines"]) {
        Line line;
        line.file = entry.at("file").get<std::string>();
        line.text = entry.at("text").get<std::string>();
        line.textPath = scratch / (line.file + ".txt");
        line.wavPath = scratch / (line.file + ".wav");
        index.push_back({{"text", line.text}, {"file", "voice/" + line.file + ".mp3"}});
        lines.push_back(line);
    }
    // Ten lines run as 0-3, 4-7 and 8-9; a group starts once the one before has finished
    // completely.
    for (size_t start = 0; start < lines.size(); start += kAtOnce) {
        size_t end = std::min(lines.size(), start + kAtOnce);
        for (size_t i = start; i < end; ++i) startSpeaking(lines[i], content.value("synthesizer", Json::object()));
        for (size_t i = start; i < end; ++i) finishSpeaking(lines[i], folder);
    }
    std::ofstream(folder / "lines.json") << index.dump(2) << "\n";
    std::error_code ec;
    fs::remove_all(scratch, ec);
    return 0;
}
