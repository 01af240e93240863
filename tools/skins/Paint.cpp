/*
 * Computes repeatable noise and the blends that shape it, with no stored state: the same point and
 * seed give the same value. Hash supplies the random values at lattice points. ValueNoise blends
 * four of them, Fbm stacks ValueNoise at rising frequencies, and Cells uses Hash to scatter
 * feature points.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace mw::skins {

double Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<double>(h & 0xFFFFFFu) / static_cast<double>(0xFFFFFFu);
}

double Smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double Mix(double a, double b, double t) { return a + (b - a) * t; }

Rgba Mix(const Rgba& a, const Rgba& b, double t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

double ValueNoise(double x, double y, std::uint32_t seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const double fx = x - ix, fy = y - iy;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const double c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return Mix(Mix(a, b, sx), Mix(c, d, sx), sy);
}

double Fbm(double x, double y, int octaves, std::uint32_t seed) {
    double sum = 0, amplitude = 0.5, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * ValueNoise(x, y, seed + static_cast<std::uint32_t>(o) * 101u);
        total += amplitude;
        x *= 2.0;
        y *= 2.0;
        amplitude *= 0.5;
    }
    // Dividing by the summed weights, 0.875 for three octaves, keeps the result in 0..1. At least
    // one octave is needed, or this is 0/0.
    return sum / total;
}

std::array<double, 2> Cells(double x, double y, std::uint32_t seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    double d1 = 9, d2 = 9;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = ix + dx, cy = iy + dy;
            const double px = cx + 0.15 + 0.7 * Hash(cx, cy, seed), py = cy + 0.15 + 0.7 * Hash(cx, cy, seed + 7u);
            const double d = std::hypot(px - x, py - y);
            if (d < d1) {
                // The old nearest becomes the second nearest, so d1 <= d2 holds throughout.
                d2 = d1;
                d1 = d;
            } else if (d < d2) {
                d2 = d;
            }
        }
    return {d1, d2};
}

double EdgeDistance(double u, double v) { return std::min(std::min(u, 1 - u), std::min(v, 1 - v)); }

}  // namespace mw::skins
