#include "platform/backends/picture_scale.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// Past this share of the full picture's pixels a smaller copy is not worth
// a pass over the picture.
constexpr double kWorthScalingBelow = 0.75;

// The source pixels under one target pixel along one side, each with the
// share of the target pixel it covers (the shares add up to 1).
struct Span {
    int first = 0;
    std::vector<float> shares;
};

std::vector<Span> spans(int source, int target) {
    std::vector<Span> out(static_cast<size_t>(target));
    // In units of 1/target of a source pixel, target pixel j covers
    // [j * source, (j + 1) * source) and source pixel i [i * target, (i + 1) * target).
    for (int j = 0; j < target; ++j) {
        long long lo = (long long)j * source, hi = (long long)(j + 1) * source;
        int first = int(lo / target), last = int((hi - 1) / target);
        out[size_t(j)].first = first;
        for (int i = first; i <= last; ++i) {
            long long from = std::max((long long)i * target, lo), to = std::min((long long)(i + 1) * target, hi);
            out[size_t(j)].shares.push_back(float(to - from) / float(source));
        }
    }
    return out;
}

// Adds one source row, shrunk across, to the target row's sums (colour
// premultiplied by alpha, then alpha), weighted by the row's share.
void addRow(const uint32_t* row, const std::vector<Span>& across, float share, float* sums) {
    for (size_t j = 0; j < across.size(); ++j) {
        float r = 0, g = 0, b = 0, a = 0;
        const Span& span = across[j];
        for (size_t k = 0; k < span.shares.size(); ++k) {
            uint32_t p = row[size_t(span.first) + k];
            float alpha = float(p >> 24) * span.shares[k];
            r += float((p >> 16) & 0xff) * alpha;
            g += float((p >> 8) & 0xff) * alpha;
            b += float(p & 0xff) * alpha;
            a += alpha;
        }
        float* s = sums + 4 * j;
        s[0] += r * share;
        s[1] += g * share;
        s[2] += b * share;
        s[3] += a * share;
    }
}

uint32_t byte(float v) { return uint32_t(std::clamp(std::lround(v), 0L, 255L)); }

uint32_t pixelOf(const float* s) {
    float alpha = s[3];
    if (alpha <= 0) return 0;
    return byte(alpha) << 24 | byte(s[0] / alpha) << 16 | byte(s[1] / alpha) << 8 | byte(s[2] / alpha);
}

}  // namespace

PixelSize keptPictureSize(PixelSize full, double madeWidth, double madeHeight, double density) {
    auto side = [&](double made, int fullSide) {
        double wanted = std::ceil(made * density - 1e-6);
        if (!(wanted >= 1)) wanted = 1;  // also a size that is not a number
        return int(std::min(double(fullSide), wanted));
    };
    PixelSize kept{side(madeWidth, full.width), side(madeHeight, full.height)};
    if (double(kept.width) * kept.height > kWorthScalingBelow * double(full.width) * full.height) return full;
    return kept;
}

void downscaleArea(const uint32_t* source, int sourceWidth, int sourceHeight, int sourcePitch, uint32_t* target,
                   int targetWidth, int targetHeight, int targetPitch) {
    if (targetWidth <= 0 || targetHeight <= 0) return;
    const std::vector<Span> across = spans(sourceWidth, targetWidth), down = spans(sourceHeight, targetHeight);
    std::vector<float> sums(4 * size_t(targetWidth));
    auto sourceRow = [&](int y) {
        return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(source) + size_t(y) * size_t(sourcePitch));
    };
    for (int y = 0; y < targetHeight; ++y) {
        std::fill(sums.begin(), sums.end(), 0.0f);
        const Span& span = down[size_t(y)];
        for (size_t k = 0; k < span.shares.size(); ++k) addRow(sourceRow(span.first + int(k)), across, span.shares[k], sums.data());
        auto* out = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(target) + size_t(y) * size_t(targetPitch));
        for (int x = 0; x < targetWidth; ++x) out[x] = pixelOf(&sums[4 * size_t(x)]);
    }
}

}  // namespace platform
