#include "platform/backends/sound_length.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

uint32_t le32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t le16(std::string_view b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
uint32_t be32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 3]));
}

// What a WAV header may plausibly say.
constexpr uint32_t kMinRate = 1000, kMaxRate = 384000;
constexpr uint16_t kMaxChannels = 8;

// --- mp3 frames --------------------------------------------------------------

struct FrameHeader {
    int version = 0;  // 1: MPEG-1, 2: MPEG-2, 25: MPEG-2.5
    int layer = 0;
    int sampleRate = 0;
    int samples = 0;  // per channel in this frame
    size_t bytes = 0;
    bool mono = false;
};

std::optional<FrameHeader> parseHeader(std::string_view b, size_t at) {
    if (at + 4 > b.size()) return std::nullopt;
    uint32_t h = be32(b, at);
    if ((h & 0xFFE00000u) != 0xFFE00000u) return std::nullopt;
    int versionBits = (h >> 19) & 3, layerBits = (h >> 17) & 3;
    int bitrateIndex = (h >> 12) & 15, rateIndex = (h >> 10) & 3;
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return std::nullopt;

    FrameHeader f;
    f.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    f.layer = 4 - layerBits;
    f.mono = ((h >> 6) & 3) == 3;
    bool padding = (h >> 9) & 1;

    static constexpr std::array<std::array<int, 15>, 5> kBitrates = {{
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2/2.5 layer I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2/2.5 layer II and III
    }};
    static constexpr std::array<int, 3> kRates = {44100, 48000, 32000};

    int table = f.version == 1 ? f.layer - 1 : (f.layer == 1 ? 3 : 4);
    int bitrate = kBitrates[size_t(table)][size_t(bitrateIndex)] * 1000;
    f.sampleRate = kRates[size_t(rateIndex)] / (f.version == 1 ? 1 : f.version == 2 ? 2 : 4);

    if (f.layer == 1) {
        f.samples = 384;
        f.bytes = size_t((12 * bitrate / f.sampleRate + padding) * 4);
    } else if (f.layer == 2 || f.version == 1) {
        f.samples = 1152;
        f.bytes = size_t(144 * bitrate / f.sampleRate + padding);
    } else {
        f.samples = 576;
        f.bytes = size_t(72 * bitrate / f.sampleRate + padding);
    }
    return f;
}

size_t skipId3v2(std::string_view b) {
    if (b.size() < 10 || b.substr(0, 3) != "ID3") return 0;
    size_t size = 0;
    for (size_t i = 6; i < 10; ++i) size = size << 7 | (uint8_t(b[i]) & 0x7F);
    bool footer = uint8_t(b[5]) & 0x10;
    return 10 + size + (footer ? 10 : 0);
}

// A frame counts as the start of the stream only when the next frame, or the
// end of the file, follows it exactly: stray 0xFF bytes do not.
bool startsStream(std::string_view b, size_t at, const FrameHeader& f) {
    size_t next = at + f.bytes;
    if (next == b.size()) return true;
    auto second = parseHeader(b, next);
    return second && second->sampleRate == f.sampleRate && second->layer == f.layer;
}

struct GaplessNote {
    int delay = 0, padding = 0;
};

// The first frame of an encoder's stream may be a silent information frame
// ("Xing" or "Info") that decoders skip; the encoder's extension inside it
// says how many samples of priming and padding to trim.
std::optional<GaplessNote> infoFrame(std::string_view b, size_t at, const FrameHeader& f) {
    if (f.layer != 3) return std::nullopt;
    size_t sideInfo = f.version == 1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17);
    size_t tag = at + 4 + sideInfo;
    if (tag + 8 > b.size() || tag + 8 > at + f.bytes) return std::nullopt;
    auto id = b.substr(tag, 4);
    if (id != "Xing" && id != "Info") return std::nullopt;

    uint32_t flags = be32(b, tag + 4);
    size_t ext = tag + 8;
    if (flags & 1) ext += 4;    // frame count
    if (flags & 2) ext += 4;    // byte count
    if (flags & 4) ext += 100;  // seek table
    if (flags & 8) ext += 4;    // quality
    GaplessNote note;
    if (ext + 24 <= at + f.bytes && ext + 24 <= b.size()) {
        auto encoder = b.substr(ext, 4);
        if (encoder == "LAME" || encoder == "Lavc" || encoder == "Lavf") {
            uint32_t packed = uint32_t(uint8_t(b[ext + 21])) << 16 | uint32_t(uint8_t(b[ext + 22])) << 8 |
                              uint32_t(uint8_t(b[ext + 23]));
            note.delay = int(packed >> 12);
            note.padding = int(packed & 0xFFF);
        }
    }
    return note;
}

}  // namespace

std::optional<SoundLength> wavLength(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
    int rate = 0, blockAlign = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        auto id = b.substr(at, 4);
        size_t size = le32(b, at + 4), body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size()) return std::nullopt;
            uint16_t format = le16(b, body);
            if (format != 1 && format != 3 && format != 0xFFFE) return std::nullopt;
            uint16_t channels = le16(b, body + 2), bits = le16(b, body + 14);
            uint32_t declaredRate = le32(b, body + 4);
            blockAlign = le16(b, body + 12);
            // A header no recorder writes is damage, not sound.
            if (declaredRate < kMinRate || declaredRate > kMaxRate) return std::nullopt;
            if (channels < 1 || channels > kMaxChannels) return std::nullopt;
            if (bits != 8 && bits != 16 && bits != 24 && bits != 32 && bits != 64) return std::nullopt;
            if (blockAlign != channels * (bits / 8)) return std::nullopt;
            rate = int(declaredRate);
        } else if (id == "data") {
            if (rate <= 0 || blockAlign <= 0) return std::nullopt;
            // A writer that could not seek back may leave the size too large.
            size_t bytes = std::min(size, b.size() - body);
            return SoundLength{int64_t(bytes / size_t(blockAlign)), rate};
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

std::optional<SoundLength> mp3Length(std::string_view b) {
    // Leading tags or junk are skipped up to the first real frame.
    constexpr size_t kMaxJunk = 64 * 1024;
    size_t at = skipId3v2(b);
    std::optional<FrameHeader> first;
    for (size_t limit = std::min(b.size(), at + kMaxJunk); at < limit; ++at) {
        first = parseHeader(b, at);
        if (first && startsStream(b, at, *first)) break;
        first.reset();
    }
    if (!first) return std::nullopt;

    GaplessNote trim;
    if (auto note = infoFrame(b, at, *first)) {
        trim = *note;
        at += first->bytes;
    }
    int64_t samples = 0;
    bool any = false;
    // The walk ends at the first thing that is not a frame of the same stream
    // (a trailing tag, or a cut-off last frame).
    while (auto f = parseHeader(b, at)) {
        if (f->sampleRate != first->sampleRate || at + f->bytes > b.size()) break;
        samples += f->samples;
        at += f->bytes;
        any = true;
    }
    if (!any) return std::nullopt;
    samples = std::max<int64_t>(0, samples - trim.delay - trim.padding);
    return SoundLength{samples, first->sampleRate};
}

std::optional<SoundLength> soundLength(std::string_view bytes) {
    if (bytes.substr(0, 4) == "RIFF") return wavLength(bytes);
    return mp3Length(bytes);
}

}  // namespace platform
