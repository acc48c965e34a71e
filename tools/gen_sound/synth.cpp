/*
 * Builds sounds sample by sample as mono float buffers at kRate. The filters, the envelope and the
 * buffer tools come first, and the voices below draw on them. A voice fixes its length up front,
 * fills it from time or a running phase, and leaves its peak level unscaled. Voices that take a
 * Noise advance the caller's generator, so the order of calls shapes the samples as much as the
 * seed does.
 */
#include "synth.h"

#include <algorithm>

namespace snd {

// The gain is one at 0 Hz. As in the other two designs, hz must lie between 0 and kRate / 2 and q
// above 0, or the filter is not stable.
Biquad Biquad::lowpass(double hz, double q) {
    double w = kTwoPi * hz / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    return {(1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
}

Biquad Biquad::highpass(double hz, double q) {
    double w = kTwoPi * hz / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    return {(1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha};
}

// The peak gain stays at one whatever q is; a higher q narrows the band, so filtered noise gets
// quieter.
Biquad Biquad::bandpass(double hz, double q) {
    double w = kTwoPi * hz / kRate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    return {alpha, 0, -alpha, 1 + alpha, -2 * cw, 1 - alpha};
}

double arEnvelope(double t, double attack, double hold, double release) {
    if (t < 0) return 0;
    if (t < attack) return 0.5 - 0.5 * std::cos(M_PI * t / attack);
    if (t < attack + hold) return 1;
    return std::exp(-(t - attack - hold) / release);
}

// dst keeps its length: without wrap, samples that land outside it are dropped, so `at` may be
// negative. With wrap, dst must not be empty because of the modulo.
void mixInto(Buffer& dst, const Buffer& src, long at, double gain, bool wrap) {
    long n = long(dst.size());
    for (size_t i = 0; i < src.size(); ++i) {
        long j = at + long(i);
        if (wrap) {
            j %= n;
            if (j < 0) j += n;
        } else if (j < 0 || j >= n) {
            continue;
        }
        dst[size_t(j)] += float(src[i] * gain);
    }
}

void normalize(Buffer& b, double peak) {
    float top = 0;
    for (float s : b) top = std::max(top, std::fabs(s));
    if (top <= 0) return;
    float k = float(peak / top);
    for (float& s : b) s *= k;
}

// Both fades are clamped to the buffer, and where they overlap their gains multiply. A fade of one
// sample or more takes the outermost sample to zero; zero seconds leaves that end alone.
void fadeEdges(Buffer& b, double inSeconds, double outSeconds) {
    size_t nIn = std::min(b.size(), size_t(samplesFor(inSeconds)));
    size_t nOut = std::min(b.size(), size_t(samplesFor(outSeconds)));
    for (size_t i = 0; i < nIn; ++i) b[i] *= float(0.5 - 0.5 * std::cos(M_PI * double(i) / double(nIn)));
    for (size_t i = 0; i < nOut; ++i)
        b[b.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(M_PI * double(i) / double(nOut)));
}

Buffer crossfadeLoop(const Buffer& b, double seconds) {
    size_t x = size_t(samplesFor(seconds));
    if (b.size() <= 2 * x) return b;
    // With 10 samples and x = 3, out keeps b[0..6], and b[7..9] fade out over b[0..2]. The jump
    // from the end back to out[0] then runs from b[6] to nearly b[7], as in the source.
    Buffer out(b.begin(), b.end() - long(x));
    for (size_t i = 0; i < x; ++i) {
        double t = (double(i) + 0.5) / double(x);
        double fadeIn = std::sin(t * M_PI / 2), fadeOut = std::cos(t * M_PI / 2);
        out[i] = float(b[i] * fadeIn + b[out.size() + i] * fadeOut);
    }
    return out;
}

// The combs run side by side on the dry input, and their sum goes through the second set of delays
// one after another. The length of b does not change, so ringing past its end is lost: the caller
// must leave space for it.
void addRoom(Buffer& b, double wet, double size) {
    static const int combLen[] = {1116, 1188, 1277, 1356, 1422, 1491};
    static const int allLen[] = {556, 441, 341};
    Buffer out(b.size(), 0.0f);
    for (int len0 : combLen) {
        int len = std::max(8, int(len0 * size));
        std::vector<float> line(size_t(len), 0.0f);
        double store = 0;
        size_t pos = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            double y = line[pos];
            store = y * 0.6 + store * 0.4;  // damping: the room darkens as it rings
            // The feedback of 0.8 must stay below one, or the ringing would grow instead of dying
            // away.
            line[pos] = float(b[i] + store * 0.8);
            out[i] += float(y);
            pos = (pos + 1) % size_t(len);
        }
    }
    for (int len0 : allLen) {
        int len = std::max(8, int(len0 * size));
        std::vector<float> line(size_t(len), 0.0f);
        size_t pos = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            double d = line[pos];
            double x = out[i];
            line[pos] = float(x + d * 0.5);
            out[i] = float(d - x * 0.5);
            pos = (pos + 1) % size_t(len);
        }
    }
    double k = wet / 6.0;
    for (size_t i = 0; i < b.size(); ++i) b[i] = float(b[i] * (1 - wet * 0.3) + out[i] * k);
}

Buffer bell(double hz, const std::vector<Partial>& partials, double seconds, double attack) {
    Buffer out(size_t(samplesFor(seconds)), 0.0f);
    for (const auto& p : partials) {
        double f = hz * p.ratio;
        if (f > 9000) continue;  // very high partials only sound tinny
        for (size_t i = 0; i < out.size(); ++i) {
            double t = double(i) / kRate;
            double env = (t < attack ? t / attack : 1.0) * std::exp(-t / p.decay);
            out[i] += float(p.amp * env * std::sin(kTwoPi * f * t));
        }
    }
    fadeEdges(out, 0, 0.02);
    return out;
}

Buffer mallet(double hz, double seconds) {
    return bell(hz, {{1.0, 1.0, 0.45}, {4.0, 0.25, 0.08}, {9.9, 0.06, 0.025}}, seconds, 0.003);
}

Buffer electricPiano(double hz, double hold, double velocity) {
    // The extra 0.6 s is five of the 0.12 s release constants below, enough to fall under one
    // percent.
    double seconds = hold + 0.6;
    Buffer out(size_t(samplesFor(seconds)), 0.0f);
    double phaseC = 0, phaseM = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        // Velocity sets brightness as well as loudness: the index starts at 1.6 for velocity 1 but
        // at 0.62 for 0.3, then decays towards a plain sine.
        double index = (0.2 + 1.4 * velocity) * std::exp(-t / 0.25);
        double m = std::sin(phaseM);
        double c = std::sin(phaseC + index * m);
        double amp = (t < 0.004 ? t / 0.004 : 1.0) * std::exp(-t / 1.1);
        if (t > hold) amp *= std::exp(-(t - hold) / 0.12);
        // A faint bell-like tine at the strike.
        double tine = 0.08 * std::exp(-t / 0.03) * std::sin(kTwoPi * hz * 7.0 * t);
        out[i] = float(velocity * amp * (c + tine));
        phaseC += kTwoPi * hz / kRate;
        phaseM += kTwoPi * hz / kRate;
    }
    fadeEdges(out, 0, 0.02);
    return out;
}

Buffer pluck(double hz, double seconds, Noise& noise, double brightness) {
    Buffer out(size_t(samplesFor(seconds)), 0.0f);
    double period = kRate / hz;
    // One trip round the loop must last a period: n whole samples, half a sample from the
    // averaging and frac from the all-pass. Taking off 0.1 keeps frac away from zero, where c
    // would reach one. At 440 Hz the period is 100.23, n is 99, frac 0.727 and c 0.158.
    int n = std::max(2, int(std::floor(period - 0.5 - 0.1)));
    double frac = period - 0.5 - n;
    double c = (1 - frac) / (1 + frac);  // all-pass for the fractional part
    std::vector<double> line(static_cast<size_t>(n));
    // The excitation: noise smoothed by a low-pass, so the pluck is mellow.
    double lp = 0;
    for (auto& v : line) {
        lp += (noise.white() - lp) * (0.2 + 0.6 * brightness);
        v = lp;
    }
    // The averaging loses nothing at 0 Hz, so an offset left in the noise would keep circling,
    // shrinking only by 0.996 a trip.
    double mean = 0;
    for (double v : line) mean += v;
    mean /= n;
    for (auto& v : line) v -= mean;
    size_t pos = 0;
    double prev = 0, apIn = 0, apOut = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double cur = line[pos];
        double avg = 0.5 * (cur + prev) * 0.996;
        prev = cur;
        double ap = c * avg + apIn - c * apOut;
        apIn = avg;
        apOut = ap;
        line[pos] = ap;
        pos = (pos + 1) % size_t(n);
        out[i] = float(cur);
    }
    fadeEdges(out, 0.001, 0.05);
    return out;
}

Buffer bass(double hz, double hold) {
    double seconds = hold + 0.25;
    Buffer out(size_t(samplesFor(seconds)), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double amp = (t < 0.006 ? t / 0.006 : 1.0) * (0.55 + 0.45 * std::exp(-t / 0.15));
        if (t > hold) amp *= std::exp(-(t - hold) / 0.06);
        double s = std::sin(kTwoPi * hz * t) + 0.3 * std::exp(-t / 0.2) * std::sin(kTwoPi * 2 * hz * t) +
                   0.08 * std::sin(kTwoPi * 3 * hz * t);
        out[i] = float(amp * s);
    }
    fadeEdges(out, 0, 0.02);
    return out;
}

Buffer whistle(double hz, double hold, Noise& noise) {
    double seconds = hold + 0.15;
    Buffer out(size_t(samplesFor(seconds)), 0.0f);
    Biquad breath = Biquad::bandpass(hz, 6);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        // The vibrato starts at 0.18 s and takes another 0.2 s to reach its full 0.4 percent, so a
        // 0.2 s note stays almost steady.
        double vib = t > 0.18 ? 0.004 * std::sin(kTwoPi * 5.5 * (t - 0.18)) * std::min(1.0, (t - 0.18) / 0.2) : 0;
        phase += kTwoPi * hz * (1 + vib) / kRate;
        double amp = arEnvelope(t, 0.03, std::max(0.0, hold - 0.03), 0.05);
        double s = std::sin(phase) + 0.06 * std::sin(2 * phase) + 0.25 * breath.process(noise.white());
        out[i] = float(amp * s);
    }
    fadeEdges(out, 0, 0.02);
    return out;
}

Buffer softKick() {
    Buffer out(size_t(samplesFor(0.35)), 0.0f);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double f = 48 + 90 * std::exp(-t / 0.03);
        // The pitch drops from 138 Hz towards 48 Hz, so the phase is summed step by step;
        // multiplying the current f by t would bend the pitch wrongly.
        phase += kTwoPi * f / kRate;
        double amp = (t < 0.003 ? t / 0.003 : 1.0) * std::exp(-t / 0.11);
        out[i] = float(amp * std::sin(phase));
    }
    fadeEdges(out, 0, 0.03);
    return out;
}

Buffer shaker(Noise& noise, double level) {
    Buffer out(size_t(samplesFor(0.12)), 0.0f);
    Biquad hp = Biquad::highpass(6000, 0.7);
    Biquad lp = Biquad::lowpass(11000, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double amp = arEnvelope(t, 0.012, 0.0, 0.03);
        out[i] = float(level * amp * lp.process(hp.process(noise.white())));
    }
    return out;
}

Buffer snap(Noise& noise) {
    Buffer out(size_t(samplesFor(0.2)), 0.0f);
    Biquad bp = Biquad::bandpass(1600, 1.2);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        // Three quick flams make the hand clap; each burst decays fast.
        double amp = 0;
        // The first two bursts decay with 5 ms and the last with 50 ms, which forms the tail. They
        // overlap: at 0.018 s amp is about 1.19.
        for (double at : {0.0, 0.009, 0.018}) amp += t >= at ? std::exp(-(t - at) / (at < 0.015 ? 0.005 : 0.05)) : 0;
        out[i] = float(0.6 * amp * bp.process(noise.white()));
    }
    fadeEdges(out, 0.0005, 0.03);
    return out;
}

Buffer tone(double hz, double seconds, double attack, double release, double second, double third) {
    Buffer out(size_t(samplesFor(seconds)), 0.0f);
    size_t n = out.size();
    size_t nA = size_t(samplesFor(attack)), nR = size_t(samplesFor(release));
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / kRate;
        double amp = 1;
        // With nA or nR at zero these tests fail for each i, so neither division by zero is
        // reached.
        if (i < nA) amp = 0.5 - 0.5 * std::cos(M_PI * double(i) / double(nA));
        if (n - i <= nR) amp *= 0.5 - 0.5 * std::cos(M_PI * double(n - i) / double(nR));
        double s = std::sin(kTwoPi * hz * t) + second * std::sin(kTwoPi * 2 * hz * t) +
                   third * std::sin(kTwoPi * 3 * hz * t);
        out[i] = float(amp * s);
    }
    return out;
}

Buffer noiseBurst(Noise& noise, double seconds, double centreHz, double q, double attack, double decay) {
    Buffer out(size_t(samplesFor(seconds)), 0.0f);
    Biquad bp = Biquad::bandpass(centreHz, q);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        out[i] = float(arEnvelope(t, attack, 0, decay) * bp.process(noise.white()));
    }
    fadeEdges(out, 0, std::min(0.01, seconds / 4));
    return out;
}

}  // namespace snd
