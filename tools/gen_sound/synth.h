// Small synthesis kit for the game's sounds: mono float buffers, a seeded
// noise source, envelopes, filters and a few instrument voices.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace snd {

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

using Buffer = std::vector<float>;

inline int samplesFor(double seconds) { return int(std::lround(seconds * kRate)); }

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A reproducible noise source, so every build makes the same files.
class Noise {
public:
    explicit Noise(uint32_t seed = 12345) : state_(seed ? seed : 1) {}
    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double uniform() { return next() / 4294967296.0; }           // [0, 1)
    double white() { return uniform() * 2.0 - 1.0; }             // [-1, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    uint32_t state_;
};

// Second-order filter (the usual cookbook forms).
class Biquad {
public:
    Biquad() = default;
    // Raw coefficients; normalised by a0.
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
    static Biquad lowpass(double hz, double q = 0.707);
    static Biquad highpass(double hz, double q = 0.707);
    static Biquad bandpass(double hz, double q);  // 0 dB at the centre
    double process(double x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }
    void retune(const Biquad& other) {  // new coefficients, same state
        b0_ = other.b0_;
        b1_ = other.b1_;
        b2_ = other.b2_;
        a1_ = other.a1_;
        a2_ = other.a2_;
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Attack, then hold, then an exponential release: smooth at both ends.
double arEnvelope(double t, double attack, double hold, double release);

// Adds src into dst starting at sample `at`, scaled by gain. With wrap, the
// part past the end comes back in at the start (for seamless loops).
void mixInto(Buffer& dst, const Buffer& src, long at, double gain = 1.0, bool wrap = false);

// Scales so the largest sample has the given magnitude.
void normalize(Buffer& b, double peak);

// Short raised-cosine fades at the start and end (removes edge clicks).
void fadeEdges(Buffer& b, double inSeconds, double outSeconds);

// Lets the tail of a buffer fold into its head over `seconds`, so a sound
// without a natural period (noise, rumble) repeats without a seam. The result
// is shorter by that overlap.
Buffer crossfadeLoop(const Buffer& b, double seconds);

// A gentle room: a few damped combs and all-passes, mixed in at `wet`.
void addRoom(Buffer& b, double wet, double size = 1.0);

// --- Voices (each returns a buffer starting at the note's onset) ---

// A struck bar or bell: sine partials at the given ratios, each with its own
// decay time; a few milliseconds of attack keep it soft.
struct Partial {
    double ratio, amp, decay;
};
Buffer bell(double hz, const std::vector<Partial>& partials, double seconds, double attack = 0.002);

// Mallet (marimba-like) note.
Buffer mallet(double hz, double seconds);

// Electric piano note (two-operator FM with a decaying index).
Buffer electricPiano(double hz, double hold, double velocity = 1.0);

// Plucked string (Karplus-Strong), softened.
Buffer pluck(double hz, double seconds, Noise& noise, double brightness = 0.5);

// Round bass: a sine with a touch of second harmonic and a plucked envelope.
Buffer bass(double hz, double hold);

// Whistle: a sine with a little breath and a late vibrato.
Buffer whistle(double hz, double hold, Noise& noise);

// Percussion.
Buffer softKick();
Buffer shaker(Noise& noise, double level = 1.0);
Buffer snap(Noise& noise);

// A plain tone with smooth ends (beeps).
Buffer tone(double hz, double seconds, double attack, double release, double second = 0.0,
            double third = 0.0);

// Band-limited noise burst with a decay (clicks, scrapes, thuds).
Buffer noiseBurst(Noise& noise, double seconds, double centreHz, double q, double attack,
                  double decay);

}  // namespace snd
