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
// A colour from its 0-255 channels, with a gloss.
Rgba Hex(int rgb, double gloss) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, gloss};
}
Rgba Scaled(Rgba c, double k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Under the picture the material is lifted most of the way toward `pale`, a light tint of it: a
// pale label of the same material, which every picture reads on.
Rgba Label(Rgba c, double u, double v, int pale, double lift = 0.85) {
    Rgba label = Hex(pale, c.a);
    return Mix(c, label, lift * Inside(u, v));
}

Rgba Classic(double u, double v) {
    // A smooth toy block of white plastic: a slightly darker bevel.
    return Grey(1.0 - 0.14 * OnBevel(u, v), 0.45);
}

Rgba Wood(double u, double v) {
    // Rings around a far centre, wobbling with noise, fine grain along them, in oak browns; the
    // middle is a lighter, planed board so that the picture reads.
    const double x = u * 3.0 + 0.8 * Fbm(u * 4, v * 4, 3, 11u), y = v * 3.0;
    const double ring = 0.5 + 0.5 * std::sin(std::hypot(x + 2.0, y * 0.35 + 4.0) * 9.0);
    const double grain = Fbm(u * 40, v * 3, 2, 12u);
    const double p = std::clamp(0.6 * ring + 0.4 * grain, 0.0, 1.0);
    const Rgba light = Hex(0xF0B060, 0.3), dark = Hex(0x9A4E1C, 0.3);
    Rgba c = Mix(light, dark, p * Mix(1.0, 0.45, Inside(u, v)));
    return Label(Mix(c, Hex(0x6A3C1C, 0.3), 0.45 * OnBevel(u, v)), u, v, 0xFFF0DC);
}

Rgba Marble(double u, double v) {
    // White stone with grey-green veins where a turbulent sine crosses zero, and a faint cloud.
    const double t = std::sin((u * 2.0 + v * 3.0 + 3.0 * Fbm(u * 3, v * 3, 5, 21u)) * kPi);
    const double vein = std::pow(1.0 - std::abs(t), 6.0);
    const double cloud = Fbm(u * 5, v * 5, 3, 22u);
    Rgba c = Mix(Hex(0xF4F2EE, 0.8), Hex(0xD8DCD8, 0.8), cloud * 0.6);
    c = Mix(c, Hex(0x5A625E, 0.8), vein * Mix(0.95, 0.5, Inside(u, v)));
    return Label(Mix(c, Hex(0xC8CCC8, 0.9), 0.4 * OnBevel(u, v)), u, v, 0xFFFFFF);
}

Rgba Candy(double u, double v) {
    // Diagonal stripes of strawberry red on white, soft-edged, glossy; the bevel is white.
    const double s = 0.5 + 0.5 * std::sin((u + v) * 2.0 * kPi * 4.0);
    const double stripe = Smoothstep(0.30, 0.46, s) * Mix(1.0, 0.55, Inside(u, v));
    const Rgba c = Mix(Hex(0xFFF4F6, 0.8), Hex(0xE8385A, 0.8), stripe);
    return Label(Mix(c, Hex(0xFFD8E2, 0.9), 0.5 * OnBevel(u, v)), u, v, 0xFFF0F4, 0.9);
}

Rgba Metal(double u, double v) {
    // Brushed steel: long horizontal streaks in cool greys, a bright polished bevel; reflects.
    const double streak = Fbm(u * 2.0, v * 70.0, 3, 31u);
    const double value = Mix(0.24 + 0.22 * streak, 0.50 + 0.14 * streak, Inside(u, v));
    const Rgba c{value * 0.86, value * 0.97, value * 1.16, 0.92};
    return Label(Mix(c, Rgba{0.62, 0.70, 0.82, 1.0}, OnBevel(u, v)), u, v, 0xE8EEF8);
}

Rgba Glass(double u, double v) {
    // Frosted glass with a sea-green cast: a fine grain, a clear bright rim and a glint across a
    // corner.
    const double grain = Hash(static_cast<int>(u * 128), static_cast<int>(v * 128), 41u);
    const double glint = Smoothstep(0.05, 0.0, std::abs(u - v - 0.55)) * (1.0 - Inside(u, v));
    const double depth = Smoothstep(0.3, 0.0, EdgeDistance(u, v));
    Rgba c = Mix(Hex(0x5CCCD4, 0.95), Hex(0x108CA4, 0.95), 0.5 * depth + 0.12 * grain);
    c = Mix(c, Hex(0xFFFFFF, 1.0), 0.8 * glint);
    return Label(Mix(c, Hex(0xF2FEFF, 1.0), 0.8 * OnBevel(u, v)), u, v, 0xD4F4F4);
}

Rgba Stone(double u, double v) {
    // Rose granite pebbles: cells with dark cracks between them, black and white speckle, matt.
    const auto cl = Cells(u * 5.0, v * 5.0, 51u);
    const double crack = 1.0 - Smoothstep(0.02, 0.09, cl[1] - cl[0]);
    const double speck = Hash(static_cast<int>(u * 96), static_cast<int>(v * 96), 52u);
    const double tone = Hash(static_cast<int>(std::floor(u * 5.0 + 0.5)), static_cast<int>(std::floor(v * 5.0 + 0.5)), 53u);
    Rgba c = Mix(Hex(0xA06A68, 0.1), Hex(0xBC8A84, 0.1), tone);
    c = Mix(c, Hex(0x4A3A36, 0.1), crack * Mix(1.0, 0.5, Inside(u, v)));
    c = Mix(c, speck > 0.5 ? Hex(0xE2DED6, 0.1) : Hex(0x5A5650, 0.1), 0.35 * std::abs(speck - 0.5) * 2.0);
    return Label(Scaled(c, 1.0 - 0.18 * OnBevel(u, v)), u, v, 0xF8F0EC, 0.95);
}

Rgba Jelly(double u, double v) {
    // Lime jelly: bright in the middle, deeper toward the rim, a few bubbles; very glossy.
    const double d = std::hypot(u - 0.5, v - 0.5) / 0.7071;
    Rgba c = Mix(Hex(0xC8F27A, 1.0), Hex(0x5AB832, 1.0), Smoothstep(0.35, 1.0, d));
    for (int i = 0; i < 6; ++i) {
        const double bx = 0.12 + 0.76 * Hash(i, 0, 61u), by = 0.12 + 0.76 * Hash(i, 1, 61u);
        const double r = 0.025 + 0.02 * Hash(i, 2, 61u);
        const double ring = Smoothstep(r * 0.6, r, std::hypot(u - bx, v - by)) * Smoothstep(r * 1.4, r, std::hypot(u - bx, v - by));
        c = Mix(c, Hex(0xF4FFD8, 1.0), 0.7 * ring * (1.0 - Inside(u, v)));
    }
    return Label(c, u, v, 0xF0FFD8);
}

Rgba Paper(double u, double v) {
    // Kraft paper: fibres, a fold across the face, a darker torn-looking edge.
    const double fibre = Fbm(u * 30, v * 30, 3, 71u);
    const double strand = Smoothstep(0.6, 0.9, Fbm(u * 60, v * 8, 2, 72u));
    const double fold = Smoothstep(0.03, 0.0, std::abs(u + v * 0.4 - 0.72)) * 0.5;
    Rgba c = Mix(Hex(0xEED8B4, 0.05), Hex(0xD4B48A, 0.05), std::clamp(0.7 * fibre + fold, 0.0, 1.0));
    c = Mix(c, Hex(0xF2E2C4, 0.05), 0.5 * strand);
    return Label(Mix(c, Hex(0x9C7448, 0.05), 0.5 * OnBevel(u, v) * (0.6 + 0.4 * fibre)), u, v, 0xFFF4E0);
}

Rgba Neon(double u, double v) {
    // A dark violet body, a glowing magenta tube along the bevel and a thin cyan line around the
    // picture, which lies on a dim panel.
    const double e = EdgeDistance(u, v);
    const double tube = std::exp(-std::pow((e - kBevel * 0.5) / 0.025, 2.0));
    const double halo = std::exp(-std::pow((e - kBevel * 0.5) / 0.07, 2.0));
    const double line = std::exp(-std::pow((e - (kPictureInset - 0.015)) / 0.008, 2.0));
    Rgba c = Mix(Hex(0x1C1230, 0.7), Hex(0xF4F0FF, 0.7), Inside(u, v));
    c = Mix(c, Hex(0xFF3CC8, 0.7), std::min(1.0, 0.5 * halo + tube));
    c = Mix(c, Hex(0xFFD2F4, 0.7), 0.6 * tube);
    return Label(Mix(c, Hex(0x4CF0FF, 0.7), line), u, v, 0xF0E6FF);
}

Rgba Gold(double u, double v) {
    // Polished gold: broad bright and dark bands across the face, a bright beaded bevel; reflects.
    const double band = 0.5 + 0.5 * std::sin((u * 0.8 - v) * 2.0 * kPi * 1.2 + 1.0);
    const Rgba deep = Hex(0xB87C08, 1.0), bright = Hex(0xFFD040, 1.0);
    Rgba c = Mix(deep, bright, Mix(band, 0.55 + 0.45 * band, Inside(u, v)));
    const double bead = 0.5 + 0.5 * std::sin((u + v) * 2.0 * kPi * 14.0);
    return Label(Mix(c, Mix(Hex(0xC89028, 1.0), Hex(0xFFF0A8, 1.0), bead), OnBevel(u, v)), u, v, 0xFFF2C8);
}

Rgba Pastel(double u, double v) {
    // Soft white polka dots on a chalky lavender body.
    const double gx = u * 7.0, gy = v * 7.0 + (static_cast<int>(std::floor(u * 7.0)) % 2) * 0.5;
    const double d = std::hypot(gx - std::floor(gx) - 0.5, gy - std::floor(gy) - 0.5);
    const double dot = Smoothstep(0.25, 0.18, d) * Mix(1.0, 0.6, Inside(u, v));
    const Rgba c = Mix(Hex(0xB89AEC, 0.2), Hex(0xFFFAFF, 0.2), dot);
    return Label(Scaled(c, 1.0 - 0.08 * OnBevel(u, v)), u, v, 0xF4ECFF);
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
        {"classic", {{255, 210, 90}, {255, 154, 168}, {140, 200, 255}, {158, 224, 140}, {250, 246, 236}}, Classic},
        {"wood", {{255, 255, 255}, {255, 226, 214}, {214, 196, 180}, {246, 240, 226}}, Wood},
        {"marble", {{255, 255, 255}, {246, 232, 236}, {226, 240, 236}, {236, 236, 250}}, Marble},
        {"candy", {{255, 255, 255}, {200, 226, 255}, {236, 214, 255}, {255, 244, 200}}, Candy},
        {"metal", {{255, 255, 255}, {214, 228, 255}, {228, 244, 236}, {244, 236, 255}}, Metal},
        {"glass", {{255, 255, 255}, {236, 222, 255}, {255, 236, 246}, {236, 255, 222}}, Glass},
        {"stone", {{255, 255, 255}, {236, 236, 255}, {255, 236, 222}, {226, 244, 226}}, Stone},
        {"jelly", {{255, 255, 255}, {255, 176, 150}, {170, 214, 255}, {255, 226, 120}}, Jelly},
        {"paper", {{255, 255, 255}, {236, 242, 255}, {255, 236, 236}, {240, 255, 232}}, Paper},
        {"neon", {{255, 255, 255}, {170, 255, 255}, {255, 224, 192}, {200, 255, 170}}, Neon},
        {"gold", {{255, 255, 255}, {255, 226, 214}, {236, 236, 226}, {255, 240, 200}}, Gold},
        {"pastel", {{255, 255, 255}, {255, 224, 236}, {214, 255, 230}, {255, 240, 214}}, Pastel},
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
