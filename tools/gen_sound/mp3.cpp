/*
 * Encodes a mono float buffer as a constant bitrate MP3 and writes it to disk. The whole stream is
 * gathered in memory first, because its opening frame is filled in only after encoding ends. When
 * an encoding step or the write fails, the path and reason are printed and the program exits with
 * status 1, so the caller gets no error to handle.
 */
#include "mp3.h"

#include <lame/lame.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace snd {

namespace {

[[noreturn]] void fail(const std::filesystem::path& path, const char* what) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), what);
    std::exit(1);
}

}  // namespace

void writeMp3(const std::filesystem::path& path, const Buffer& samples, int kbps) {
    lame_t lame = lame_init();
    if (!lame) fail(path, "cannot start the mp3 encoder");
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 2);
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) fail(path, "bad encoder settings");

    std::vector<unsigned char> out;
    // This is LAME's worst case for one call, 1.25 bytes per sample plus 7200. It must grow if
    // step does.
    std::vector<unsigned char> chunk(size_t(1.25 * 4096 + 7200));
    const size_t step = 4096;
    for (size_t at = 0; at < samples.size(); at += step) {
        int n = int(std::min(step, samples.size() - at));
        int got = lame_encode_buffer_ieee_float(lame, samples.data() + at, samples.data() + at, n,
                                                chunk.data(), int(chunk.size()));
        if (got < 0) fail(path, "encoding failed");
        out.insert(out.end(), chunk.begin(), chunk.begin() + got);
    }
    // The encoder still holds back some samples here; without the flush the end of the sound would
    // be lost.
    int got = lame_encode_flush(lame, chunk.data(), int(chunk.size()));
    if (got < 0) fail(path, "encoding failed");
    out.insert(out.end(), chunk.begin(), chunk.begin() + got);

    // The encoder reserved the first frame for the tag; fill it in now that
    // the stream's length is known.
    unsigned char tag[4096];
    size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    lame_close(lame);
    // The tag is copied over the front of the stream, so a larger one would write past the end of
    // out.
    if (tagSize == 0 || tagSize > out.size()) fail(path, "no room for the Info tag");
    std::copy(tag, tag + tagSize, out.begin());

    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    if (!file) fail(path, "cannot write");
}

}  // namespace snd
