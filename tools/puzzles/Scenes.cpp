#include "Scenes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>

namespace mw::puzzles {

namespace {

using Points = std::vector<std::pair<double, double>>;

constexpr Rgb kWhite{255, 255, 255};

// A small fixed pseudo-random sequence for scattered stars and flakes: the same on every machine.
class Scatter {
public:
    // The seed is the whole state: equal seeds replay the same numbers, so each user of the class
    // gets a seed of its own.
    explicit Scatter(std::uint32_t seed) : state_(seed) {}
    // Returns a value from 0 up to but not including 1. The state wraps modulo 2^32, which is well
    // defined for unsigned integers. The low 8 bits are dropped because they repeat with short
    // periods in this kind of generator; the other 24 fit a double exactly. Seed 0 gives
    // 1013904223, then 3960563 / 16777216, about 0.236.
    double Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24);
    }

private:
    std::uint32_t state_;
};

// (x, y) is the centre of the flat base, not of the whole cloud: at s = 1 it reaches 44 pixels up
// but only 22 down. Where the three shapes overlap, the slight transparency mostly disappears.
void Cloud(Canvas& c, double x, double y, double s) {
    c.Ellipse(x, y, 46 * s, 22 * s, kWhite, 0.92);
    c.Circle(x - 18 * s, y - 12 * s, 22 * s, kWhite, 0.92);
    c.Circle(x + 14 * s, y - 18 * s, 26 * s, kWhite, 0.92);
}

// The halo goes first so that the disc covers its bright middle; it reaches 3.2 radii, or 128
// pixels for r = 40. The highlight stays inside the disc: its centre is 0.354 r away and its
// radius 0.6 r, together 0.954 r.
void Sun(Canvas& c, double x, double y, double r) {
    c.Glow(x, y, r * 3.2, {255, 236, 150}, 0.55);
    c.Circle(x, y, r, {255, 214, 64});
    c.Circle(x - r * 0.25, y - r * 0.25, r * 0.6, {255, 232, 120}, 0.6);
}

// Scatters stars from the top edge down to `bottom`, each a soft halo under a small disc of radius
// 0.8 to 2.6. A star takes four numbers from the sequence in a fixed order (x, y, radius,
// brightness), so one more or one fewer draw would rearrange all the stars after it. Raising
// `count` only adds stars at the end.
void Stars(Canvas& c, std::uint32_t seed, int count, double bottom) {
    Scatter s(seed);
    for (int i = 0; i < count; ++i) {
        const double x = s.Next() * kPictureSize, y = s.Next() * bottom, r = 0.8 + s.Next() * 1.8;
        c.Glow(x, y, r * 4, {200, 210, 255}, 0.35);
        c.Circle(x, y, r, kWhite, 0.7 + 0.3 * s.Next());
    }
}

// Paints body, shade and snow in that order, so the snow also covers the shaded flank. The shade
// runs from the peak to a point just right of the middle of the base, which makes the ridge lean.
// Its colour is the body darkened: red 110 becomes 88.
void Mountain(Canvas& c, double x, double base, double halfWidth, double height, Rgb body, bool snow) {
    c.Polygon({{x - halfWidth, base}, {x, base - height}, {x + halfWidth, base}}, body);
    // The shaded side.
    c.Polygon({{x, base - height}, {x + halfWidth, base}, {x + halfWidth * 0.2, base}},
              {static_cast<std::uint8_t>(body.r * 0.8), static_cast<std::uint8_t>(body.g * 0.8),
               static_cast<std::uint8_t>(body.b * 0.85)});
    if (snow) {
        // The share of the height that the snow comes down at the sides. The outer corners lie
        // exactly on the slopes, because width and height shrink by the same factor: with x = 150,
        // base 330, half width 200 and height 230 they are (90, 169) and (210, 169). The other
        // three points make the jagged lower edge.
        const double t = 0.3;
        c.Polygon({{x - halfWidth * t, base - height * (1 - t)},
                   {x, base - height},
                   {x + halfWidth * t, base - height * (1 - t)},
                   {x + halfWidth * t * 0.4, base - height * (1 - t * 0.75)},
                   {x, base - height * (1 - t * 1.1)},
                   {x - halfWidth * t * 0.5, base - height * (1 - t * 0.7)}},
                  {250, 252, 255});
    }
}

// Lays 12 x 14 windows on a grid that starts inside the wall. The loop conditions admit only
// windows that fit whole: from x0 = 10 to x1 = 130 the columns start at 19, 41, 63, 85 and 107, as
// one at 129 would stick out.
void Building(Canvas& c, double x0, double x1, double top, double bottom, Rgb body, std::uint32_t seed) {
    c.Rect(x0, top, x1, bottom, body);
    Scatter s(seed);
    for (double y = top + 12; y + 14 < bottom; y += 26)
        for (double x = x0 + 9; x + 12 < x1; x += 22) {
            // One number per window, row by row, and roughly 55 in 100 are lit. A building of
            // another width or height therefore gets a different pattern from the same seed.
            const bool lit = s.Next() < 0.55;
            c.Rect(x, y, x + 12, y + 14, lit ? Rgb{255, 226, 130} : Rgb{70, 86, 120});
        }
}

// `y` is the ground line and the picket tips stand 40 above it. The rails go first so that the
// pickets cross in front. Only a picket's left side is tested against x1: with 0 to 540 the last
// one starts at 532 and ends at 542, where the canvas cuts it off.
void Fence(Canvas& c, double x0, double x1, double y) {
    const Rgb wood{176, 120, 70};
    c.Rect(x0, y - 26, x1, y - 20, wood);
    c.Rect(x0, y - 12, x1, y - 6, wood);
    for (double x = x0 + 4; x < x1; x += 24) c.Polygon({{x, y}, {x, y - 34}, {x + 5, y - 40}, {x + 10, y - 34}, {x + 10, y}}, {196, 140, 86});
}

// Bubbles have radii from 3 to 10 and centres between y = 40 and 440. The glint sits up and to the
// left, wholly inside its bubble (0.424 r away, 0.35 r wide). Three numbers are drawn per bubble.
void Bubbles(Canvas& c, std::uint32_t seed, int count) {
    Scatter s(seed);
    for (int i = 0; i < count; ++i) {
        const double x = s.Next() * kPictureSize, y = 40 + s.Next() * 400, r = 3 + s.Next() * 7;
        c.Circle(x, y, r, {220, 245, 255}, 0.45);
        c.Circle(x - r * 0.3, y - r * 0.3, r * 0.35, kWhite, 0.8);
    }
}

// Blades of grass scattered over the ground from `top` to `bottom`, larger toward the front, a
// shade darker and a shade lighter than the ground they grow on.
void Tufts(Canvas& c, std::uint32_t seed, double top, double bottom, Rgb dark, Rgb light, int count) {
    Scatter s(seed);
    for (int i = 0; i < count; ++i) {
        const double x = s.Next() * kPictureSize, y = top + s.Next() * (bottom - top);
        const double k = 0.4 + 0.9 * (y - top) / (bottom - top), h = 9 * k, w = 2.2 * k;
        const Rgb colour = s.Next() < 0.5 ? dark : light;
        c.Polygon({{x - w, y}, {x - w * 1.6, y - h}, {x, y - w}}, colour, 0.8);
        c.Polygon({{x - w * 0.5, y}, {x + w * 0.4, y - h * 1.2}, {x + w, y}}, colour, 0.8);
        c.Polygon({{x, y - w}, {x + w * 2.0, y - h * 0.8}, {x + w * 1.4, y}}, colour, 0.8);
    }
}

// Wind ripples over sand from `top` to `bottom`: short soft arcs, flatter and closer with distance.
void Ripples(Canvas& c, std::uint32_t seed, double top, double bottom, Rgb colour, int count) {
    Scatter s(seed);
    for (int i = 0; i < count; ++i) {
        const double x = s.Next() * kPictureSize, y = top + s.Next() * (bottom - top);
        const double k = 0.4 + 0.8 * (y - top) / (bottom - top);
        c.Ellipse(x, y, 26 * k, 2.2 * k, colour, 0.35);
    }
}

// Glints of light on still water.
void Glints(Canvas& c, std::uint32_t seed, double cx, double cy, double rx, double ry, int count) {
    Scatter s(seed);
    for (int i = 0; i < count; ++i) {
        const double a = s.Next() * 2 * 3.14159265358979323846, r = std::sqrt(s.Next());
        c.Ellipse(cx + std::cos(a) * r * rx * 0.85, cy + std::sin(a) * r * ry * 0.8, 6 + 10 * s.Next(), 1.5, kWhite, 0.55);
    }
}

// A subject standing on the ground with its foot at (x, foot): a soft contact shadow under it and
// the glyph sunk a little into the ground, so that it stands rather than floats.
void Stand(Canvas& c, const Glyph& g, double x, double foot, double size, bool mirror = false) {
    const double scale = size / std::max(g.width, g.height);
    const double w = g.width * scale, h = g.height * scale;
    c.SoftEllipse(x, foot, w * 0.55, std::max(4.0, w * 0.13), {30, 30, 46}, 0.42);
    c.Emoji(g, x, foot - h / 2 + h * 0.04, size, mirror);
}

// A subject afloat with its waterline at (x, line): a ripple round it and a darker patch of
// water under it.
void Float(Canvas& c, const Glyph& g, double x, double line, double size, bool mirror = false) {
    const double scale = size / std::max(g.width, g.height);
    const double w = g.width * scale, h = g.height * scale;
    c.SoftEllipse(x, line + 4, w * 0.6, std::max(4.0, w * 0.12), {20, 50, 90}, 0.35);
    c.Emoji(g, x, line - h / 2 + h * 0.12, size, mirror);
    c.Ellipse(x, line + 2, w * 0.5, 2.5, kWhite, 0.5);
}

// Puzzle 0: a day in the countryside.

void Farm(Canvas& c, EmojiFont& f) {
    c.VerticalGradient(0, 330, {120, 190, 245}, {205, 236, 255});
    Sun(c, 440, 80, 40);
    Cloud(c, 110, 80, 1.0);
    Cloud(c, 300, 120, 0.8);
    c.Hill(300, 18, 540, 0.1, {138, 200, 96});
    c.Haze(270, 330, {205, 236, 255}, 0.5, 0.0);
    c.Hill(360, 14, 420, 0.6, {104, 178, 76});
    c.SoftEllipse(320, 332, 110, 10, {30, 40, 30}, 0.45);
    // The barn.
    c.Rect(250, 200, 390, 330, {200, 56, 52});
    c.Polygon({{236, 204}, {320, 140}, {404, 204}}, {150, 40, 44});
    c.Rect(292, 260, 348, 330, {246, 238, 226});
    c.Polygon({{296, 264}, {344, 326}, {344, 318}, {302, 264}}, {200, 56, 52});
    c.Polygon({{344, 264}, {296, 326}, {296, 318}, {338, 264}}, {200, 56, 52});
    c.Rect(300, 212, 340, 240, {246, 238, 226});
    Tufts(c, 31, 345, 540, {86, 160, 64}, {150, 210, 110}, 70);
    Fence(c, 0, 540, 420);
    Stand(c, f.Get(0x1F33B), 40, 316, 64);           // sunflowers
    Stand(c, f.Get(0x1F33B), 200, 322, 54);
    Stand(c, f.Get(0x1F69C), 120, 372, 104);         // tractor
    Stand(c, f.Get(0x1F404), 430, 378, 116, true);   // cow
    Stand(c, f.Get(0x1F416), 100, 505, 100);         // pig
    Stand(c, f.Get(0x1F413), 270, 500, 92);          // rooster
    Stand(c, f.Get(0x1F411), 450, 512, 98, true);    // sheep
}

void Garden(Canvas& c, EmojiFont& f) {
    c.VerticalGradient(0, 200, {150, 210, 250}, {225, 245, 255});
    Cloud(c, 270, 60, 0.9);
    c.Hill(180, 10, 600, 0.3, {120, 196, 104});
    c.VerticalGradient(200, 540, {126, 204, 110}, {84, 164, 80});
    c.Haze(170, 240, {225, 245, 255}, 0.55, 0.0);
    Tufts(c, 32, 230, 540, {78, 150, 70}, {156, 220, 130}, 90);
    // A winding path.
    c.Polygon({{230, 540}, {330, 540}, {300, 420}, {330, 300}, {290, 190}, {270, 190}, {280, 300}, {240, 420}},
              {226, 200, 160});
    c.Emoji(f.Get(0x1F98B), 90, 80, 90);              // butterfly
    c.Emoji(f.Get(0x1F41D), 450, 100, 70, true);      // bee
    Stand(c, f.Get(0x1F338), 470, 236, 54);           // blossom
    Stand(c, f.Get(0x1F337), 80, 318, 92);            // tulip
    Stand(c, f.Get(0x1F339), 175, 340, 76);           // rose
    Stand(c, f.Get(0x1F33C), 440, 330, 90);           // daisy
    Stand(c, f.Get(0x1F344), 380, 372, 56);           // mushroom
    Stand(c, f.Get(0x1F40C), 90, 505, 96);            // snail
    Stand(c, f.Get(0x1F41E), 290, 508, 64);           // ladybird
    Stand(c, f.Get(0x1FAB4), 455, 520, 104);          // potted plant
}

void Mountains(Canvas& c, EmojiFont& f) {
    c.VerticalGradient(0, 345, {90, 150, 225}, {200, 226, 250});
    Cloud(c, 120, 70, 0.8);
    Mountain(c, 150, 330, 200, 230, {110, 120, 160}, true);
    Mountain(c, 400, 330, 220, 280, {96, 106, 150}, true);
    Mountain(c, 290, 340, 150, 160, {124, 136, 176}, true);
    c.Haze(180, 340, {200, 226, 250}, 0.0, 0.6);
    c.Hill(330, 10, 300, 0.0, {96, 160, 96});
    c.Ellipse(300, 430, 200, 50, {86, 156, 220});
    c.Ellipse(280, 420, 120, 16, {150, 200, 240}, 0.6);
    Glints(c, 33, 300, 430, 200, 50, 12);
    Tufts(c, 34, 470, 540, {70, 130, 70}, {130, 190, 110}, 30);
    c.Emoji(f.Get(0x1F985), 290, 70, 90);             // eagle
    for (int i = 0; i < 5; ++i) Stand(c, f.Get(0x1F332), 20 + i * 30, 352 + (i % 2) * 14, 62 + (i % 2) * 8);  // pines
    for (int i = 0; i < 4; ++i) Stand(c, f.Get(0x1F332), 430 + i * 32, 362 - (i % 2) * 12, 64 - (i % 2) * 8);
    Float(c, f.Get(0x1F6F6), 300, 436, 70);           // canoe
    Stand(c, f.Get(0x1F98C), 80, 522, 110);           // deer
    Stand(c, f.Get(0x1F3D5), 460, 528, 100);          // camping
}

void Campfire(Canvas& c, EmojiFont& f) {
    c.VerticalGradient(0, 340, {70, 48, 120}, {248, 150, 100});
    Stars(c, 7, 30, 160);
    c.Emoji(f.Get(0x1F319), 90, 80, 80);              // moon
    c.Hill(320, 16, 380, 0.2, {50, 80, 70});
    c.VerticalGradient(340, 540, {60, 100, 70}, {40, 70, 52});
    c.Haze(280, 345, {248, 150, 100}, 0.0, 0.35);
    Stand(c, f.Get(0x1F333), 300, 322, 176);          // tree
    Stand(c, f.Get(0x1F332), 470, 338, 150);
    c.Emoji(f.Get(0x1F987), 250, 70, 56);             // bats at dusk
    c.Emoji(f.Get(0x1F987), 330, 40, 40, true);
    c.Emoji(f.Get(0x2604), 440, 80, 80);              // a comet over the trees
    Stand(c, f.Get(0x1F989), 400, 336, 60);           // owl
    Stand(c, f.Get(0x26FA), 110, 372, 124);           // tent
    c.SoftEllipse(290, 480, 210, 70, {255, 170, 80}, 0.35);
    c.Glow(290, 420, 120, {255, 190, 90}, 0.6);
    Stand(c, f.Get(0x1FAB5), 290, 492, 90);           // logs
    c.Emoji(f.Get(0x1F525), 290, 430, 90);            // fire
    Stand(c, f.Get(0x1F98A), 450, 500, 100, true);    // fox
    Stand(c, f.Get(0x1F994), 90, 512, 86);            // hedgehog
    Scatter s(21);
    for (int i = 0; i < 10; ++i) c.Glow(s.Next() * 540, 200 + s.Next() * 200, 8, {255, 250, 140}, 0.9);
}

void Beach(Canvas& c, EmojiFont& f) {
    c.VerticalGradient(0, 220, {100, 190, 250}, {190, 236, 255});
    Sun(c, 100, 70, 36);
    Cloud(c, 420, 70, 0.9);
    c.VerticalGradient(220, 380, {40, 150, 210}, {110, 216, 232});
    c.Haze(215, 250, {190, 236, 255}, 0.6, 0.0);
    for (int i = 0; i < 6; ++i) c.Ellipse(60 + i * 90, 250 + (i % 3) * 26, 26, 3, kWhite, 0.6);
    c.Hill(350, 12, 300, 0.5, {246, 222, 160});
    Ripples(c, 35, 380, 540, {214, 184, 120}, 40);
    Float(c, f.Get(0x26F5), 300, 252, 120);           // sailing boat
    c.Emoji(f.Get(0x1FA81), 250, 80, 70);             // a kite flown from the beach
    c.Emoji(f.Get(0x1F42C), 460, 284, 84, true);      // dolphin
    c.Ellipse(460, 322, 40, 3, kWhite, 0.7);
    Stand(c, f.Get(0x1F334), 80, 420, 150);           // palm
    Stand(c, f.Get(0x26F1), 300, 420, 116);           // umbrella
    Stand(c, f.Get(0x1F3D0), 460, 438, 60);           // ball
    Stand(c, f.Get(0x1F980), 100, 505, 86);           // crab
    Stand(c, f.Get(0x1F41A), 270, 510, 62);           // shell
    Stand(c, f.Get(0x1F3F0), 440, 522, 100);          // sand castle
}

void Pond(Canvas& c, EmojiFont& f) {
    c.VerticalGradient(0, 160, {160, 214, 250}, {220, 244, 250});
    c.Hill(150, 10, 260, 0.1, {110, 180, 90});
    c.VerticalGradient(160, 540, {110, 180, 90}, {90, 160, 80});
    c.Ellipse(270, 360, 250, 140, {70, 150, 200});
    c.Ellipse(270, 350, 230, 120, {90, 176, 220});
    Glints(c, 36, 270, 350, 230, 120, 16);
    Tufts(c, 37, 190, 226, {80, 150, 66}, {140, 200, 110}, 24);
    Tufts(c, 38, 505, 540, {70, 140, 60}, {130, 196, 100}, 26);
    const std::pair<double, double> pads[] = {{140, 300}, {400, 320}, {210, 420}, {360, 430}};
    for (const auto& [x, y] : pads) {
        c.Ellipse(x, y, 38, 18, {70, 150, 70});
        c.Polygon({{x, y}, {x + 36, y - 6}, {x + 36, y + 6}}, {90, 176, 220});
    }
    c.Haze(140, 190, {220, 244, 250}, 0.5, 0.0);
    Stand(c, f.Get(0x1F33E), 60, 236, 104);           // reeds
    Stand(c, f.Get(0x1F33E), 480, 240, 104);
    c.Emoji(f.Get(0x1F41F), 200, 452, 52, false, 0.5);  // fish, under the water
    Stand(c, f.Get(0x1F438), 140, 306, 68);           // frog on a pad
    Stand(c, f.Get(0x1FAB7), 360, 436, 58);           // lotus on a pad
    Float(c, f.Get(0x1F9A2), 390, 366, 100, true);    // swan
    Float(c, f.Get(0x1F986), 240, 384, 80);           // duck
    Stand(c, f.Get(0x1F422), 80, 515, 96);            // turtle
    Stand(c, f.Get(0x1F997), 460, 512, 86);           // cricket
}

// Puzzle 1: far away.

void Ocean(Canvas& c, EmojiFont& f) {
    c.VerticalGradient(0, 540, {40, 170, 220}, {10, 50, 120});
    for (int i = 0; i < 4; ++i) {
        const double x = 60 + i * 140;
        c.Polygon({{x, 0}, {x + 50, 0}, {x + 150, 540}, {x + 40, 540}}, kWhite, 0.07);
    }
    c.Hill(480, 14, 320, 0.3, {214, 190, 130});
    Bubbles(c, 3, 26);
    c.Emoji(f.Get(0x1F433), 120, 100, 150);           // whale
    c.Emoji(f.Get(0x1F41F), 300, 70, 52, true, 0.75);  // fish, far off
    c.Emoji(f.Get(0x1F988), 440, 120, 130, true);     // shark
    c.Emoji(f.Get(0x1F420), 90, 280, 90);             // tropical fish
    c.Emoji(f.Get(0x1F419), 280, 290, 120);           // octopus
    c.Emoji(f.Get(0x1F421), 460, 280, 90, true);      // blowfish
    Stand(c, f.Get(0x1FAB8), 350, 494, 78);           // coral
    Stand(c, f.Get(0x1FAB8), 90, 510, 118);
    Stand(c, f.Get(0x1F41A), 270, 516, 56);           // shell
    Stand(c, f.Get(0x1F980), 450, 512, 80);           // crab
}

void NightSky(Canvas& c, EmojiFont& f) {
    c.VerticalGradient(0, 540, {14, 18, 60}, {70, 50, 130});
    Stars(c, 11, 80, 400);
    c.Glow(430, 110, 140, {230, 230, 200}, 0.35);
    c.Emoji(f.Get(0x1F315), 430, 110, 130);           // full moon
    c.Emoji(f.Get(0x2604), 110, 80, 90);              // comet
    c.Emoji(f.Get(0x2728), 280, 190, 60);             // sparkles
    // Rooftops.
    c.Polygon({{0, 540}, {0, 400}, {70, 350}, {140, 400}, {140, 380}, {250, 380}, {250, 330}, {330, 300}, {410, 330},
               {410, 400}, {470, 360}, {540, 400}, {540, 540}},
              {30, 26, 60});
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{60, 430}, {190, 420}, {320, 370}, {480, 440}})
        c.Rect(x, y, x + 20, y + 24, {255, 214, 110});
    Stand(c, f.Get(0x1F408), 80, 360, 70);            // cat on the roof
    Stand(c, f.Get(0x1F989), 330, 304, 64);           // owl on the ridge
    Stand(c, f.Get(0x1F52D), 462, 370, 80);           // telescope
    c.Emoji(f.Get(0x1F6F0), 220, 60, 60);             // satellite
    c.Emoji(f.Get(0x1F987), 200, 470, 70);            // bat
    c.Emoji(f.Get(0x1F3EE), 80, 470, 90);             // lantern
    Stand(c, f.Get(0x1F333), 470, 534, 100);          // tree
}

void City(Canvas& c, EmojiFont& f) {
    c.VerticalGradient(0, 410, {255, 180, 130}, {255, 230, 190});
    Sun(c, 270, 140, 44);
    Building(c, 10, 130, 150, 400, {90, 110, 160}, 1);
    Building(c, 140, 230, 220, 400, {120, 100, 150}, 2);
    Building(c, 300, 400, 120, 400, {80, 100, 140}, 3);
    Building(c, 410, 530, 190, 400, {110, 130, 170}, 4);
    c.Haze(120, 400, {255, 226, 190}, 0.0, 0.3);
    c.Rect(0, 400, 540, 540, {80, 84, 96});
    for (int i = 0; i < 7; ++i) c.Rect(10 + i * 80, 468, 60 + i * 80, 476, {240, 240, 240});
    c.Rect(0, 396, 540, 410, {190, 190, 196});
    c.Emoji(f.Get(0x1F54A), 90, 70, 80);              // dove
    c.Emoji(f.Get(0x1F388), 470, 80, 90);             // balloon
    Stand(c, f.Get(0x1F333), 260, 402, 100);          // tree
    Stand(c, f.Get(0x1F6A6), 470, 404, 76);           // traffic light
    Stand(c, f.Get(0x1F695), 100, 470, 108);          // taxi
    Stand(c, f.Get(0x1F68C), 290, 474, 118);          // bus
    Stand(c, f.Get(0x1F6B2), 450, 528, 86, true);     // bicycle
    c.Emoji(f.Get(0x1FA81), 200, 70, 70);             // kite
}

void Desert(Canvas& c, EmojiFont& f) {
    c.VerticalGradient(0, 345, {250, 200, 110}, {255, 236, 190});
    Sun(c, 420, 90, 50);
    c.Circle(420, 90, 50, {255, 140, 40});
    c.Circle(408, 78, 30, {255, 176, 70}, 0.7);
    Mountain(c, 140, 320, 110, 130, {220, 170, 90}, false);
    Mountain(c, 250, 320, 70, 84, {210, 160, 84}, false);
    c.Haze(200, 325, {255, 236, 190}, 0.0, 0.45);
    c.Hill(310, 18, 360, 0.0, {236, 196, 120});
    c.Hill(400, 22, 300, 0.4, {226, 180, 104});
    Ripples(c, 39, 420, 540, {200, 156, 86}, 40);
    Cloud(c, 110, 90, 0.9);
    c.Emoji(f.Get(0x1F985), 280, 80, 80);             // bird of prey
    Stand(c, f.Get(0x1F42B), 290, 318, 50);           // camel far away
    Stand(c, f.Get(0x1F42A), 400, 372, 136, true);    // camel
    Stand(c, f.Get(0x1F335), 80, 392, 104);           // cactus
    Stand(c, f.Get(0x1F335), 250, 424, 64);
    Stand(c, f.Get(0x1F98E), 90, 515, 88);            // lizard
    Stand(c, f.Get(0x1F982), 290, 520, 76);           // scorpion
    Stand(c, f.Get(0x1F40D), 450, 522, 124);          // snake
}

void Snow(Canvas& c, EmojiFont& f) {
    c.VerticalGradient(0, 335, {20, 40, 90}, {120, 160, 206});
    for (int i = 0; i < 3; ++i)
        c.Polygon({{0.0, 70.0 + i * 30}, {540, 40.0 + i * 40}, {540, 80.0 + i * 40}, {0, 110.0 + i * 30}},
                  {110, 240, 170}, 0.18);
    Stars(c, 5, 30, 160);
    c.Hill(300, 16, 400, 0.2, {232, 240, 250});
    c.Haze(280, 330, {170, 196, 226}, 0.45, 0.0);
    c.VerticalGradient(320, 540, {236, 244, 252}, {210, 224, 240});
    c.Hill(320, 8, 260, 0.7, {244, 248, 255});
    Scatter s(9);
    for (int i = 0; i < 40; ++i) c.Circle(s.Next() * 540, s.Next() * 540, 1.5 + s.Next() * 2, kWhite, 0.85);
    c.Emoji(f.Get(0x2744), 90, 80, 60);               // flake
    c.Emoji(f.Get(0x2744), 460, 170, 50);
    Stand(c, f.Get(0x1F332), 260, 318, 110);          // pine
    Stand(c, f.Get(0x26C4), 90, 382, 124);            // snowman
    Stand(c, f.Get(0x1F43B), 450, 366, 100, true);    // bear
    Stand(c, f.Get(0x1F427), 100, 520, 96);           // penguin
    Stand(c, f.Get(0x1F6F7), 290, 496, 96);           // sled
    Stand(c, f.Get(0x1F9AD), 450, 522, 106, true);    // seal
}

void Space(Canvas& c, EmojiFont& f) {
    c.VerticalGradient(0, 540, {8, 6, 30}, {50, 20, 80});
    Stars(c, 17, 110, 540);
    c.Glow(130, 120, 120, {120, 160, 255}, 0.3);
    c.Emoji(f.Get(0x1FA90), 130, 110, 140);           // ringed planet
    c.Emoji(f.Get(0x2604), 300, 80, 80);              // comet
    c.Emoji(f.Get(0x1F315), 460, 90, 70, false, 0.9);  // moon, far off
    c.Emoji(f.Get(0x1F680), 270, 270, 130);           // rocket
    c.Emoji(f.Get(0x1F6F8), 450, 280, 100);           // flying saucer
    c.Emoji(f.Get(0x1F6F0), 90, 290, 80);             // satellite
    c.Glow(300, 560, 260, {80, 160, 255}, 0.4);
    c.Emoji(f.Get(0x1F30D), 280, 520, 170);           // earth
    c.Emoji(f.Get(0x1F47D), 460, 450, 90);            // alien
    c.Emoji(f.Get(0x2B50), 90, 450, 70);              // star
}

using Recipe = void (*)(Canvas&, EmojiFont&);
// Indexed by puzzle, then picture, in the same order as the themes in PuzzleThemes; swap entries
// in both or the names no longer fit the pictures. If a dimension grows without new entries, the
// rest are null pointers, which DrawPicture would call unchecked.
constexpr Recipe kRecipes[kPuzzles][kPicturesPerPuzzle] = {
    {Farm, Garden, Mountains, Campfire, Beach, Pond},
    {Ocean, NightSky, City, Desert, Snow, Space},
};

}  // namespace

// Entry i describes the picture that DrawPicture paints for index i. The table is built on the
// first call and lives until the program ends, so callers may keep the reference.
const std::vector<PictureInfo>& PuzzleThemes(int puzzle) {
    static const std::vector<PictureInfo> kThemes[kPuzzles] = {
        {{"farm"}, {"garden"}, {"mountains"}, {"campfire at dusk"}, {"beach"}, {"pond"}},
        {{"under the sea"}, {"night sky"}, {"city"}, {"desert"}, {"snow and the northern lights"}, {"space"}},
    };
    if (puzzle < 0 || puzzle >= kPuzzles) throw std::out_of_range("no puzzle " + std::to_string(puzzle));
    return kThemes[puzzle];
}

// Has no range check, unlike its neighbours: any number other than 0 gets the second name.
std::string PuzzleName(int puzzle) { return puzzle == 0 ? "Countryside" : "Far Away"; }

RgbaImage DrawPicture(int puzzle, int picture, EmojiFont& font) {
    if (puzzle < 0 || puzzle >= kPuzzles || picture < 0 || picture >= kPicturesPerPuzzle)
        throw std::out_of_range("no picture " + std::to_string(picture) + " in puzzle " + std::to_string(puzzle));
    Canvas canvas(kPictureSize);
    kRecipes[puzzle][picture](canvas, font);
    // Every pixel must be painted by the recipe: a gap between two layers would show as black.
    if (const int gaps = canvas.UnpaintedPixels(); gaps > 0)
        throw std::runtime_error("picture " + std::to_string(picture) + " of puzzle " + std::to_string(puzzle) +
                                 " leaves " + std::to_string(gaps) + " pixels unpainted");
    return canvas.Final();
}

}  // namespace mw::puzzles
