// Fitting a premultiplied BGRA glyph bitmap into a cube picture by area averaging, and PNG output.
#include "Picture.h"

#include <algorithm>
#include <cstdint>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace mw::pictures {
namespace {

struct Span {
    int source;          // source pixel index
    std::int64_t weight; // overlap length in fine units
};

// The source pixels that a destination pixel covers along one axis, with their overlap. In fine units
// a source pixel is `srcStep` long, a destination pixel `dstStep`, and the source starts at `origin`.
std::vector<std::vector<Span>> AxisSpans(int dstCount, int srcCount, std::int64_t dstStep,
                                         std::int64_t srcStep, std::int64_t origin) {
    std::vector<std::vector<Span>> spans(static_cast<std::size_t>(dstCount));
    for (int d = 0; d < dstCount; ++d) {
        const std::int64_t lo = d * dstStep;
        const std::int64_t hi = lo + dstStep;
        for (int s = 0; s < srcCount; ++s) {
            const std::int64_t slo = origin + s * srcStep;
            const std::int64_t shi = slo + srcStep;
            const std::int64_t overlap = std::min(hi, shi) - std::max(lo, slo);
            if (overlap > 0) spans[static_cast<std::size_t>(d)].push_back({s, overlap});
        }
    }
    return spans;
}

}  // namespace

Image FitPicture(const GlyphBitmap& glyph, int margin) {
    const auto alphaAt = [&](int x, int y) { return glyph.bgra[y * glyph.pitch + x * 4 + 3]; };

    // Bounding box of everything that is not fully transparent.
    int x0 = glyph.width, y0 = glyph.height, x1 = 0, y1 = 0;
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            if (alphaAt(x, y) == 0) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x + 1);
            y1 = std::max(y1, y + 1);
        }
    }
    Image out{kPictureSize, kPictureSize,
              std::vector<std::uint8_t>(static_cast<std::size_t>(kPictureSize * kPictureSize * 4), 0)};
    if (x1 <= x0 || y1 <= y0) return out;

    const int w = x1 - x0;
    const int h = y1 - y0;
    const std::int64_t inner = kPictureSize - 2 * margin;
    const std::int64_t longest = std::max(w, h);
    // Fine units: a source pixel is 2*inner long and a destination pixel 2*longest, so the longer
    // side of the trimmed glyph spans exactly `inner` destination pixels and the centring offset is
    // a whole number of fine units.
    const std::int64_t srcStep = 2 * inner;
    const std::int64_t dstStep = 2 * longest;
    const auto xs = AxisSpans(kPictureSize, w, dstStep, srcStep, kPictureSize * longest - w * inner);
    const auto ys = AxisSpans(kPictureSize, h, dstStep, srcStep, kPictureSize * longest - h * inner);
    const std::int64_t area = dstStep * dstStep;

    for (int dy = 0; dy < kPictureSize; ++dy) {
        for (int dx = 0; dx < kPictureSize; ++dx) {
            // Sums stay premultiplied so that transparent pixels add no colour at the edges.
            std::int64_t sum[4] = {0, 0, 0, 0};  // B, G, R, A
            for (const Span& sy : ys[static_cast<std::size_t>(dy)]) {
                const std::uint8_t* row = glyph.bgra + (y0 + sy.source) * glyph.pitch;
                for (const Span& sx : xs[static_cast<std::size_t>(dx)]) {
                    const std::uint8_t* p = row + (x0 + sx.source) * 4;
                    const std::int64_t weight = sy.weight * sx.weight;
                    for (int c = 0; c < 4; ++c) sum[c] += weight * p[c];
                }
            }
            const std::int64_t alpha = (sum[3] + area / 2) / area;
            if (alpha == 0) continue;
            std::uint8_t* q = out.rgba.data() + (dy * kPictureSize + dx) * 4;
            // Back to straight colour: divide the premultiplied sums by the alpha sum.
            for (int c = 0; c < 3; ++c) {
                const std::int64_t straight = (sum[c] * 255 + sum[3] / 2) / sum[3];
                q[2 - c] = static_cast<std::uint8_t>(std::min<std::int64_t>(straight, 255));
            }
            q[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return out;
}

double Coverage(const Image& picture) {
    std::int64_t sum = 0;
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) sum += picture.rgba[i];
    return static_cast<double>(sum) / (255.0 * picture.width * picture.height);
}

Image Outlined(const Image& picture, int radius, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Image out = picture;
    const int w = picture.width, h = picture.height;
    const auto alphaAt = [&](int x, int y) { return picture.rgba[static_cast<std::size_t>((y * w + x) * 4 + 3)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The ring's coverage: the most the picture covers within the radius.
            int ring = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    if (dx * dx + dy * dy > radius * radius) continue;
                    const int sx = x + dx, sy = y + dy;
                    if (sx >= 0 && sy >= 0 && sx < w && sy < h) ring = std::max<int>(ring, alphaAt(sx, sy));
                }
            std::uint8_t* p = &out.rgba[static_cast<std::size_t>((y * w + x) * 4)];
            const int a = p[3];
            // The picture over the ring: alpha a + ring (255 - a), colours weighted the same way.
            const int under = ring * (255 - a);  // in 255ths of 255
            const int total = a * 255 + under;
            if (total == 0) continue;
            const std::uint8_t ringColour[3] = {r, g, b};
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * a * 255 + ringColour[c] * under + total / 2) / total);
            p[3] = static_cast<std::uint8_t>((total + 127) / 255);
        }
    return out;
}

bool WritePng(const std::string& path, const Image& image) {
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                          image.width * 4) != 0;
}

}  // namespace mw::pictures
