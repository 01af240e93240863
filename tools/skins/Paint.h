// The small painting kit the skin recipes share: a float RGBA canvas, deterministic noise, and the
// regions of a cube face as the shared cube mesh lays them out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mw::skins {

// Side of a face texture in pixels. The texture spans the whole face of the cube, bevels included:
// (0, 0) and (1, 1) are two corners of the cube's outline.
inline constexpr int kFaceSize = 128;
// Of the face's width: the rounded bevel at each side, and where the item picture begins (the
// picture covers the middle; under it the skin shows through the picture's clear pixels).
inline constexpr double kBevel = 0.09 / 0.94;
inline constexpr double kPictureInset = 0.14 / 0.94;
// Under the picture the player's colour is lifted this far toward white (the cube shader does the
// same): the picture lies on a pale label of the colour and reads on every colour.
inline constexpr double kLabelLift = 0.65;

struct Rgba {
    double r = 1, g = 1, b = 1, a = 0.5;  // colour 0..1, a = gloss 0..1
};

struct Canvas {
    int size = kFaceSize;
    std::vector<Rgba> px = std::vector<Rgba>(static_cast<std::size_t>(kFaceSize) * kFaceSize);
    Rgba& at(int x, int y) { return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)]; }
    const Rgba& at(int x, int y) const {
        return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
    }
};

// Integer hash of a lattice point and a seed, 0..1.
double Hash(int x, int y, std::uint32_t seed);
// Smooth value noise at (x, y) in lattice units, 0..1.
double ValueNoise(double x, double y, std::uint32_t seed);
// Sum of `octaves` octaves of value noise, 0..1.
double Fbm(double x, double y, int octaves, std::uint32_t seed);
// Distance to the nearest and second nearest feature point of a jittered grid (cells of 1 unit).
std::array<double, 2> Cells(double x, double y, std::uint32_t seed);

// How far (u, v) in 0..1 lies inside the face's outline, in face widths: 0 on the outline.
double EdgeDistance(double u, double v);
double Smoothstep(double e0, double e1, double x);
double Mix(double a, double b, double t);
Rgba Mix(const Rgba& a, const Rgba& b, double t);

}  // namespace mw::skins
