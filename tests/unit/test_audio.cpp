/*
 * Checks that sound lengths read from file bytes, the virtual channels timed by the game clock and
 * the SDL_mixer backend agree on how long a sound plays. Small builders make WAV files and tags in
 * memory, and fixture files supply the MP3s. soundLength gives samples and a rate, which the
 * channel tests turn into the exact millisecond a channel falls quiet. Those tests hand a backend
 * to a Runtime and keep a raw pointer to it, so the Runtime has to outlive the use of that
 * pointer. The virtual channels move on by the frames a test runs, so nothing waits in real time.
 */
#include "platform/backends/mixer_audio.h"
#include "platform/backends/sound_length.h"
#include "platform/backends/virtual_audio.h"
#include "unit/platform_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace platform;

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(PLAYSHOP_FIXTURES_DIR) / "audio";

// A file that cannot be opened gives an empty string, not an error, so a test that depends on a
// fixture has to check for that itself. Binary mode keeps the bytes as they are on disk.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The stream is a temporary, so it is flushed and closed at the end of its statement and the file
// is complete when the caller goes on to load it.
void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Appends the low bytes of the value, least significant first, as RIFF fields need: 300 in two
// bytes becomes 0x2C, 0x01. Higher bytes that do not fit are dropped.
void putLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

// A 16-bit PCM WAV of silence.
std::string wav(int rate, int channels, uint32_t samples) {
    uint32_t data = samples * uint32_t(channels) * 2;
    std::string out = "RIFF";
    // The RIFF size leaves out the eight bytes of its own name and size field, so a 44-byte header
    // counts as 36. The tests below overwrite fields by their offset in this layout: format at 20,
    // channels at 22, rate at 24, frame size at 32, bits at 34 and data size at 40.
    putLe(out, 36 + data, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2);
    putLe(out, uint32_t(channels), 2);
    putLe(out, uint32_t(rate), 4);
    putLe(out, uint32_t(rate * channels * 2), 4);
    putLe(out, uint32_t(channels * 2), 2);
    putLe(out, 16, 2);
    out += "data";
    putLe(out, data, 4);
    out.append(data, '\0');
    return out;
}

std::string id3v2(size_t bodySize) {
    std::string tag = "ID3";
    tag += char(3);
    tag += char(0);
    tag += char(0);
    // The tag size is stored as four groups of seven bits, highest first, with the top bit of each
    // byte clear. A body of 300 bytes gives 0, 0, 2, 44, since 2 * 128 + 44 = 300. The ten header
    // bytes are not counted.
    for (int shift = 21; shift >= 0; shift -= 7) tag += char((bodySize >> shift) & 0x7F);
    tag.append(bodySize, '\0');
    return tag;
}

std::string id3v1() { return "TAG" + std::string(125, ' '); }

// --- lengths from the files ---------------------------------------------------

struct LengthCase {
    const char* what;
    std::string bytes;
    // Counted per channel, so a stereo file does not count double.
    int64_t samples;
    int rate;
};

TEST(SoundLength, IsTheSampleCountADecoderHandsOut) {
    const std::string mono = readFile(kFixtures / "tone_44k_mono_12345.mp3");
    const std::string stereo22 = readFile(kFixtures / "tone_22k_stereo_7000.mp3");
    const std::string untagged = readFile(kFixtures / "tone_44k_stereo_untagged.mp3");
    ASSERT_FALSE(mono.empty());
    const std::vector<LengthCase> cases = {
        {"mp3 with the encoder's delay and padding note", mono, 12345, 44100},
        {"mp3 at a half rate, 576 samples a frame", stereo22, 7000, 22050},
        {"mp3 without the note: whole frames", untagged, 5 * 1152, 44100},
        {"mp3 behind a leading tag and before a trailing one", id3v2(300) + mono + id3v1(), 12345, 44100},
        {"mp3 after a few bytes of junk", std::string("\0\0\0\xFF\0", 5) + mono, 12345, 44100},
        {"wav mono", wav(8000, 1, 4000), 4000, 8000},
        {"wav stereo", wav(44100, 2, 12345), 12345, 44100},
        {"wav whose data size was never fixed up", [] {
             std::string w = wav(8000, 1, 100);
             // Puts 0xFFFFFFFF in the data size, as a writer that streams may leave it. The
             // expected 100 samples then have to come from the 200 bytes that really follow the
             // header.
             w.replace(40, 4, std::string(4, '\xFF'));
             return w;
         }(), 100, 8000},
    };
    for (const auto& c : cases) {
        auto length = soundLength(c.bytes);
        ASSERT_TRUE(length) << c.what;
        EXPECT_EQ(length->samples, c.samples) << c.what;
        EXPECT_EQ(length->sampleRate, c.rate) << c.what;
    }
}

TEST(SoundLength, RefusesWhatIsNotSound) {
    const std::string mono = readFile(kFixtures / "tone_44k_mono_12345.mp3");
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"text", "these are not the sounds you are looking for\n"},
        {"a stray frame sync in junk", std::string("\xFF\xFB\x90\x00", 4) + std::string(50, 'x')},
        {"only a tag", id3v2(64)},
        {"wav header cut short", wav(8000, 1, 10).substr(0, 30)},
        {"wav with a compressed format", [] {
             std::string w = wav(8000, 1, 10);
             w[20] = 2;
             return w;
         }()},
        {"mp3 cut inside its first frame", mono.substr(0, 100)},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(soundLength(bytes)) << what;
}

// Headers that are whole but say what no recording is.
TEST(SoundLength, RefusesImplausibleWavHeaders) {
    // Takes a valid WAV and overwrites one field in place. The replacement is as long as what it
    // replaces, so the later offsets stay put and each case has a single wrong field.
    auto spoilt = [](size_t at, uint32_t value, int bytes) {
        std::string w = wav(8000, 1, 10);
        w.replace(at, size_t(bytes), [&] {
            std::string v;
            putLe(v, value, bytes);
            return v;
        }());
        return w;
    };
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a rate of 1,296,911,693 Hz", spoilt(24, 1296911693u, 4)},
        {"a rate of 0 Hz", spoilt(24, 0, 4)},
        {"a rate of 10 Hz", spoilt(24, 10, 4)},
        {"no channels", spoilt(22, 0, 2)},
        {"300 channels", spoilt(22, 300, 2)},
        {"samples of 13 bits", spoilt(34, 13, 2)},
        {"frames that disagree with the channels and bits", spoilt(32, 7, 2)},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(soundLength(bytes)) << what;
}

// --- the virtual channels -----------------------------------------------------

// A game whose resource folder holds a few sounds of known lengths.
struct AudioGame {
    // Members are destroyed in reverse order, so the runtime goes before the folder its sounds are
    // read from.
    support::ScratchFolder folder;
    // Not owned: points to the backend that moved into the runtime with its services, and is valid
    // as long as the runtime lives.
    VirtualAudio* audio = nullptr;
    std::unique_ptr<Runtime> runtime;

    AudioGame() {
        writeFile(folder.path() / "half_second.wav", wav(8000, 1, 4000));
        writeFile(folder.path() / "tenth.wav", wav(8000, 1, 800));
        writeFile(folder.path() / "not_sound.mp3", "plain text");
        std::filesystem::copy_file(kFixtures / "tone_44k_mono_12345.mp3", folder.path() / "tone.mp3");
        RuntimeServices services;
        auto owned = std::make_unique<VirtualAudio>();
        audio = owned.get();
        services.audio = std::move(owned);
        runtime = std::make_unique<Runtime>(folder.path(), folder.path(), 1u, std::move(services));
    }
    // Takes a point on the game clock, whereas frame takes a step: at 1000, advanceTo(1500) runs
    // one frame of 500 ms. The time must not lie before the clock's present one.
    void advanceTo(double ms) { runtime->frame(ms - runtime->clock.now()); }
};

struct BusyCase {
    const char* file;
    // Counts the repeats after the first pass, so the busy time is the sound's length times loops
    // + 1: half a second with 2 loops is 3 * 500 = 1500 ms.
    int loops;
    double busyMs;  // how long the channel stays busy
};

TEST(VirtualAudio, ChannelIsBusyExactlyAsLongAsTheSoundPlays) {
    const std::vector<BusyCase> cases = {
        {"half_second.wav", 0, 500},
        {"half_second.wav", 2, 1500},
        {"tenth.wav", 9, 1000},
        {"tone.mp3", 0, 12345 * 1000.0 / 44100},
        {"tone.mp3", 1, 2 * 12345 * 1000.0 / 44100},
    };
    for (const auto& c : cases) {
        AudioGame game;
        game.advanceTo(1000);  // a play that does not start at zero
        SoundId id = game.audio->load(c.file);
        ASSERT_NE(id, 0) << c.file;
        ASSERT_TRUE(game.audio->play(3, id, c.loops));
        // Checks both sides of the end: a hundredth of a millisecond early the channel is still
        // busy, at the exact end it is free. The 12345 samples at 44100 Hz last about 279.93 ms,
        // so a length rounded to whole milliseconds would fail here.
        game.advanceTo(1000 + c.busyMs - 0.01);
        EXPECT_TRUE(game.audio->isBusy(3)) << c.file << " loops " << c.loops;
        game.advanceTo(1000 + c.busyMs);
        EXPECT_FALSE(game.audio->isBusy(3)) << c.file << " loops " << c.loops;
    }
}

TEST(VirtualAudio, EndlessPlayLastsUntilStopped) {
    AudioGame game;
    SoundId id = game.audio->load("tenth.wav");
    ASSERT_TRUE(game.audio->play(31, id, -1));
    game.advanceTo(3'600'000);
    EXPECT_TRUE(game.audio->isBusy(31));
    game.audio->stop(31);
    EXPECT_FALSE(game.audio->isBusy(31));
}

TEST(VirtualAudio, StopAndReplayOnOneChannel) {
    AudioGame game;
    SoundId shortOne = game.audio->load("tenth.wav"), longOne = game.audio->load("half_second.wav");
    game.audio->play(5, longOne, 0);
    game.advanceTo(50);
    game.audio->stop(5);
    EXPECT_FALSE(game.audio->isBusy(5));
    game.audio->stop(5);  // stopping a quiet channel is harmless
    // A new play takes the channel over from whatever played there.
    game.audio->play(5, longOne, 0);
    // Both plays start at 50 ms. The long one would last until 550, so a quiet channel at 150
    // shows that only the newer play's end counts.
    game.audio->play(5, shortOne, 0);
    game.advanceTo(50 + 100);
    EXPECT_FALSE(game.audio->isBusy(5));
}

TEST(VirtualAudio, AllChannelsPlayIndependently) {
    AudioGame game;
    SoundId id = game.audio->load("half_second.wav");
    for (int channel = 0; channel < Audio::kChannels; ++channel) EXPECT_TRUE(game.audio->play(channel, id, 0));
    game.audio->stop(17);
    for (int channel = 0; channel < Audio::kChannels; ++channel)
        EXPECT_EQ(game.audio->isBusy(channel), channel != 17) << channel;
    for (int outside : {-1, Audio::kChannels}) {
        EXPECT_FALSE(game.audio->play(outside, id, 0));
        EXPECT_FALSE(game.audio->isBusy(outside));
    }
    EXPECT_FALSE(game.audio->play(1, 0, 0));       // "no sound"
    EXPECT_FALSE(game.audio->play(1, id + 5, 0));  // never loaded
}

TEST(VirtualAudio, VolumePerChannelKeptWithinZeroToOne) {
    AudioGame game;
    const std::vector<std::pair<double, double>> cases = {{0, 0}, {0.25, 0.25}, {1, 1}, {2, 1}, {-1, 0}};
    for (const auto& [asked, kept] : cases) {
        game.audio->setVolume(4, asked);
        EXPECT_DOUBLE_EQ(game.audio->volume(4), kept) << asked;
    }
    game.audio->setVolume(4, 0.5);
    EXPECT_DOUBLE_EQ(game.audio->volume(5), 1);  // the others keep theirs
    // A channel keeps its volume across plays and stops.
    SoundId id = game.audio->load("tenth.wav");
    game.audio->play(4, id, 0);
    game.audio->stop(4);
    EXPECT_DOUBLE_EQ(game.audio->volume(4), 0.5);
}

TEST(VirtualAudio, RecordsEveryRequestOnTheGameClock) {
    AudioGame game;
    SoundId id = game.audio->load("tenth.wav");
    // takeRecords hands over the list and empties it, so the count below covers only the requests
    // that follow.
    game.audio->takeRecords();
    game.advanceTo(200);
    game.audio->setVolume(31, 0);
    game.audio->play(31, id, -1);
    game.advanceTo(450);
    game.audio->stop(31);
    game.audio->play(-3, id, 0);  // refused: not recorded

    auto records = game.audio->takeRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].kind, AudioRecord::Kind::Volume);
    EXPECT_EQ(records[0].volume, 0);
    EXPECT_EQ(records[0].at, 200);
    EXPECT_EQ(records[1].kind, AudioRecord::Kind::Play);
    EXPECT_EQ(records[1].path, "tenth.wav");
    EXPECT_EQ(records[1].loops, -1);
    EXPECT_EQ(records[1].volume, 0);  // plays at the channel's volume
    EXPECT_EQ(records[2].kind, AudioRecord::Kind::Stop);
    EXPECT_EQ(records[2].channel, 31);
    EXPECT_EQ(records[2].at, 450);
    EXPECT_TRUE(game.audio->takeRecords().empty());
}

TEST(VirtualAudio, FileThatCannotBeLoadedGivesNoSoundAndOneLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"absent.mp3", "sound missing: absent.mp3\n"},
        {"not_sound.mp3", "sound cannot be decoded: not_sound.mp3\n"},
    };
    for (const auto& [file, line] : cases) {
        AudioGame game;
        testing::internal::CaptureStderr();
        SoundId id = game.audio->load(file);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
        EXPECT_EQ(id, 0);
        // The others still load.
        EXPECT_NE(game.audio->load("tenth.wav"), 0);
    }
}

// --- the SDL_mixer backend ----------------------------------------------------

// Chooses SDL's audio driver for one test and puts the old choice back.
class AudioDriver {
public:
    // Has to be made before the MixerAudio, which looks for its device as it is constructed. The
    // old value is copied because setenv may invalidate the pointer getenv gave.
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
        ::setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (old_.empty())
            ::unsetenv("SDL_AUDIODRIVER");
        else
            ::setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
    }

private:
    std::string old_;
};

TEST(MixerAudio, DecodesToTheLengthTheVirtualChannelsUse) {
    AudioDriver driver("dummy");
    support::ScratchFolder folder;
    RuntimeServices services;
    auto owned = std::make_unique<MixerAudio>();
    MixerAudio* mixer = owned.get();
    ASSERT_TRUE(mixer->hasDevice());
    services.audio = std::move(owned);
    Runtime runtime(kFixtures, folder.path(), 1u, std::move(services));

    // Files at the device's rate: the game's own sounds are all made at it.
    // (Resampling a file of another rate loses the resampler's last block.)
    const std::vector<std::pair<std::string, double>> files = {
        {"tone_44k_mono_12345.mp3", 12345 * 1000.0 / 44100},
        {"tone_44k_stereo_untagged.mp3", 5 * 1152 * 1000.0 / 44100},
    };
    // Compares three lengths: the one computed from known samples, the one soundLength finds,
    // which has to match to 1e-9 ms, and the one the mixer decodes, which may differ by one
    // sample, about 0.023 ms.
    for (const auto& [file, ms] : files) {
        auto walked = soundLength(readFile(kFixtures / file));
        ASSERT_TRUE(walked) << file;
        EXPECT_NEAR(walked->ms(), ms, 1e-9) << file;
        SoundId id = mixer->load(file);
        ASSERT_NE(id, 0) << file;
        // The mixer's own decoding, resampled to the device, agrees to a sample.
        EXPECT_NEAR(*mixer->lengthMs(id), ms, 1000.0 / 44100) << file;
        EXPECT_TRUE(mixer->play(2, id, 0));
        EXPECT_TRUE(mixer->isBusy(2));
        mixer->stop(2);
        EXPECT_FALSE(mixer->isBusy(2));
    }
    auto records = mixer->takeRecords();
    // Two files with a play and a stop each. Loading and asking isBusy leave no record.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].path, "tone_44k_mono_12345.mp3");

    testing::internal::CaptureStderr();
    EXPECT_EQ(mixer->load("absent.mp3"), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "sound missing: absent.mp3\n");
}

TEST(MixerAudio, LoadingAllAtOnceMatchesLoadingOneByOne) {
    AudioDriver driver("dummy");
    support::ScratchFolder folder;
    writeFile(folder.path() / "half_second.wav", wav(8000, 1, 4000));
    writeFile(folder.path() / "not_sound.mp3", "plain text");
    for (const char* f : {"tone_44k_mono_12345.mp3", "tone_44k_stereo_untagged.mp3", "tone_22k_stereo_7000.mp3"})
        std::filesystem::copy_file(kFixtures / f, folder.path() / f);
    // Holds two files that fail and one name twice, so the comparison covers the place of each
    // failure in the result and what id a repeated file gets.
    const std::vector<std::string> files = {"tone_44k_mono_12345.mp3", "absent.mp3", "half_second.wav",
                                            "not_sound.mp3", "tone_44k_stereo_untagged.mp3",
                                            "tone_22k_stereo_7000.mp3", "tone_44k_mono_12345.mp3"};
    // Each call builds its own runtime and mixer, so the second run cannot profit from sounds the
    // first has loaded and their ids can be compared directly.
    auto loadWith = [&](bool together, std::string& log) {
        RuntimeServices services;
        auto owned = std::make_unique<MixerAudio>();
        MixerAudio* mixer = owned.get();
        services.audio = std::move(owned);
        Runtime runtime(folder.path(), folder.path(), 1u, std::move(services));
        testing::internal::CaptureStderr();
        std::vector<SoundId> ids;
        if (together) {
            ids = mixer->loadAll(files);
        } else {
            for (const auto& f : files) ids.push_back(mixer->load(f));
        }
        log = testing::internal::GetCapturedStderr();
        std::vector<std::optional<double>> lengths;
        for (SoundId id : ids) lengths.push_back(mixer->lengthMs(id));
        return std::pair{ids, lengths};
    };
    std::string singleLog, allLog;
    auto single = loadWith(false, singleLog);
    auto all = loadWith(true, allLog);
    EXPECT_EQ(all, single);
    EXPECT_EQ(allLog, singleLog);
    // One line each for absent.mp3 and not_sound.mp3. Equal logs alone would also pass if both
    // were empty.
    EXPECT_EQ(std::count(allLog.begin(), allLog.end(), '\n'), 2) << allLog;
}

TEST(MixerAudio, WithoutADeviceTheGameGoesOnSilently) {
    AudioDriver driver("no_such_driver");
    testing::internal::CaptureStderr();
    auto owned = std::make_unique<MixerAudio>();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(owned->hasDevice());
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("no sound device"), std::string::npos) << said;

    MixerAudio* mixer = owned.get();
    support::ScratchFolder folder;
    writeFile(folder.path() / "half_second.wav", wav(8000, 1, 4000));
    RuntimeServices services;
    services.audio = std::move(owned);
    Runtime runtime(folder.path(), folder.path(), 1u, std::move(services));
    SoundId id = mixer->load("half_second.wav");
    ASSERT_NE(id, 0);
    // One repeat makes 2 * 500 = 1000 ms. With no device to play it, the game clock decides when
    // the channel ends: still busy after 999 ms, free after one more.
    ASSERT_TRUE(mixer->play(1, id, 1));
    runtime.frame(999);
    EXPECT_TRUE(mixer->isBusy(1));
    runtime.frame(1);
    EXPECT_FALSE(mixer->isBusy(1));
    // The only record is the play: a sound that runs out by itself is not recorded as a stop.
    EXPECT_EQ(mixer->takeRecords().size(), 1u);
}

}  // namespace
