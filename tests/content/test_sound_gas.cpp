// Content checks for the sounds, the fonts and the gas station: every sound
// file is a real mp3 of a sensible length, the fonts are in place, and the gas
// screen finds its objects, its pictures and keys where its numbers say.
#include "content_helpers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using content::H;
using content::W;
namespace fs = std::filesystem;

// A file that is missing or cannot be opened gives an empty vector, not an error, so each caller
// checks the size before it looks at a byte.
std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a big-endian number of up to four bytes: 00 00 03 E8 gives 1000. A read past the end
// throws from at(), so callers test the length first if they want to fail quietly.
uint32_t be(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | b.at(at + size_t(i));
    return v;
}

// ---- A small PNG reader (8-bit RGBA or RGB, not interlaced), enough to look
// at the generated pictures' pixels. ----

class Inflater {
public:
    // Keeps only a reference to the input, so the compressed bytes must outlive the object.
    explicit Inflater(const std::vector<uint8_t>& in) : in_(in) {}

    // Unpacks a zlib stream block by block and appends the result to `out`. Back references are
    // measured from the end of `out`, so it should be empty at the start. On false, `out` may
    // already hold part of the data.
    bool run(std::vector<uint8_t>& out) {
        pos_ = 2;  // zlib header
        int last = 0;
        do {
            last = bits(1);
            int type = bits(2);
            if (type == 0) {
                // A stored block begins on a byte boundary. bits() loads a byte only when it needs
                // one, so fewer than eight bits are ever left over, and dropping them skips just
                // the rest of the current byte.
                bitBuf_ = 0, bitCnt_ = 0;
                if (pos_ + 4 > in_.size()) return false;
                // The length comes low byte first. The two bytes after it hold its complement,
                // which is stepped over along with it.
                unsigned len = in_[pos_] | in_[pos_ + 1] << 8;
                pos_ += 4;
                if (pos_ + len > in_.size()) return false;
                out.insert(out.end(), in_.begin() + long(pos_), in_.begin() + long(pos_ + len));
                pos_ += len;
            } else if (type == 1) {
                Huffman lit, dist;
                std::array<int, 320> lengths{};
                // Type 1 blocks carry no code tables; both sides know these fixed lengths. The
                // literal table has to be built before the loop further down overwrites the first
                // 30 entries with the distance lengths.
                for (int i = 0; i < 144; ++i) lengths[size_t(i)] = 8;
                for (int i = 144; i < 256; ++i) lengths[size_t(i)] = 9;
                for (int i = 256; i < 280; ++i) lengths[size_t(i)] = 7;
                for (int i = 280; i < 288; ++i) lengths[size_t(i)] = 8;
                lit.build(lengths.data(), 288);
                for (int i = 0; i < 30; ++i) lengths[size_t(i)] = 5;
                dist.build(lengths.data(), 30);
                if (!block(out, lit, dist)) return false;
            } else if (type == 2) {
                if (!dynamicBlock(out)) return false;
            } else {
                return false;
            }
        } while (!last && !broken_);
        return !broken_;
    }

private:
    // A canonical Huffman code kept as the number of codes of each length, plus the symbols sorted
    // by length and then by value. The codes themselves are not stored, because decode() can work
    // them out from these two arrays.
    struct Huffman {
        std::array<short, 16> count{};
        std::array<short, 320> symbol{};
        void build(const int* lengths, int n) {
            count.fill(0);
            for (int i = 0; i < n; ++i) count[size_t(lengths[i])]++;
            // Length 0 means the symbol is unused and has no code, so it must not shift the
            // offsets or count as a code.
            count[0] = 0;
            std::array<short, 16> offs{};
            // offs[len] is where the symbols of that length start. With lengths {2, 1, 2} the
            // counts are one of length 1 and two of length 2, the offsets are 0 and 1, and symbol
            // becomes {1, 0, 2}.
            for (int len = 1; len < 15; ++len) offs[size_t(len + 1)] = short(offs[size_t(len)] + count[size_t(len)]);
            for (int i = 0; i < n; ++i)
                if (lengths[i]) symbol[size_t(offs[size_t(lengths[i])]++)] = short(i);
        }
    };

    // Takes bits from the low end of the buffer, refilling it a byte at a time. Asking for 0 bits
    // gives 0, which the length and distance tables rely on. At the end of the input it returns 0
    // and sets broken_, which run() turns into a failure.
    int bits(int need) {
        while (bitCnt_ < need) {
            if (pos_ >= in_.size()) {
                broken_ = true;
                return 0;
            }
            bitBuf_ |= uint32_t(in_[pos_++]) << bitCnt_;
            bitCnt_ += 8;
        }
        int v = int(bitBuf_ & ((1u << need) - 1));
        bitBuf_ >>= need;
        bitCnt_ -= need;
        return v;
    }

    // Reads a code one bit at a time, first bit highest. `first` is the lowest code of the current
    // length and `index` the place of its symbol. With the lengths {2, 1, 2}, the bits 1, 1 miss
    // at length 1, then give code 3 against first 2 and index 1, so the answer is symbol[2], which
    // is 2.
    int decode(const Huffman& h) {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len < 16; ++len) {
            code |= bits(1);
            int count = h.count[size_t(len)];
            if (code - count < first) return h.symbol[size_t(index + (code - first))];
            index += count;
            first += count;
            first <<= 1;
            code <<= 1;
            if (broken_) return -1;
        }
        broken_ = true;
        return -1;
    }

    // Decodes one compressed block up to its end symbol, 256. Symbols below that are plain bytes;
    // those above start a copy of earlier output, given as a length followed by a distance.
    bool block(std::vector<uint8_t>& out, const Huffman& lit, const Huffman& dist) {
        static const short lbase[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
                                      35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const short lext[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                     3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const short dbase[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129,
                                      193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097,
                                      6145, 8193, 12289, 16385, 24577};
        static const short dext[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        for (;;) {
            int sym = decode(lit);
            if (sym < 0) return false;
            if (sym < 256) {
                out.push_back(uint8_t(sym));
            } else if (sym == 256) {
                return true;
            } else {
                // Length symbols run from 257 to 285. Symbol 265 becomes 8, whose base is 11 with
                // one extra bit, so it means 11 or 12 bytes. 286 and 287 have codes in the fixed
                // table but no meaning, hence the check.
                sym -= 257;
                if (sym >= 29) return false;
                int len = lbase[sym] + bits(lext[sym]);
                int d = decode(dist);
                if (d < 0 || d >= 30) return false;
                // The distance is built the same way: code 4 has base 5 and one extra bit, so 5 or
                // 6 bytes back. The extra bits must be read in stream order, those of the length
                // before the distance code.
                size_t back = size_t(dbase[d] + bits(dext[d]));
                if (back > out.size()) return false;
                // Copies byte by byte because source and target may overlap. With back 1 and len 5
                // the last byte is repeated five times, each step reading what the one before it
                // wrote.
                for (int i = 0; i < len; ++i) out.push_back(out[out.size() - back]);
            }
        }
    }

    // Reads the code tables that a type 2 block carries, themselves Huffman coded, and then the
    // block. At most 288 literal and 32 distance lengths can be announced, which exactly fills the
    // 320 entries of `lengths`.
    bool dynamicBlock(std::vector<uint8_t>& out) {
        int nlen = bits(5) + 257, ndist = bits(5) + 1, ncode = bits(4) + 4;
        // The lengths of the helper code arrive in this fixed order, with the rarely used ones
        // last so that they can be left out. Any not sent stay 0, meaning unused.
        static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        std::array<int, 320> lengths{};
        for (int i = 0; i < ncode; ++i) lengths[size_t(order[i])] = bits(3);
        Huffman lencode;
        lencode.build(lengths.data(), 19);
        lengths.fill(0);
        int index = 0;
        // Literal and distance lengths form one list, since a repeat may run across the border
        // between them. They are split only after the loop.
        while (index < nlen + ndist) {
            int sym = decode(lencode);
            if (sym < 0) return false;
            if (sym < 16) {
                lengths[size_t(index++)] = sym;
                continue;
            }
            int len = 0, repeat = 0;
            // Symbol 16 repeats the previous length 3 to 6 times, so it cannot come first. 17
            // writes 3 to 10 zeros and 18 writes 11 to 138, with `len` left at 0.
            if (sym == 16) {
                if (index == 0) return false;
                len = lengths[size_t(index - 1)];
                repeat = 3 + bits(2);
            } else if (sym == 17) {
                repeat = 3 + bits(3);
            } else {
                repeat = 11 + bits(7);
            }
            if (index + repeat > nlen + ndist) return false;
            while (repeat--) lengths[size_t(index++)] = len;
        }
        Huffman lit, dist;
        lit.build(lengths.data(), nlen);
        dist.build(lengths.data() + nlen, ndist);
        return block(out, lit, dist);
    }

    const std::vector<uint8_t>& in_;
    size_t pos_ = 0;
    uint32_t bitBuf_ = 0;
    int bitCnt_ = 0;
    bool broken_ = false;
};

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

// Alpha counts like a colour, so a solid black pixel and a clear black one are 255 apart, not
// equal.
double distance(const Rgba& x, const Rgba& y) {
    return std::sqrt(double((x.r - y.r) * (x.r - y.r) + (x.g - y.g) * (x.g - y.g) + (x.b - y.b) * (x.b - y.b) +
                            (x.a - y.a) * (x.a - y.a)));
}

// Pixels lie row by row from the top. loadPng() sets the width last, so a width of 0 marks a
// picture that could not be read.
struct Picture {
    int w = 0, h = 0;
    std::vector<Rgba> px;
    bool ok() const { return w > 0; }
    // Points outside the picture read as fully transparent, so the tests can probe beyond an edge
    // without checking the range themselves.
    Rgba at(double x, double y) const {
        int ix = int(std::floor(x)), iy = int(std::floor(y));
        if (ix < 0 || iy < 0 || ix >= w || iy >= h) return {};
        return px[size_t(iy) * size_t(w) + size_t(ix)];
    }
};

// Gathers the compressed chunks, unpacks them, undoes the row filters and widens the pixels to
// RGBA. Any failure on the way returns the empty picture, for which ok() is false.
Picture loadPng(const fs::path& path) {
    Picture pic;
    auto b = readBytes(path);
    // 33 bytes is the least that can hold the 8-byte signature and the 25-byte IHDR chunk, which
    // keeps the header reads below within the file.
    if (b.size() < 33 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return pic;
    std::vector<uint8_t> z;
    int w = 0, h = 0, channels = 0;
    for (size_t at = 8; at + 8 <= b.size();) {
        uint32_t len = be(b, at, 4);
        std::string type(b.begin() + long(at + 4), b.begin() + long(at + 8));
        if (at + 12 + len > b.size()) return pic;
        if (type == "IHDR") {
            w = int(be(b, at + 8, 4));
            h = int(be(b, at + 12, 4));
            int depth = b[at + 16], colour = b[at + 17], interlace = b[at + 20];
            if (depth != 8 || interlace != 0 || (colour != 6 && colour != 2)) return pic;
            channels = colour == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            // The picture data is one zlib stream that may be cut anywhere into several IDAT
            // chunks, so they are joined before unpacking.
            z.insert(z.end(), b.begin() + long(at + 8), b.begin() + long(at + 8 + len));
        }
        at += 12 + len;
    }
    std::vector<uint8_t> raw;
    if (!channels || !Inflater(z).run(raw)) return pic;
    size_t stride = size_t(w) * size_t(channels);
    // Each row has one filter byte in front: an RGBA row 1000 pixels wide takes 4001 bytes.
    if (raw.size() < (stride + 1) * size_t(h)) return pic;
    std::vector<uint8_t> img(stride * size_t(h));
    for (int y = 0; y < h; ++y) {
        int filter = raw[size_t(y) * (stride + 1)];
        const uint8_t* src = &raw[size_t(y) * (stride + 1) + 1];
        uint8_t* row = &img[size_t(y) * stride];
        const uint8_t* up = y ? &img[size_t(y - 1) * stride] : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            // The neighbours are the same channel of the pixel to the left, above, and above left,
            // taken from rows already restored. Those beyond the picture's edge count as 0.
            int a = i >= size_t(channels) ? row[i - size_t(channels)] : 0;
            int u = up ? up[i] : 0;
            int c = (up && i >= size_t(channels)) ? up[i - size_t(channels)] : 0;
            int pred = 0;
            switch (filter) {
                case 0: pred = 0; break;
                case 1: pred = a; break;
                case 2: pred = u; break;
                case 3: pred = (a + u) / 2; break;
                case 4: {
                    // The Paeth filter picks the neighbour closest to left + above - corner, with
                    // ties going to left, then above. For a = 100, u = 50, c = 60 the estimate is
                    // 90, the differences are 10, 40 and 30, and the left value is used.
                    int p = a + u - c, pa = std::abs(p - a), pb = std::abs(p - u), pc = std::abs(p - c);
                    pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? u : c);
                    break;
                }
                default: return pic;
            }
            // The sum wraps at 256, as the format requires: 200 + 100 gives 44.
            row[i] = uint8_t(src[i] + pred);
        }
    }
    pic.w = w;
    pic.h = h;
    pic.px.resize(size_t(w) * size_t(h));
    for (size_t i = 0; i < pic.px.size(); ++i) {
        const uint8_t* p = &img[i * size_t(channels)];
        pic.px[i] = {p[0], p[1], p[2], channels == 4 ? p[3] : 255};
    }
    return pic;
}

// ---- Sounds ----

struct Mp3Info {
    bool sync = false;       // starts with a frame header (or an ID3 tag)
    bool tagged = false;     // carries an Info/Xing tag with delay and padding
    double seconds = 0;      // the length the tag gives, less delay and padding
};

// Reads only the first frame and its tag, and returns early with whatever is known so far. A file
// with no usable tag therefore keeps tagged false and seconds 0.
Mp3Info readMp3(const fs::path& path) {
    Mp3Info info;
    auto b = readBytes(path);
    if (b.size() < 4) return info;
    bool id3 = b[0] == 'I' && b[1] == 'D' && b[2] == '3';
    size_t at = 0;
    // The ID3 size uses seven bits of each byte and leaves out the 10-byte header: size bytes 0,
    // 0, 2, 1 mean 257, so the sound starts at byte 267.
    if (id3 && b.size() > 10) at = 10 + (size_t(b[6] & 0x7f) << 21 | size_t(b[7] & 0x7f) << 14 |
                                         size_t(b[8] & 0x7f) << 7 | size_t(b[9] & 0x7f));
    if (at + 4 > b.size() || b[at] != 0xFF || (b[at + 1] & 0xE0) != 0xE0) {
        info.sync = false;
        return info;
    }
    info.sync = true;
    static const int rates[] = {44100, 48000, 32000, 0};
    bool mpeg1 = (b[at + 1] & 0x18) == 0x18;
    int rate = rates[(b[at + 2] >> 2) & 3];
    if (!mpeg1 || !rate) return info;
    bool mono = (b[at + 3] >> 6) == 3;
    // The tag sits after the 4-byte frame header and the side information, which takes 17 bytes in
    // MPEG-1 mono and 32 in stereo.
    size_t x = at + 4 + (mono ? 17 : 32);
    if (x + 8 > b.size()) return info;
    std::string id(b.begin() + long(x), b.begin() + long(x + 4));
    if (id != "Info" && id != "Xing") return info;
    uint32_t flags = be(b, x + 4, 4);
    if (!(flags & 1)) return info;
    size_t field = x + 8;
    uint32_t frames = be(b, field, 4);
    field += 4;
    // The flags tell which optional fields precede the encoder's part: a byte count, a 100-byte
    // seek table and a quality value. Each one present moves the delay field further on.
    if (flags & 2) field += 4;
    if (flags & 4) field += 100;
    if (flags & 8) field += 4;
    if (field + 24 > b.size()) return info;
    uint32_t delayPad = be(b, field + 21, 3);
    // Two 12-bit numbers share three bytes: 24 03 E8 gives a delay of 576 and a padding of 1000
    // samples.
    uint32_t delay = delayPad >> 12, padding = delayPad & 0xFFF;
    info.tagged = delay > 0;
    // An MPEG-1 Layer III frame holds 1152 samples. 100 frames at 44100 Hz with that delay and
    // padding leave 113624 samples, about 2.58 seconds.
    info.seconds = (double(frames) * 1152 - delay - padding) / rate;
    return info;
}

struct SoundCase {
    const char* file;
    double shortest, longest;  // seconds
};

const SoundCase kSounds[] = {
    {"button.mp3", 0.03, 0.5},
    {"bag_insert.mp3", 0.1, 1.5},
    {"beep.mp3", 0.05, 0.6},
    {"cart_move.mp3", 1.5, 4.0},  // covers the customer's 2.5 s walk
    {"end_customer.mp3", 0.5, 3.0},
    {"end_customer2.mp3", 0.5, 3.0},
    {"item_added.mp3", 0.1, 1.0},
    {"item_drop.mp3", 0.1, 1.0},
    {"receipt_print.mp3", 0.5, 2.5},
    {"register_number_ding.mp3", 0.1, 1.5},
    {"register_open.mp3", 0.3, 2.0},
    {"scan_groceries.mp3", 0.05, 0.6},
    {"atm_beep.mp3", 0.05, 0.4},  // the PIN keys can be tapped quickly
    {"card_insert.mp3", 0.2, 1.5},
    {"gas_pump.mp3", 0.5, 5.0},
    {"ambience_store.mp3", 15, 60},
    {"bg_gaspump.mp3", 15, 60},
};

TEST(SoundGasContent, EverySoundIsAnMp3OfItsLength) {
    for (const auto& c : kSounds) {
        SCOPED_TRACE(c.file);
        fs::path path = content::resources() / "assets" / "sound" / c.file;
        ASSERT_TRUE(fs::exists(path));
        EXPECT_GT(fs::file_size(path), 400u);
        Mp3Info info = readMp3(path);
        EXPECT_TRUE(info.sync);
        // The Info tag tells the decoder how much of the first and last frame
        // to drop; without it a looping sound would stutter at its seam.
        ASSERT_TRUE(info.tagged);
        EXPECT_GE(info.seconds, c.shortest);
        EXPECT_LE(info.seconds, c.longest);
    }
}

TEST(SoundGasContent, SoundFolderStaysSmall) {
    uintmax_t total = 0;
    for (const auto& e : fs::recursive_directory_iterator(content::resources() / "assets" / "sound"))
        if (e.is_regular_file()) total += e.file_size();
    EXPECT_LT(total, 4u << 20);
}

TEST(SoundGasContent, FontsAreInPlace) {
    for (const char* name : {"arial.ttf", "mecha.ttf"}) {
        SCOPED_TRACE(name);
        auto b = readBytes(content::resources() / "assets" / "fonts" / name);
        // Has to stop the test here, because be() throws on a file too short to hold the tag.
        ASSERT_GT(b.size(), 10000u);
        uint32_t tag = be(b, 0, 4);
        EXPECT_TRUE(tag == 0x00010000u || tag == 0x74727565u /* true */ || tag == 0x4F54544Fu /* OTTO */);
    }
}

// ---- The gas station ----

const std::string kGas = "assets/images/gas/";

TEST(SoundGasContent, GasLayoutHasWhatTheScreenUses) {
    auto layout = content::loadLayout("gameplay/gas");
    ASSERT_TRUE(layout.is_object());
    ASSERT_TRUE(layout["display_objects"].is_array());

    auto nozzle = content::find(layout, "nozzle");
    ASSERT_TRUE(nozzle.is_object());
    EXPECT_EQ(nozzle["type"], "image");
    auto mask = content::find(layout, "mask");
    ASSERT_TRUE(mask.is_object());
    EXPECT_EQ(mask["type"], "image");

    // The nozzle is drawn at its own size; it hangs where the screen puts it
    // back after fuelling.
    EXPECT_FALSE(nozzle.contains("xScale"));
    auto size = content::pngSize(content::resources() / nozzle.value("filename", ""));
    ASSERT_TRUE(size);
    EXPECT_DOUBLE_EQ(nozzle.value("width", 0.0), size->first);
    EXPECT_DOUBLE_EQ(nozzle.value("height", 0.0), size->second);
    auto [nx, ny] = content::position(nozzle);
    EXPECT_NEAR(nx, 0.5 * W, 0.5);
    EXPECT_NEAR(ny, 0.75 * H, 0.5);

    // The mask lies above the nozzle.
    const auto& list = layout["display_objects"];
    // Later entries in the list are drawn over earlier ones, so comparing the two places tells
    // which picture is on top.
    int nozzleAt = -1, maskAt = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].value("name", "") == "nozzle") nozzleAt = int(i);
        if (list[i].value("name", "") == "mask") maskAt = int(i);
    }
    EXPECT_GT(maskAt, nozzleAt);

    auto home = content::withEvent(layout, "home_hit");
    ASSERT_FALSE(home.empty());
    for (const auto& h : home) {
        std::string type = h.value("type", "");
        EXPECT_TRUE(type == "one_state_button" || type == "two_state_button") << type;
    }
}

TEST(SoundGasContent, GasLayoutPicturesExist) {
    auto layout = content::loadLayout("gameplay/gas");
    ASSERT_TRUE(layout.is_object());
    for (const auto& d : layout["display_objects"]) {
        for (const char* field : {"filename", "untouchedFile", "touchedFile", "toggleOn", "toggleOff"}) {
            if (!d.contains(field)) continue;
            SCOPED_TRACE(d.value(field, ""));
            EXPECT_TRUE(content::pngSize(content::resources() / d.value(field, "")));
        }
    }
}

TEST(SoundGasContent, ScreenPicturesExist) {
    struct Case {
        std::string file;
        int w, h;  // 0: any size
    };
    std::vector<Case> cases = {{kGas + "card.png", 741, 465},
                               {kGas + "pinpad/atm_pin.png", 1000, 1000},
                               {kGas + "greenlight.png", 0, 0}};
    for (int k = 1; k <= 4; ++k) {
        cases.push_back({kGas + "card" + std::to_string(k) + ".png", 0, 0});
        cases.push_back({kGas + "recipt" + std::to_string(k) + ".png", 0, 0});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto size = content::pngSize(content::resources() / c.file);
        ASSERT_TRUE(size);
        // Decoding the whole picture also catches damaged data and formats that loadPng() does not
        // read, which the size alone would not show.
        Picture pic = loadPng(content::resources() / c.file);
        ASSERT_TRUE(pic.ok());
        if (c.w) {
            EXPECT_EQ(size->first, c.w);
            EXPECT_EQ(size->second, c.h);
        }
    }
}

// A key's face fills its hot area: points just inside each edge show the
// face, points just outside show something else (the panel, a gap, a shadow).
void expectUnder(const Picture& pic, double cx, double cy, double w, double h, bool checkTop) {
    double x0 = cx - w / 2, y0 = cy - h / 2, x1 = cx + w / 2, y1 = cy + h / 2;
    // The reference colour is taken near the bottom left corner, not the top, since a button's top
    // may be covered by something else.
    Rgba face = pic.at(x0 + 14, y1 - 14);
    // A point off the picture has alpha 0, so a badly misplaced area fails here before its edges
    // are compared.
    ASSERT_EQ(face.a, 255);
    const double in = 9, out = 8;
    struct P {
        double x, y;
        bool inside;
        const char* where;
    };
    // For key "1", centred at (190, 315) and 130 by 100, the left edge is x = 125: x = 134 must
    // show the face and x = 117 must not.
    std::vector<P> points = {{x0 + in, cy, true, "left"},          {x1 - in, cy, true, "right"},
                             {cx, y1 - in, true, "bottom"},        {x0 + 16, y1 - 16, true, "corner"},
                             {x1 - 16, y1 - 16, true, "corner"},   {x0 - out, cy, false, "left"},
                             {x1 + out, cy, false, "right"},       {cx, y1 + out, false, "bottom"}};
    if (checkTop) {
        points.push_back({cx, y0 + in, true, "top"});
        points.push_back({cx, y0 - out, false, "top"});
        points.push_back({x0 + 16, y0 + 16, true, "corner"});
        points.push_back({x1 - 16, y0 + 16, true, "corner"});
    }
    for (const auto& p : points) {
        // The two limits leave a gap on purpose-made contrast: a colour between 30 and 60 away
        // from the face passes neither as inside nor as outside.
        double d = distance(pic.at(p.x, p.y), face);
        if (p.inside) EXPECT_LT(d, 30) << p.where << " edge, inside";
        else EXPECT_GT(d, 60) << p.where << " edge, outside";
    }
}

TEST(SoundGasContent, KeypadKeysLieUnderTheirHotAreas) {
    Picture pad = loadPng(content::resources() / (kGas + "pinpad/atm_pin.png"));
    ASSERT_TRUE(pad.ok());
    ASSERT_EQ(pad.w, 1000);
    struct Key {
        const char* name;
        double dx, dy, w, h;
    };
    // Hot areas relative to the keypad's centre, as the screen lays them.
    const Key keys[] = {{"1", -310, -185, 130, 100}, {"2", -160, -185, 130, 100}, {"3", -10, -185, 130, 100},
                        {"4", -310, -60, 130, 100},  {"5", -160, -60, 130, 100},  {"6", -10, -60, 130, 100},
                        {"7", -310, 65, 130, 100},   {"8", -160, 65, 130, 100},   {"9", -10, 65, 130, 100},
                        {"0", -160, 200, 130, 100},  {"enter", 260, 200, 300, 100}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        // The picture is 1000 wide, so 500 turns offsets from the centre into pixels. Keys "1" and
        // "2" are 20 pixels apart, so both outside probes, at x = 263 and 267, land in the gap
        // between them.
        expectUnder(pad, 500 + k.dx, 500 + k.dy, k.w, k.h, true);
    }
    // The entered digits show on the keypad's screen: (0.5 W, 0.15 H) on the
    // canvas, with the keypad's centre at (0.5 W, 0.6 H).
    Rgba screenColour = pad.at(500, 500 + (0.15 - 0.6) * H);
    EXPECT_EQ(screenColour.a, 255);
    EXPECT_GT(screenColour.r + screenColour.g + screenColour.b, 3 * 190) << "a light screen for green digits";
}

TEST(SoundGasContent, GradeButtonsLieOverTheirPictures) {
    auto layout = content::loadLayout("gameplay/gas");
    auto pump = content::find(layout, "pump");
    ASSERT_TRUE(pump.is_object());
    Picture pic = loadPng(content::resources() / pump.value("filename", ""));
    ASSERT_TRUE(pic.ok());
    auto [px, py] = content::position(pump);
    // The pump is placed by its centre, so its top left corner is half its size away. Subtracting
    // it turns canvas positions into picture pixels, one pixel to a unit.
    double left = px - pic.w / 2.0, top = py - pic.h / 2.0;
    for (double gx : {0.12 * W, 0.22 * W, 0.32 * W}) {
        SCOPED_TRACE(gx);
        // The lights sit at the top of each button, so the top edge is not checked.
        expectUnder(pic, gx - left, 158 - top, 80, 150, false);
    }
}

TEST(SoundGasContent, MaskCoversTheSpoutAtTheCar) {
    auto layout = content::loadLayout("gameplay/gas");
    auto nozzle = content::find(layout, "nozzle");
    auto mask = content::find(layout, "mask");
    ASSERT_TRUE(nozzle.is_object() && mask.is_object());
    Picture noz = loadPng(content::resources() / nozzle.value("filename", ""));
    Picture msk = loadPng(content::resources() / mask.value("filename", ""));
    ASSERT_TRUE(noz.ok() && msk.ok());
    // At the car the nozzle's centre is (965, 840): some of its opaque pixels
    // must fall under opaque mask pixels (the spout going into the filler),
    // and most of the nozzle must stay in view.
    auto [mx, my] = content::position(mask);
    double nx0 = 965 - noz.w / 2.0, ny0 = 840 - noz.h / 2.0;
    double mx0 = mx - msk.w / 2.0, my0 = my - msk.h / 2.0;
    int covered = 0, shown = 0;
    for (int y = 0; y < noz.h; ++y) {
        for (int x = 0; x < noz.w; ++x) {
            // Faint pixels, such as soft edges, count neither as covered nor as shown.
            if (noz.at(x, y).a < 200) continue;
            double cx = nx0 + x, cy = ny0 + y;
            // Rows below the bottom of the canvas cannot be seen, so they must not add to the
            // visible part.
            if (cy >= H) continue;
            // Nozzle pixels beyond the mask's own picture read as transparent there and so count
            // as shown.
            if (msk.at(cx - mx0, cy - my0).a >= 200) ++covered;
            else ++shown;
        }
    }
    EXPECT_GT(covered, 20);
    // With 100 covered pixels, more than 2000 must remain visible, so the mask hides less than one
    // in 21 of those counted.
    EXPECT_GT(shown, 20 * covered);
}

}  // namespace
