// Colour science of the picture check: sRGB to L*a*b*, simulated colour vision, and the measures.
#include "Look.h"

#include <algorithm>
#include <cmath>

namespace mw::pictures {
namespace {

// Takes fractional values from 0 to 255, as blended colours are not whole bytes. 10 is 0.0392, on
// the straight part, and gives 0.00304.
double ToLinear(double c255) {
    const double c = c255 / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double LabF(double t) {
    constexpr double d = 6.0 / 29.0;
    // The straight part near zero avoids the cube root's endless slope there. LabF(0) is 4/29,
    // which makes L exactly 0 for black.
    return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

Lab LinearToLab(double r, double g, double b) {
    // Dividing by the white point makes (1, 1, 1) come out as L 100 with a and b at practically 0.
    // The y row already sums to 1 and needs no divisor.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    return {116 * LabF(y) - 16, 500 * (LabF(x) - LabF(y)), 200 * (LabF(y) - LabF(z))};
}

// Machado, Oliveira and Fernandes (2009), "A physiologically-based model for simulation of color
// vision deficiency", the matrices for severity 1.0, on linear RGB.
constexpr double kProtan[3][3] = {{0.152286, 1.052583, -0.204868},
                                  {0.114503, 0.786281, 0.099216},
                                  {-0.003882, -0.048116, 1.051998}};
constexpr double kDeutan[3][3] = {{0.367322, 0.860646, -0.227968},
                                  {0.280085, 0.672501, 0.047413},
                                  {-0.011820, 0.042940, 0.968881}};

// Works in place on linear values. The matrix rows sum to 1 within rounding, so greys pass through
// unchanged and mainly hues shift.
void Simulate(double& r, double& g, double& b, Vision vision) {
    if (vision != Vision::Normal) {
        const auto& m = vision == Vision::Protanopia ? kProtan : kDeutan;
        const double in[3] = {r, g, b};
        double out[3];
        // The clamp drops what a screen can't show: pure red under protanopia gives a blue of
        // -0.0039, which becomes 0.
        for (int i = 0; i < 3; ++i)
            out[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
        r = out[0], g = out[1], b = out[2];
    }
}

// The parameters are copies, so Simulate can overwrite them without touching the caller's colour.
Lab LinearSeen(double r, double g, double b, Vision vision) {
    Simulate(r, g, b, vision);
    return LinearToLab(r, g, b);
}

// Reverses ToLinear, with rounding so that a byte survives the round trip: 0.00304 goes back to
// 10.
std::uint8_t ToSrgb8(double linear) {
    const double c = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255));
}

// The one test of what belongs to a picture's outline; changing the limit shifts all three
// measures below.
bool Covered(const PlayPicture& p, size_t i) { return p.alpha[i] >= 0.5; }

}  // namespace

// Plain straight-line distance in Lab; black against white is 100.
double DeltaE(const Lab& x, const Lab& y) {
    return std::sqrt((x.L - y.L) * (x.L - y.L) + (x.a - y.a) * (x.a - y.a) + (x.b - y.b) * (x.b - y.b));
}

const char* VisionName(Vision v) {
    switch (v) {
        case Vision::Protanopia: return "protanopia";
        case Vision::Deuteranopia: return "deuteranopia";
        default: return "normal vision";
    }
}

Lab Seen(double r, double g, double b, Vision vision) {
    return LinearSeen(ToLinear(r), ToLinear(g), ToLinear(b), vision);
}

// Same simulation as Seen, but returned as sRGB bytes for display instead of Lab for measuring.
Rgb8 SeenRgb(double r, double g, double b, Vision vision) {
    double lr = ToLinear(r), lg = ToLinear(g), lb = ToLinear(b);
    Simulate(lr, lg, lb, vision);
    return {ToSrgb8(lr), ToSrgb8(lg), ToSrgb8(lb)};
}

// The scale comes from the width and serves both axes, so pictures are expected to be square. Rows
// beyond the width are not read, and missing rows come out transparent. The size must be above
// zero.
PlayPicture AtPlaySize(const Image& picture, int size) {
    PlayPicture out;
    out.size = size;
    out.alpha.assign(static_cast<size_t>(size * size), 0);
    out.rgb.assign(static_cast<size_t>(size * size), {0, 0, 0});
    // Area averaging over the source pixels each target pixel covers, colour weighted by alpha.
    const double scale = static_cast<double>(picture.width) / size;
    for (int ty = 0; ty < size; ++ty)
        for (int tx = 0; tx < size; ++tx) {
            double a = 0, area = 0, c[3] = {0, 0, 0};
            const double x0 = tx * scale, x1 = (tx + 1) * scale, y0 = ty * scale, y1 = (ty + 1) * scale;
            for (int sy = static_cast<int>(y0); sy < std::min<int>(picture.height, static_cast<int>(std::ceil(y1))); ++sy)
                for (int sx = static_cast<int>(x0); sx < std::min<int>(picture.width, static_cast<int>(std::ceil(x1))); ++sx) {
                    // The part of the source pixel that lies under the target pixel. Shrinking 5
                    // pixels to 2 gives a scale of 2.5: source pixel 2 counts half for target 0
                    // and half for target 1.
                    const double w = (std::min(x1, sx + 1.0) - std::max(x0, static_cast<double>(sx))) *
                                     (std::min(y1, sy + 1.0) - std::max(y0, static_cast<double>(sy)));
                    const std::uint8_t* p = &picture.rgba[static_cast<size_t>((sy * picture.width + sx) * 4)];
                    const double pa = p[3] / 255.0;
                    a += w * pa, area += w;
                    // Without the alpha weight, the hidden colour of transparent pixels would
                    // bleed into the edges. Opaque red beside an equal area of transparent black
                    // gives alpha 0.5 and still full red.
                    for (int k = 0; k < 3; ++k) c[k] += w * pa * p[k];
                }
            const size_t i = static_cast<size_t>(ty * size + tx);
            out.alpha[i] = area > 0 ? a / area : 0;
            // Where nothing is visible the colour stays black, as there is no weight to divide by.
            if (a > 0) out.rgb[i] = {c[0] / a, c[1] / a, c[2] / a};
        }
    return out;
}

PlayPicture Coarse(const PlayPicture& p, int factor) {
    PlayPicture out;
    // Whole blocks only: size 10 with factor 4 gives 2, and the last two rows and columns are
    // dropped.
    out.size = p.size / factor;
    out.alpha.assign(static_cast<size_t>(out.size * out.size), 0);
    out.rgb.assign(out.alpha.size(), {0, 0, 0});
    for (int y = 0; y < out.size; ++y)
        for (int x = 0; x < out.size; ++x) {
            double a = 0, c[3] = {0, 0, 0};
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const size_t i = static_cast<size_t>((y * factor + dy) * p.size + x * factor + dx);
                    a += p.alpha[i];
                    // Weighted by alpha as in AtPlaySize, so faint pixels add little colour to the
                    // block.
                    for (int k = 0; k < 3; ++k) c[k] += p.alpha[i] * p.rgb[i][static_cast<size_t>(k)];
                }
            const size_t o = static_cast<size_t>(y * out.size + x);
            out.alpha[o] = a / (factor * factor);
            if (a > 0) out.rgb[o] = {c[0] / a, c[1] / a, c[2] / a};
        }
    return out;
}

PlayPicture Mirrored(const PlayPicture& p) {
    PlayPicture out = p;
    for (int y = 0; y < p.size; ++y)
        for (int x = 0; x < p.size; ++x) {
            // Reads from p and not from the copy, whose left half is already overwritten by the
            // time the right half needs it. At size 4, column 0 takes column 3.
            const size_t from = static_cast<size_t>(y * p.size + p.size - 1 - x), to = static_cast<size_t>(y * p.size + x);
            out.alpha[to] = p.alpha[from];
            out.rgb[to] = p.rgb[from];
        }
    return out;
}

// Shared covered pixels over pixels covered by either. Both pictures need the same size, or equal
// indexes would mean different places. Two blank pictures give 0.
double OutlineOverlap(const PlayPicture& a, const PlayPicture& b) {
    int both = 0, either = 0;
    for (size_t i = 0; i < a.alpha.size() && i < b.alpha.size(); ++i) {
        both += Covered(a, i) && Covered(b, i);
        either += Covered(a, i) || Covered(b, i);
    }
    return either ? static_cast<double>(both) / either : 0;
}

double ColourDistance(const PlayPicture& a, const PlayPicture& b, Vision vision) {
    // Pixel by pixel over the area both cover, each picture on a white face: what differs between
    // two pictures laid one on the other, interior detail included.
    double sum = 0;
    int count = 0;
    const auto seen = [vision](const PlayPicture& p, size_t i) {
        double c[3];
        // Blending over white first lets a faint pixel count as pale: black at alpha 0.5 becomes
        // 127.5.
        for (int k = 0; k < 3; ++k) c[k] = p.alpha[i] * p.rgb[i][static_cast<size_t>(k)] + (1 - p.alpha[i]) * 255;
        return Seen(c[0], c[1], c[2], vision);
    };
    for (size_t i = 0; i < a.alpha.size() && i < b.alpha.size(); ++i) {
        if (!Covered(a, i) || !Covered(b, i)) continue;
        sum += DeltaE(seen(a, i), seen(b, i));
        ++count;
    }
    // 0 means either equal colours or no shared area, so the result says little without
    // OutlineOverlap.
    return count ? sum / count : 0;
}

// Returns the share of covered pixels whose difference from the face reaches the limit: 150 of 200
// gives 0.75. Face and picture go through the same simulated vision.
double StandsOut(const PlayPicture& p, Rgb8 face, Vision vision, double clear) {
    const Lab faceLab = Seen(face.r, face.g, face.b, vision);
    const double f[3] = {static_cast<double>(face.r), static_cast<double>(face.g), static_cast<double>(face.b)};
    int covered = 0, clearly = 0;
    for (size_t i = 0; i < p.alpha.size(); ++i) {
        if (!Covered(p, i)) continue;
        ++covered;
        double c[3];
        // Blended as the face shows it: in sRGB values, as the renderer's alpha blending does.
        for (int k = 0; k < 3; ++k) c[k] = p.alpha[i] * p.rgb[i][static_cast<size_t>(k)] + (1 - p.alpha[i]) * f[k];
        clearly += DeltaE(Seen(c[0], c[1], c[2], vision), faceLab) >= clear;
    }
    // A picture with no covered pixel scores 0, the same as one that vanishes against the face.
    return covered ? static_cast<double>(clearly) / covered : 0;
}

}  // namespace mw::pictures
