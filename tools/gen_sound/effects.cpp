// The short effects: clicks, beeps, dings, the scanner, the cash drawer, the
// cart, the pump, the printer, the card reader, the bag and the jingles.
#include "sounds.h"

#include <algorithm>

namespace snd {

namespace {

Buffer silence(double seconds) { return Buffer(size_t(samplesFor(seconds)), 0.0f); }

long at(double seconds) { return long(samplesFor(seconds)); }

// A soft "tock": a short falling sine with a tiny rounded transient.
Buffer buttonClick() {
    Noise noise(11);
    Buffer out = silence(0.14);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double f = 520 + 480 * std::exp(-t / 0.012);
        phase += kTwoPi * f / kRate;
        out[i] = float(arEnvelope(t, 0.0015, 0, 0.022) * std::sin(phase));
    }
    mixInto(out, noiseBurst(noise, 0.02, 2500, 1.0, 0.0008, 0.003), 0, 0.25);
    fadeEdges(out, 0.0005, 0.03);
    return out;
}

// The register's key ding: a small bright bell.
Buffer registerDing() {
    Buffer out = bell(midiHz(88), {{1.0, 1.0, 0.35}, {2.0, 0.35, 0.22}, {3.0, 0.12, 0.12}, {4.2, 0.06, 0.06}},
                      0.7, 0.002);
    return out;
}

// The cash drawer: a latch clack, the drawer rolling out on its runners,
// a stop against the end, the bell and a jingle of coins.
Buffer registerOpen() {
    Noise noise(21);
    Buffer out = silence(1.25);
    // Latch.
    mixInto(out, noiseBurst(noise, 0.05, 1800, 1.5, 0.001, 0.008), 0, 0.8);
    mixInto(out, tone(170, 0.06, 0.002, 0.05), 0, 0.3);
    // Runners: a band of noise rising in pitch with a ripple from the rollers.
    Buffer slide = silence(0.26);
    Biquad bp = Biquad::bandpass(700, 2.0);
    for (size_t i = 0; i < slide.size(); ++i) {
        double t = double(i) / kRate;
        if (i % 64 == 0) bp.retune(Biquad::bandpass(700 + 900 * t / 0.26, 2.0));
        double ripple = 0.65 + 0.35 * std::sin(kTwoPi * 38 * t);
        slide[i] = float(arEnvelope(t, 0.04, 0.15, 0.03) * ripple * bp.process(noise.white()));
    }
    mixInto(out, slide, at(0.03), 0.9);
    // The drawer meets its end stop.
    mixInto(out, tone(95, 0.15, 0.002, 0.12), at(0.29), 0.5);
    mixInto(out, noiseBurst(noise, 0.08, 600, 1.2, 0.001, 0.02), at(0.29), 0.6);
    // The bell.
    std::vector<Partial> ring = {{1.0, 1.0, 0.5}, {2.0, 0.3, 0.3}, {3.0, 0.1, 0.15}};
    mixInto(out, bell(midiHz(93), ring, 0.9, 0.002), at(0.3), 0.55);
    mixInto(out, bell(midiHz(97), ring, 0.9, 0.002), at(0.3), 0.4);
    // Coins settling in the tray.
    for (int k = 0; k < 9; ++k) {
        double when = 0.36 + 0.05 * k + noise.range(0, 0.03);
        double hz = noise.range(3200, 4600);
        mixInto(out, bell(hz, {{1.0, 1.0, 0.025}, {1.5, 0.4, 0.015}}, 0.08, 0.0008), at(when),
                0.12 * (1.0 - k / 12.0));
    }
    fadeEdges(out, 0.0005, 0.1);
    return out;
}

// The scanner's beep: a clean tone with a rounded start and end.
Buffer scannerBeep() {
    Buffer out = silence(0.22);
    mixInto(out, tone(2093, 0.15, 0.004, 0.02, 0.0, 0.06), 0, 1.0);
    return out;
}

// The receipt printer: a stepping head in three busy runs, over a small motor.
Buffer receiptPrint() {
    Noise noise(31);
    const double length = 1.3;
    Buffer out = silence(length);
    Biquad head = Biquad::bandpass(2600, 3.0);
    Biquad body = Biquad::bandpass(420, 4.0);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        bool running = (t > 0.02 && t < 0.38) || (t > 0.45 && t < 0.8) || (t > 0.87 && t < 1.2);
        double step = std::fmod(t, 1.0 / 28.0) * 28.0;  // 28 lines a second
        double pulse = running ? std::exp(-step * 9.0) : 0.0;
        double n = noise.white();
        double s = 0.9 * head.process(n) * pulse + 0.8 * body.process(n) * pulse;
        double motor = running ? 0.06 * std::sin(kTwoPi * 1180 * t + 0.3 * std::sin(kTwoPi * 7 * t)) : 0;
        out[i] = float(s + motor);
    }
    // Smooth the start and stop of each run a little.
    Biquad soft = Biquad::lowpass(6500, 0.7);
    for (float& s : out) s = float(soft.process(s));
    fadeEdges(out, 0.01, 0.08);
    return out;
}

// A shopping cart rolling: a low rumble with wheel bumps and a light rattle
// of the basket.
Buffer cartRoll() {
    Noise noise(41);
    const double length = 2.7;
    Buffer out = silence(length);
    Biquad low = Biquad::lowpass(260, 0.8);
    Biquad low2 = Biquad::lowpass(260, 0.8);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double bump = 0.7 + 0.3 * std::pow(std::sin(M_PI * 4.2 * t), 8.0);
        out[i] = float(2.2 * bump * low2.process(low.process(noise.white())));
    }
    for (double t = 0.05; t < length - 0.2; t += noise.range(0.05, 0.11)) {
        double hz = noise.range(2200, 3400);
        mixInto(out, noiseBurst(noise, 0.03, hz, 4.0, 0.0008, 0.006), at(t), noise.range(0.05, 0.16));
    }
    fadeEdges(out, 0.2, 0.45);
    return out;
}

// The pump running: a motor hum, fuel flowing and the meter ticking over.
// It repeats for as long as the car fills, so it is built to loop: every
// periodic part fits whole cycles into the loop and the flow noise is folded.
Buffer gasPump() {
    Noise noise(51);
    const double loop = 2.0;
    const double overlap = 0.25;
    Buffer flow = silence(loop + overlap);
    Biquad bp = Biquad::bandpass(700, 1.4);
    Biquad lp = Biquad::lowpass(1400, 0.7);
    for (size_t i = 0; i < flow.size(); ++i) {
        double t = double(i) / kRate;
        double gurgle = 0.75 + 0.25 * std::sin(kTwoPi * 3.0 * t) * std::sin(kTwoPi * 0.5 * t);
        flow[i] = float(0.55 * gurgle * lp.process(bp.process(noise.white())));
    }
    Buffer out = crossfadeLoop(flow, overlap);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / kRate;
        double wobble = 1.0 + 0.08 * std::sin(kTwoPi * 1.0 * t);
        double hum = std::sin(kTwoPi * 110 * t) + 0.45 * std::sin(kTwoPi * 220 * t) +
                     0.18 * std::sin(kTwoPi * 330 * t) + 0.06 * std::sin(kTwoPi * 440 * t);
        out[i] += float(0.28 * wobble * hum);
    }
    // The meter: a soft tick four times a second, wrapped around the loop.
    for (int k = 0; k < 8; ++k)
        mixInto(out, bell(1900, {{1.0, 1.0, 0.01}, {2.3, 0.3, 0.006}}, 0.05, 0.0006), at(0.125 + 0.25 * k), 0.22,
                true);
    return out;
}

// A keypad key at the pump: a short, round beep.
Buffer atmBeep() {
    Buffer out = silence(0.13);
    mixInto(out, tone(1568, 0.09, 0.003, 0.02, 0.08), 0, 1.0);
    return out;
}

// The general beep (the scale, the pump's grade lights): lower and rounder.
Buffer beep() {
    Buffer out = silence(0.22);
    Buffer b = silence(0.16);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = double(i) / kRate;
        phase += kTwoPi * (988 + 30 * std::min(1.0, t / 0.03)) / kRate;
        b[i] = float(arEnvelope(t, 0.006, 0.1, 0.015) * (std::sin(phase) + 0.12 * std::sin(2 * phase)));
    }
    fadeEdges(b, 0, 0.01);
    mixInto(out, b, 0);
    return out;
}

// A card sliding into the reader, the catch, and the reader's short whir.
Buffer cardInsert() {
    Noise noise(61);
    Buffer out = silence(0.75);
    Buffer slide = silence(0.24);
    Biquad bp = Biquad::bandpass(2400, 2.5);
    for (size_t i = 0; i < slide.size(); ++i) {
        double t = double(i) / kRate;
        if (i % 64 == 0) bp.retune(Biquad::bandpass(1800 + 1400 * t / 0.24, 2.5));
        slide[i] = float(arEnvelope(t, 0.12, 0.08, 0.02) * bp.process(noise.white()));
    }
    mixInto(out, slide, 0, 0.8);
    mixInto(out, noiseBurst(noise, 0.04, 1500, 2.0, 0.0008, 0.006), at(0.25), 0.9);
    mixInto(out, tone(190, 0.09, 0.002, 0.07), at(0.25), 0.4);
    Buffer whir = silence(0.3);
    for (size_t i = 0; i < whir.size(); ++i) {
        double t = double(i) / kRate;
        double s = std::sin(kTwoPi * 620 * t) * (0.6 + 0.4 * std::sin(kTwoPi * 30 * t));
        whir[i] = float(arEnvelope(t, 0.05, 0.15, 0.04) * s);
    }
    mixInto(out, whir, at(0.36), 0.12);
    fadeEdges(out, 0.002, 0.05);
    return out;
}

// An item going into a plastic bag: crinkles, then a soft landing.
Buffer bagInsert() {
    Noise noise(71);
    const double length = 0.62;
    Buffer out = silence(length);
    for (int k = 0; k < 70; ++k) {
        double t = noise.range(0.0, 0.45);
        double shape = std::sin(M_PI * t / 0.45);
        double hz = noise.range(2500, 6500);
        double dur = noise.range(0.004, 0.018);
        mixInto(out, noiseBurst(noise, dur * 3, hz, 1.5, 0.0008, dur), at(t), 0.35 * shape * noise.range(0.3, 1.0));
    }
    Biquad lp = Biquad::lowpass(240, 0.8);
    Buffer thud = silence(0.15);
    for (size_t i = 0; i < thud.size(); ++i) {
        double t = double(i) / kRate;
        thud[i] = float(arEnvelope(t, 0.004, 0, 0.035) * lp.process(noise.white()) * 6.0);
    }
    mixInto(out, thud, at(0.4), 0.8);
    fadeEdges(out, 0.002, 0.06);
    return out;
}

// A product snapping onto its shelf place: a bubbly pop and a rising chime.
Buffer itemAdded() {
    Buffer out = silence(0.55);
    Buffer pop = silence(0.08);
    double phase = 0;
    for (size_t i = 0; i < pop.size(); ++i) {
        double t = double(i) / kRate;
        phase += kTwoPi * (500 + 900 * t / 0.08) / kRate;
        pop[i] = float(arEnvelope(t, 0.003, 0.02, 0.015) * std::sin(phase));
    }
    mixInto(out, pop, 0, 0.5);
    mixInto(out, mallet(midiHz(84), 0.45), at(0.05), 0.6);
    mixInto(out, mallet(midiHz(91), 0.4), at(0.13), 0.55);
    return out;
}

// A damaged item landing in the trash can: a hollow, gentle thunk.
Buffer itemDrop() {
    Noise noise(81);
    Buffer out = silence(0.5);
    Buffer thunk = silence(0.3);
    double phase = 0;
    for (size_t i = 0; i < thunk.size(); ++i) {
        double t = double(i) / kRate;
        phase += kTwoPi * (85 + 70 * std::exp(-t / 0.04)) / kRate;
        thunk[i] = float(arEnvelope(t, 0.002, 0, 0.07) * std::sin(phase));
    }
    mixInto(out, thunk, 0, 0.8);
    mixInto(out, noiseBurst(noise, 0.3, 380, 5.0, 0.002, 0.09), 0, 1.4);   // the can's body
    mixInto(out, noiseBurst(noise, 0.06, 1200, 1.5, 0.001, 0.01), 0, 0.3);  // the contact
    mixInto(out, bell(640, {{1.0, 1.0, 0.08}, {2.7, 0.3, 0.04}}, 0.2, 0.002), at(0.005), 0.08);
    fadeEdges(out, 0.0005, 0.08);
    return out;
}

// The end-of-customer jingles: a bright mallet run up to a ringing chord.
Buffer jingleOne() {
    Noise noise(91);
    Buffer out = silence(1.7);
    const int run[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) mixInto(out, mallet(midiHz(run[k]), 0.6), at(0.11 * k), 0.5);
    std::vector<Partial> chime = {{1.0, 1.0, 0.7}, {2.0, 0.25, 0.4}, {3.0, 0.08, 0.2}};
    for (int note : {84, 88, 91}) mixInto(out, bell(midiHz(note), chime, 1.2, 0.004), at(0.46), 0.3);
    for (int note : {60, 64, 67}) mixInto(out, electricPiano(midiHz(note), 0.7, 0.6), at(0.46), 0.22);
    // A little sparkle on top.
    for (int k = 0; k < 6; ++k)
        mixInto(out, bell(midiHz(96 + 2 * k), {{1.0, 1.0, 0.08}}, 0.25, 0.002), at(0.5 + 0.045 * k), 0.07);
    addRoom(out, 0.25, 0.8);
    fadeEdges(out, 0.001, 0.2);
    (void)noise;
    return out;
}

Buffer jingleTwo() {
    Noise noise(92);
    Buffer out = silence(1.9);
    // Ta-da: two pickup notes, then the tune climbs and lands on the chord.
    struct Step {
        double when;
        int note;
        double hold;
    };
    const Step tune[] = {{0.0, 67, 0.1}, {0.12, 67, 0.1}, {0.24, 72, 0.1}, {0.36, 76, 0.1},
                         {0.48, 79, 0.18}, {0.7, 76, 0.1}, {0.82, 79, 0.6}};
    for (const auto& s : tune) mixInto(out, whistle(midiHz(s.note + 12), s.hold, noise), at(s.when), 0.22);
    for (const auto& s : tune) mixInto(out, mallet(midiHz(s.note), 0.5), at(s.when), 0.35);
    for (int note : {60, 64, 67, 72})
        mixInto(out, electricPiano(midiHz(note), 0.7, 0.7), at(0.82), 0.2);
    mixInto(out, bass(midiHz(48), 0.7), at(0.82), 0.35);
    addRoom(out, 0.25, 0.8);
    fadeEdges(out, 0.001, 0.25);
    return out;
}

}  // namespace

std::vector<SoundFile> effectFiles() {
    // Peaks stay well under full scale; the bright beeps sit lower still, since
    // they carry further to the ear at the same level.
    return {
        {"button.mp3", buttonClick(), 0.45, 64},
        {"register_number_ding.mp3", registerDing(), 0.4, 64},
        {"register_open.mp3", registerOpen(), 0.5, 64},
        {"scan_groceries.mp3", scannerBeep(), 0.3, 64},
        {"receipt_print.mp3", receiptPrint(), 0.4, 64},
        {"cart_move.mp3", cartRoll(), 0.45, 64},
        {"gas_pump.mp3", gasPump(), 0.4, 64},
        {"atm_beep.mp3", atmBeep(), 0.32, 64},
        {"beep.mp3", beep(), 0.35, 64},
        {"card_insert.mp3", cardInsert(), 0.45, 64},
        {"bag_insert.mp3", bagInsert(), 0.42, 64},
        {"item_added.mp3", itemAdded(), 0.45, 64},
        {"item_drop.mp3", itemDrop(), 0.5, 64},
        {"end_customer.mp3", jingleOne(), 0.5, 80},
        {"end_customer2.mp3", jingleTwo(), 0.5, 80},
    };
}

}  // namespace snd
