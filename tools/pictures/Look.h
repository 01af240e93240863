// How a cube picture looks to a player: scaled to its size in play, laid on a face colour, and seen
// with normal colour vision or with simulated protanopia or deuteranopia. The measures the content
// check and make-pictures share: outline overlap and colour distance between two pictures, and how
// much of a picture stands out from the face.
#pragma once

#include "Picture.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mw::pictures {

// A picture's side in pixels on a 540 × 960 screen, where a cube face is about 54 pixels wide and
// the picture covers about two thirds of it.
inline constexpr int kPlaySize = 36;

// CIE L*a*b* (D65 white).
struct Lab {
    double L = 0, a = 0, b = 0;
};
// CIE76 colour difference: Euclidean distance in L*a*b*.
double DeltaE(const Lab& x, const Lab& y);

enum class Vision { Normal = 0, Protanopia = 1, Deuteranopia = 2 };
inline constexpr std::array<Vision, 3> kVisions = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia};
const char* VisionName(Vision v);

struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
};
// An sRGB colour as seen with `vision` (Machado, Oliveira and Fernandes 2009, full severity, applied
// to linear RGB), in L*a*b*.
Lab Seen(double r, double g, double b, Vision vision);
// The same simulation back in 8-bit sRGB, for showing it.
Rgb8 SeenRgb(double r, double g, double b, Vision vision);

// A picture at play size: coverage per pixel and its straight colour, area-averaged from 128 × 128.
struct PlayPicture {
    int size = 0;
    std::vector<double> alpha;            // 0..1
    std::vector<std::array<double, 3>> rgb;  // sRGB 0..255 where alpha > 0
};
PlayPicture AtPlaySize(const Image& picture, int size = kPlaySize);

// The picture as a glance takes it in: `factor` × `factor` pixels averaged into one (coverage, and
// colour weighted by coverage).
PlayPicture Coarse(const PlayPicture& p, int factor);

// The picture mirrored left to right.
PlayPicture Mirrored(const PlayPicture& p);

// Outline overlap: pixels covered (alpha >= 0.5) by both over pixels covered by either.
double OutlineOverlap(const PlayPicture& a, const PlayPicture& b);
// The colour distance of the two pictures' mean colours (coverage-weighted, in linear RGB) as seen
// with `vision`.
double ColourDistance(const PlayPicture& a, const PlayPicture& b, Vision vision);

// The share of a picture's covered pixels whose colour, laid on `face` (alpha blended), lies at
// least `clear` ΔE from the face as seen with `vision`.
double StandsOut(const PlayPicture& p, Rgb8 face, Vision vision, double clear);

}  // namespace mw::pictures
