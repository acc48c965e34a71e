// The two background tunes: the store's easy-going theme and the bouncier
// gas-station tune. Both loop: each is a whole number of bars, rendered twice
// in a row so that the notes and the room ringing over the end of the loop
// are already sounding at its start, and the second pass is kept.
#include "sounds.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace snd {

namespace {

constexpr int kSlotsPerBar = 8;  // eighth notes in a 4/4 bar

[[noreturn]] void scoreError(const std::string& what) {
    std::fprintf(stderr, "score: %s\n", what.c_str());
    std::exit(1);
}

// "C5", "F#4", "Bb3" to a MIDI note number.
int noteNumber(const std::string& name) {
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') scoreError("bad note " + name);
    int n = steps[name[0] - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#') n += 1, ++i;
    else if (i < name.size() && name[i] == 'b') n -= 1, ++i;
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) scoreError("bad note " + name);
    return n + 12 * (std::stoi(name.substr(i)) + 1);
}

struct Note {
    int slot;  // from the start of the tune, in eighths
    int note;  // MIDI number, or -1 for a rest
    int length;
};

// A tune written as "A4/2 C5/2 F5/4 | ..." (lengths in eighths, "r" rests,
// "|" between bars; every bar must add up to a whole bar).
std::vector<Note> parseTune(const std::string& text, int bars) {
    std::vector<Note> notes;
    std::istringstream in(text);
    std::string token;
    int slot = 0, barStart = 0;
    auto closeBar = [&] {
        if (slot - barStart != kSlotsPerBar) scoreError("bar at eighth " + std::to_string(barStart) + " is not whole");
        barStart = slot;
    };
    while (in >> token) {
        if (token == "|") {
            closeBar();
            continue;
        }
        auto cut = token.find('/');
        if (cut == std::string::npos) scoreError("no length in " + token);
        int length = std::stoi(token.substr(cut + 1));
        std::string name = token.substr(0, cut);
        notes.push_back({slot, name == "r" ? -1 : noteNumber(name), length});
        slot += length;
    }
    closeBar();
    if (slot != bars * kSlotsPerBar) scoreError("tune has the wrong number of bars");
    return notes;
}

struct Chord {
    int root;  // pitch class
    bool minor;
};

// One chord per bar, or two split by "/" ("Bb/C": half a bar each).
std::vector<Chord> parseChords(const std::string& text, int bars) {
    std::vector<Chord> perHalfBar;
    std::istringstream in(text);
    std::string bar;
    auto parse = [](const std::string& s) {
        int root = noteNumber(s.substr(0, s.size() > 1 && (s[1] == '#' || s[1] == 'b') ? 2 : 1) + "0") % 12;
        return Chord{root, s.back() == 'm'};
    };
    while (in >> bar) {
        auto cut = bar.find('/');
        if (cut == std::string::npos) {
            perHalfBar.push_back(parse(bar));
            perHalfBar.push_back(parse(bar));
        } else {
            perHalfBar.push_back(parse(bar.substr(0, cut)));
            perHalfBar.push_back(parse(bar.substr(cut + 1)));
        }
    }
    if (int(perHalfBar.size()) != 2 * bars) scoreError("wrong number of chords");
    return perHalfBar;
}

// The chord's tones moved into [low, low + 12), root first.
std::vector<int> voicing(const Chord& c, int low) {
    std::vector<int> out;
    for (int interval : {0, c.minor ? 3 : 4, 7}) {
        int n = c.root + interval;
        while (n < low) n += 12;
        while (n >= low + 12) n -= 12;
        out.push_back(n);
    }
    return out;
}

int bassNote(const Chord& c, int interval) {
    int n = c.root + interval;
    while (n < 38) n += 12;
    while (n >= 50) n -= 12;
    return n;
}

struct Song {
    const char* file;
    int bpm;
    int bars;
    const char* chords;
    const char* tune;
    bool bouncy;  // the gas-station band; otherwise the store's
};

Buffer renderSong(const Song& song) {
    // The loop is a whole number of samples: 44100 * 60 / bpm must divide out.
    if ((kRate * 60) % song.bpm != 0) scoreError("tempo does not give whole samples per beat");
    const long beat = kRate * 60 / song.bpm;
    const long slotLen = beat / 2;
    const long loop = beat * 4 * song.bars;
    const double slotSec = double(slotLen) / kRate;

    auto chords = parseChords(song.chords, song.bars);
    auto tune = parseTune(song.tune, song.bars);
    Buffer out(size_t(2 * loop), 0.0f);
    for (int pass = 0; pass < 2; ++pass) {
        // Both passes draw the same noise, so whatever rings over the end of
        // the first pass is exactly what rings over the end of the second.
        Noise noise(uint32_t(song.bpm));
        long base = pass * loop;
        auto put = [&](const Buffer& b, double slot, double gain) {
            mixInto(out, b, base + long(std::lround(slot * double(slotLen))), gain);
        };
        for (int bar = 0; bar < song.bars; ++bar) {
            for (int s = 0; s < kSlotsPerBar; ++s) {
                int slot = bar * kSlotsPerBar + s;
                const Chord& chord = chords[size_t(2 * bar + s / 4)];
                // Drums: soft kick on one and three, a light clap on two and
                // four, a shaker on every eighth.
                if (s == 0 || s == 4) put(softKick(), slot, song.bouncy ? 0.55 : 0.45);
                if (s == 2 || s == 6) put(snap(noise), slot, song.bouncy ? 0.16 : 0.1);
                put(shaker(noise, s % 2 ? 0.11 : 0.07), slot, 1.0);

                if (song.bouncy) {
                    // Strummed chords on the off-beats, bass on the beats.
                    if (s % 2 == 1) {
                        auto v = voicing(chord, 55);
                        v.push_back(v[0] + 12);
                        for (size_t k = 0; k < v.size(); ++k)
                            put(pluck(midiHz(v[k]), 0.45, noise, 0.45), slot + 0.04 * double(k), 0.16);
                    }
                    if (s == 0) put(bass(midiHz(bassNote(chord, 0)), 1.4 * slotSec), slot, 0.5);
                    if (s == 4) put(bass(midiHz(bassNote(chord, 7)), 1.4 * slotSec), slot, 0.45);
                    if (s == 6 && bar % 2 == 1) put(bass(midiHz(bassNote(chord, 9)), 0.8 * slotSec), slot, 0.35);
                } else {
                    // Electric piano on a lazy syncopation, walking bass.
                    static const double hits[kSlotsPerBar] = {0.6, 0, 0, 0.45, 0, 0, 0.5, 0};
                    if (hits[s] > 0) {
                        double hold = (s == 0 ? 2.6 : 1.6) * slotSec;
                        for (int n : voicing(chord, 57)) put(electricPiano(midiHz(n), hold, hits[s]), slot, 0.18);
                    }
                    if (s == 0) put(bass(midiHz(bassNote(chord, 0)), 2.5 * slotSec), slot, 0.5);
                    if (s == 3) put(bass(midiHz(bassNote(chord, 0)), 0.8 * slotSec), slot, 0.35);
                    if (s == 4) put(bass(midiHz(bassNote(chord, 7)), 1.8 * slotSec), slot, 0.45);
                    if (s == 6) put(bass(midiHz(bassNote(chord, 12)), 1.5 * slotSec), slot, 0.35);
                }
            }
        }
        for (const auto& n : tune) {
            if (n.note < 0) continue;
            double hold = (n.length - 0.2) * slotSec;
            if (song.bouncy) {
                put(whistle(midiHz(n.note), hold, noise), n.slot, 0.26);
                put(mallet(midiHz(n.note), 0.5), n.slot, 0.1);
            } else {
                put(mallet(midiHz(n.note), std::max(0.6, hold + 0.3)), n.slot, 0.38);
                put(electricPiano(midiHz(n.note + 12), hold, 0.3), n.slot, 0.05);
            }
        }
    }
    addRoom(out, song.bouncy ? 0.15 : 0.25, 1.0);
    return Buffer(out.begin() + loop, out.end());
}

const Song kStore = {
    "ambience_store.mp3", 100, 16,
    "F Dm Bb C F Am Bb/C F "
    "Bb C Am Dm Gm C F C",
    "A4/2 C5/2 F5/3 E5/1 | D5/4 A4/2 F4/2 | D5/2 C5/2 Bb4/2 D5/2 | C5/6 r/2 | "
    "A4/2 C5/2 F5/2 G5/2 | A5/3 G5/1 E5/2 C5/2 | D5/2 F5/2 E5/2 G5/2 | F5/6 r/2 | "
    "F5/2 D5/2 Bb4/2 D5/2 | E5/2 G5/2 E5/2 C5/2 | C5/2 E5/2 A5/4 | F5/2 E5/2 D5/4 | "
    "Bb4/2 D5/2 G5/2 F5/2 | E5/2 D5/2 C5/2 E5/2 | F5/4 A4/2 C5/2 | G4/2 Bb4/2 C5/2 E5/2",
    false};

const Song kGas = {
    "bg_gaspump.mp3", 120, 16,
    "G C G D G C D G "
    "Em C G D C D G D",
    "D5/1 E5/1 D5/1 B4/1 G4/2 B4/2 | C5/2 E5/2 G5/3 r/1 | D5/1 E5/1 D5/1 B4/1 G4/2 B4/2 | A4/2 B4/2 A4/3 r/1 | "
    "B4/2 D5/2 G5/2 F#5/2 | E5/2 G5/2 E5/2 C5/2 | D5/2 F#5/2 A5/2 F#5/2 | G5/6 r/2 | "
    "E5/2 G5/2 B5/3 r/1 | A5/2 G5/2 E5/2 C5/2 | D5/2 B4/2 G4/2 B4/2 | A4/2 D5/2 F#5/3 r/1 | "
    "G5/2 E5/2 C5/2 E5/2 | F#5/2 D5/2 A4/2 D5/2 | B4/2 G4/2 B4/2 D5/2 | C5/2 A4/2 F#4/2 A4/2",
    true};

}  // namespace

std::vector<SoundFile> musicFiles() {
    std::vector<SoundFile> out;
    for (const Song* song : {&kStore, &kGas}) out.push_back({song->file, renderSong(*song), 0.5, 96});
    return out;
}

}  // namespace snd
