/*
 * Prepares recorded speech for the snd tools. readWav decodes a file to mono floats at its own
 * rate, resampled brings them to snd::kRate, and trimSilence cuts the quiet ends. Trimming comes
 * after resampling because it turns seconds into samples at snd::kRate.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace voice {

namespace {

// The top byte is widened before the shift, as 128 or more would not fit a signed int.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

// A file that cannot be opened reads as empty and fails the header test; an empty data chunk still
// returns a Sound, with no samples.
std::optional<Sound> readWav(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4))
        return std::nullopt;
    int channels = 0, bits = 0;
    Sound sound;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        size_t size = le32(chunk + 4);
        // A size larger than the file is cut to the bytes present, so reads stay inside the
        // buffer.
        if (at + 8 + size > bytes.size()) size = bytes.size() - at - 8;
        if (!std::memcmp(chunk, "fmt ", 4) && size >= 16) {
            if (le16(chunk + 8) != 1) return std::nullopt;  // PCM only
            channels = le16(chunk + 10);
            sound.rate = int(le32(chunk + 12));
            bits = le16(chunk + 22);
        } else if (!std::memcmp(chunk, "data", 4)) {
            // bits is still 0 if no format chunk came first, so that order is required.
            if (bits != 16 || channels < 1) return std::nullopt;
            size_t frames = size / (2 * size_t(channels));
            sound.samples.resize(frames);
            for (size_t i = 0; i < frames; ++i) {
                double sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += int16_t(le16(chunk + 8 + 2 * (i * size_t(channels) + size_t(c))));
                sound.samples[i] = float(sum / channels / 32768.0);
            }
            return sound.rate > 0 ? std::optional<Sound>(sound) : std::nullopt;
        }
        // Chunks are padded to even lengths: a size of 5 moves on by 14.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

snd::Buffer resampled(const Sound& sound) {
    if (sound.rate == snd::kRate) return sound.samples;
    const double step = double(sound.rate) / snd::kRate;  // input samples per output sample
    // Going down from 48000 Hz, step is 1.088 and cutoff 0.919, which removes what the lower rate
    // cannot hold. Going up, cutoff stays at 1.
    const double cutoff = std::min(1.0, 1.0 / step);      // below both Nyquists
    const int half = 16;
    size_t n = size_t(std::floor(double(sound.samples.size()) / step));
    snd::Buffer out(n);
    for (size_t i = 0; i < n; ++i) {
        double centre = double(i) * step;
        long first = long(std::floor(centre)) - half + 1;
        double sum = 0;
        for (long k = first; k < first + 2 * half; ++k) {
            if (k < 0 || k >= long(sound.samples.size())) continue;
            double t = centre - double(k);
            double x = M_PI * t * cutoff;
            double sinc = std::abs(x) < 1e-9 ? 1 : std::sin(x) / x;
            double window = 0.5 + 0.5 * std::cos(M_PI * t / half);
            sum += sound.samples[size_t(k)] * cutoff * sinc * window;
        }
        out[i] = float(sum);
    }
    return out;
}

void trimSilence(snd::Buffer& samples, double keep) {
    const float quiet = 0.01f;
    auto loud = [&](float s) { return std::fabs(s) > quiet; };
    auto first = std::find_if(samples.begin(), samples.end(), loud);
    if (first == samples.end()) return;
    // base() points one past the last loud sample, so it serves directly as an end position. The
    // margins are clamped to the buffer.
    auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    long margin = snd::samplesFor(keep);
    long from = std::max(0L, long(first - samples.begin()) - margin);
    long to = std::min(long(samples.size()), long(last - samples.begin()) + margin);
    samples = snd::Buffer(samples.begin() + from, samples.begin() + to);
}

}  // namespace voice
