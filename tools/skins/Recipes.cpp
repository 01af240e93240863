#include "Recipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mw::skins {

namespace {

constexpr double kPi = std::numbers::pi;

// 0 on the bevel and the frame, 1 well inside the picture's square: patterns calm down under the
// picture so that it reads on every skin.
double Inside(double u, double v) { return Smoothstep(kPictureInset - 0.04, kPictureInset + 0.01, EdgeDistance(u, v)); }
// 1 on the rounded bevel, 0 on the flat face.
double OnBevel(double u, double v) { return 1.0 - Smoothstep(kBevel - 0.015, kBevel + 0.005, EdgeDistance(u, v)); }

Rgba Grey(double value, double gloss) { return {value, value, value, gloss}; }
// A light value with its pattern `p` (0..1) at full `depth` on the frame and a third of it inside.
double Calm(double u, double v, double p, double depth) {
    return 1.0 - depth * p * Mix(1.0, 0.3, Inside(u, v));
}

Rgba Classic(double u, double v) {
    // A smooth toy block: a slightly darker bevel.
    return Grey(1.0 - 0.14 * OnBevel(u, v), 0.45);
}

Rgba Wood(double u, double v) {
    // Rings around a far centre, wobbling with noise, and fine grain along them.
    const double x = u * 3.0 + 0.8 * Fbm(u * 4, v * 4, 3, 11u), y = v * 3.0;
    const double ring = 0.5 + 0.5 * std::sin(std::hypot(x + 2.0, y * 0.35 + 4.0) * 9.0);
    const double grain = Fbm(u * 40, v * 3, 2, 12u);
    const double p = std::clamp(0.65 * ring + 0.35 * grain, 0.0, 1.0);
    return Grey(Calm(u, v, p, 0.34 * Mix(1.0, 0.5, Inside(u, v))) - 0.10 * OnBevel(u, v), 0.25);
}

Rgba Marble(double u, double v) {
    // Thin dark veins where a turbulent sine crosses zero.
    const double t = std::sin((u * 2.0 + v * 3.0 + 3.0 * Fbm(u * 3, v * 3, 5, 21u)) * kPi);
    const double vein = std::pow(1.0 - std::abs(t), 8.0);
    return Grey(Calm(u, v, vein, 0.45) - 0.06 * OnBevel(u, v), 0.75);
}

Rgba Candy(double u, double v) {
    // Diagonal stripes, soft-edged, white on the tint; the bevel is plain.
    const double s = 0.5 + 0.5 * std::sin((u + v) * 2.0 * kPi * 5.0);
    const double stripe = Smoothstep(0.35, 0.65, s);
    const double value = Calm(u, v, stripe, 0.38);
    return Grey(Mix(value, 0.92, OnBevel(u, v)), 0.65);
}

Rgba Metal(double u, double v) {
    // Brushed: long horizontal streaks, a bright polished bevel.
    const double streak = Fbm(u * 2.0, v * 60.0, 3, 31u);
    const double value = Mix(0.84 + 0.16 * streak, 0.95 + 0.05 * streak, Inside(u, v));
    return Grey(Mix(value, 1.0, OnBevel(u, v)), 0.95);
}

Rgba Glass(double u, double v) {
    // Frosted: very light with a fine grain, a clear bright rim and a glint across a corner.
    const double grain = Hash(static_cast<int>(u * 128), static_cast<int>(v * 128), 41u);
    const double glint = Smoothstep(0.05, 0.0, std::abs(u - v - 0.55)) * (1.0 - Inside(u, v));
    const double value = 0.95 + 0.05 * grain + 0.05 * glint;
    return Grey(Mix(std::min(value, 1.0), 1.0, OnBevel(u, v)), 0.9);
}

Rgba Stone(double u, double v) {
    // Pebbles: cells with dark cracks between them, speckled, matt.
    const auto c = Cells(u * 5.0, v * 5.0, 51u);
    const double crack = 1.0 - Smoothstep(0.02, 0.09, c[1] - c[0]);
    const double speck = Fbm(u * 24, v * 24, 2, 52u);
    const double p = std::clamp(0.7 * crack + 0.3 * speck, 0.0, 1.0);
    return Grey(Calm(u, v, p, 0.42) - 0.10 * OnBevel(u, v), 0.1);
}

Rgba Jelly(double u, double v) {
    // Bright in the middle, deeper toward the rim, with a few bubbles; very glossy.
    const double d = std::hypot(u - 0.5, v - 0.5) / 0.7071;
    double value = 1.0 - 0.30 * Smoothstep(0.45, 1.0, d);
    for (int i = 0; i < 6; ++i) {
        const double bx = 0.12 + 0.76 * Hash(i, 0, 61u), by = 0.12 + 0.76 * Hash(i, 1, 61u);
        const double r = 0.025 + 0.02 * Hash(i, 2, 61u);
        const double ring = Smoothstep(r * 0.6, r, std::hypot(u - bx, v - by)) * Smoothstep(r * 1.4, r, std::hypot(u - bx, v - by));
        value += 0.12 * ring * (1.0 - Inside(u, v));
    }
    return Grey(std::min(value, 1.0), 1.0);
}

Rgba Paper(double u, double v) {
    // Fibres, a fold across the face, a darker torn-looking edge.
    const double fibre = Fbm(u * 30, v * 30, 3, 71u);
    const double fold = Smoothstep(0.03, 0.0, std::abs(u + v * 0.4 - 0.72)) * 0.5;
    const double value = Calm(u, v, std::clamp(0.6 * fibre + fold, 0.0, 1.0), 0.22);
    return Grey(value - 0.18 * OnBevel(u, v) * (0.6 + 0.4 * fibre), 0.05);
}

Rgba Neon(double u, double v) {
    // A dim body with a glowing tube along the bevel and a thin glowing line around the picture.
    const double e = EdgeDistance(u, v);
    const double tube = std::exp(-std::pow((e - kBevel * 0.5) / 0.03, 2.0));
    const double line = std::exp(-std::pow((e - (kPictureInset - 0.015)) / 0.008, 2.0));
    const double value = Mix(0.55, 0.97, Inside(u, v)) + 0.45 * std::max(tube, line);
    return Grey(std::min(value, 1.0), 0.7);
}

Rgba Gold(double u, double v) {
    // Polished metal: broad bright and dark bands across the face, a bright beaded bevel.
    const double band = 0.5 + 0.5 * std::sin((u * 0.8 - v) * 2.0 * kPi * 1.2 + 1.0);
    const double value = Mix(0.76 + 0.24 * band, 0.95 + 0.05 * band, Inside(u, v));
    const double bead = 0.5 + 0.5 * std::sin((u + v) * 2.0 * kPi * 14.0);
    return Grey(Mix(value, 0.85 + 0.15 * bead, OnBevel(u, v)), 1.0);
}

Rgba Pastel(double u, double v) {
    // Soft polka dots on a chalky body.
    const double gx = u * 7.0, gy = v * 7.0 + (static_cast<int>(std::floor(u * 7.0)) % 2) * 0.5;
    const double d = std::hypot(gx - std::floor(gx) - 0.5, gy - std::floor(gy) - 0.5);
    const double dot = Smoothstep(0.25, 0.18, d);
    return Grey(Calm(u, v, dot, 0.28) - 0.08 * OnBevel(u, v), 0.2);
}

Rgba Starry(double u, double v) {
    // Puzzle reward: a night sky, deep blue to violet, with stars, and a pale moonlit middle where
    // the picture sits.
    const double y = v + 0.15 * Fbm(u * 3, v * 3, 3, 81u);
    Rgba sky{Mix(0.16, 0.42, y), Mix(0.20, 0.22, y), Mix(0.55, 0.62, y), 0.8};
    const double star = Hash(static_cast<int>(u * 64), static_cast<int>(v * 64), 82u) > 0.93 ? 1.0 : 0.0;
    sky = Mix(sky, Rgba{1.0, 0.95, 0.7, 1.0}, star * 0.9);
    const Rgba moon{0.97, 0.96, 0.90, 0.6};
    return Mix(sky, moon, Inside(u, v) * 0.92);
}

Rgba Rainbow(double u, double v) {
    // Puzzle reward: a rainbow frame running round the face, a white middle, a golden bevel.
    const double angle = std::atan2(v - 0.5, u - 0.5) / (2.0 * kPi) + 0.5;
    const double h = angle * 6.0;
    const int sector = static_cast<int>(std::floor(h)) % 6;
    const double f = h - std::floor(h);
    double r = 1, g = 1, b = 1;
    switch (sector) {
        case 0: r = 1, g = f, b = 0; break;
        case 1: r = 1 - f, g = 1, b = 0; break;
        case 2: r = 0, g = 1, b = f; break;
        case 3: r = 0, g = 1 - f, b = 1; break;
        case 4: r = f, g = 0, b = 1; break;
        default: r = 1, g = 0, b = 1 - f; break;
    }
    Rgba ring{0.35 + 0.6 * r, 0.35 + 0.6 * g, 0.35 + 0.6 * b, 0.7};
    ring = Mix(ring, Rgba{1.0, 0.84, 0.35, 1.0}, OnBevel(u, v));
    return Mix(ring, Rgba{1.0, 1.0, 1.0, 0.6}, Inside(u, v));
}

}  // namespace

const std::array<SkinRecipe, kSkinCount>& Recipes() {
    static const std::array<SkinRecipe, kSkinCount> recipes{{
        {"classic", {{250, 246, 236}, {255, 214, 222}, {206, 230, 255}, {214, 244, 206}, {255, 238, 178}}, Classic},
        {"wood", {{240, 214, 170}, {230, 198, 156}, {248, 232, 200}, {238, 210, 194}}, Wood},
        {"marble", {{250, 250, 250}, {236, 226, 238}, {222, 236, 234}, {244, 230, 214}}, Marble},
        {"candy", {{255, 190, 200}, {190, 226, 255}, {200, 244, 190}, {255, 226, 150}}, Candy},
        {"metal", {{226, 230, 236}, {236, 214, 196}, {206, 222, 240}, {222, 236, 214}}, Metal},
        {"glass", {{226, 244, 255}, {236, 226, 255}, {222, 255, 238}, {255, 236, 240}}, Glass},
        {"stone", {{232, 228, 220}, {222, 226, 232}, {238, 222, 206}, {216, 230, 214}}, Stone},
        {"jelly", {{255, 176, 196}, {176, 236, 200}, {186, 210, 255}, {255, 214, 150}}, Jelly},
        {"paper", {{252, 248, 236}, {236, 242, 255}, {255, 236, 236}, {240, 252, 232}}, Paper},
        {"neon", {{255, 196, 170}, {140, 240, 255}, {180, 255, 150}, {255, 226, 120}}, Neon},
        {"gold", {{255, 220, 130}, {246, 206, 170}, {236, 236, 226}, {255, 200, 160}}, Gold},
        {"pastel", {{248, 214, 236}, {214, 226, 252}, {214, 244, 230}, {252, 240, 206}}, Pastel},
        {"starry", {}, Starry},
        {"rainbow", {}, Rainbow},
    }};
    return recipes;
}

Canvas PaintFace(const SkinRecipe& recipe) {
    Canvas c;
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x) {
            const double u = (x + 0.5) / c.size, v = (y + 0.5) / c.size;
            Rgba p = recipe.paint(u, v);
            p.r = std::clamp(p.r, 0.0, 1.0), p.g = std::clamp(p.g, 0.0, 1.0), p.b = std::clamp(p.b, 0.0, 1.0);
            p.a = std::clamp(p.a, 0.0, 1.0);
            c.at(x, y) = p;
        }
    return c;
}

}  // namespace mw::skins
