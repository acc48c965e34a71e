// Pictures are drawn at about half the size they are stored at. Each one is
// scaled once, when it is decoded, to the size its images are made at on the
// output's pixels, so that the renderer neither holds nor scales the extra
// pixels every frame. Knows nothing of SDL.
#pragma once

#include <cstdint>

namespace platform {

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
    // Whether a picture of this size shows other at least as sharp.
    bool covers(const PixelSize& other) const { return width >= other.width && height >= other.height; }
};

// The size a picture of full pixels is kept at when its largest image is
// made at madeWidth by madeHeight canvas units and the output has density
// pixels per canvas unit: the made size on the output, rounded up, each side
// at most the full one. The full picture is kept when scaling would save
// little (more than three quarters of its pixels would stay).
PixelSize keptPictureSize(PixelSize full, double madeWidth, double madeHeight, double density);

// Shrinks 32-bit pixels (alpha in the top byte, as ARGB8888 or ABGR8888:
// the three colour bytes are treated alike) by averaging the source area
// under each target pixel, weighted by alpha so that the colour of clear
// pixels does not bleed into the edges. Pitches in bytes; the target must
// not be larger than the source on either side.
void downscaleArea(const uint32_t* source, int sourceWidth, int sourceHeight, int sourcePitch, uint32_t* target,
                   int targetWidth, int targetHeight, int targetPitch);

}  // namespace platform
