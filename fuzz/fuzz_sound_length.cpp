// The sound-length reader on any bytes: never crashes, never reads out of
// bounds, and whatever it accepts has a plausible rate.
#include "platform/backends/sound_length.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (auto length : {platform::soundLength(bytes), platform::wavLength(bytes), platform::mp3Length(bytes)}) {
        if (!length) continue;
        if (length->sampleRate < 1000 || length->sampleRate > 384000 || length->samples < 0) std::abort();
    }
    return 0;
}
