#include "Covers.h"

#include <algorithm>
#include <cmath>

namespace mw::puzzles {

namespace {

constexpr double kCell = kFragmentSize;
constexpr double kMargin = (kCoverSize - kFragmentSize) / 2.0;
// A knob: a round head kRadius wide, its centre kReach beyond the edge, on a neck kNeck wide.
constexpr double kRadius = 0.17 * kCell;
constexpr double kReach = 0.16 * kCell;
constexpr double kNeck = 0.16 * kCell;

// Which of the two pieces on an edge carries its knob; the other has the hole.
bool OwnsRightKnob(int row, int column) { return (row + column) % 2 == 0; }
bool OwnsBottomKnob(int row, int column) { return (row + column) % 2 == 1; }

// The knob of an edge whose midpoint is (mx, my) and whose outward normal is (nx, ny), seen
// from the side that carries it.
bool InKnob(double x, double y, double mx, double my, double nx, double ny) {
    const double along = (x - mx) * -ny + (y - my) * nx;  // along the edge
    const double out = (x - mx) * nx + (y - my) * ny;     // away from the piece
    if (out >= 0 && out <= kReach && std::abs(along) <= kNeck / 2) return true;
    const double cx = mx + nx * kReach, cy = my + ny * kReach;
    return std::hypot(x - cx, y - cy) <= kRadius;
}

}  // namespace

bool OnPiece(int index, double x, double y) {
    const int row = index / 3, column = index % 3;
    // Cell coordinates: the fragment is 0 ... kCell on both axes.
    x -= kMargin, y -= kMargin;
    bool on = x >= 0 && y >= 0 && x <= kCell && y <= kCell;
    struct Side {
        bool exists;
        bool owned;
        double mx, my, nx, ny;
    };
    const Side sides[] = {
        {column < 2, OwnsRightKnob(row, column), kCell, kCell / 2, 1, 0},
        {column > 0, !OwnsRightKnob(row, column - 1), 0, kCell / 2, -1, 0},
        {row < 2, OwnsBottomKnob(row, column), kCell / 2, kCell, 0, 1},
        {row > 0, !OwnsBottomKnob(row - 1, column), kCell / 2, 0, 0, -1},
    };
    for (const Side& s : sides)
        if (s.exists && s.owned && InKnob(x, y, s.mx, s.my, s.nx, s.ny)) on = true;
    // A hole is the neighbour's knob reaching in.
    for (const Side& s : sides)
        if (s.exists && !s.owned && InKnob(x, y, s.mx, s.my, -s.nx, -s.ny)) on = false;
    return on;
}

RgbaImage DrawCover(int index) {
    constexpr int kScale = 2;
    constexpr int n = kCoverSize * kScale;
    const Rgb rim{46, 36, 98};
    std::vector<int> drawn(static_cast<size_t>(n * n * 4), 0);
    auto on = [index](double x, double y) { return OnPiece(index, x, y); };
    const double cx = kCoverSize / 2.0, cy = kCoverSize / 2.0;
    for (int py = 0; py < n; ++py)
        for (int px = 0; px < n; ++px) {
            const double x = (px + 0.5) / kScale, y = (py + 0.5) / kScale;
            if (!on(x, y)) continue;
            // Cardboard in the game's violet: lighter towards the top left.
            const double t = std::clamp((x + y) / (2.0 * kCoverSize), 0.0, 1.0);
            double r = 150 - 60 * t, g = 132 - 62 * t, b = 236 - 50 * t;
            // A lattice of fine diagonal lines.
            const double u = std::fmod(x + y + 1000.0, 26.0), v = std::fmod(x - y + 1000.0, 26.0);
            if (u < 1.6 || v < 1.6) r += 16, g += 16, b += 12;
            // A four-pointed star in the middle of the fragment.
            const double dx = std::abs(x - cx), dy = std::abs(y - cy);
            if (std::sqrt(dx) + std::sqrt(dy) < std::sqrt(34.0)) r += 50, g += 44, b += 14;
            // Bevel: light where the edge lies to the top left, shade where it lies to the bottom right.
            if (!on(x - 5, y - 5)) r += 36, g += 36, b += 24;
            if (!on(x + 5, y + 5)) r -= 34, g -= 34, b -= 30;
            // The dark rim.
            bool edge = false;
            for (int k = 0; k < 8 && !edge; ++k) {
                const double a = k * 0.785398163397448;
                edge = !on(x + 2.2 * std::cos(a), y + 2.2 * std::sin(a));
            }
            int* p = &drawn[static_cast<size_t>((py * n + px) * 4)];
            if (edge) r = rim.r, g = rim.g, b = rim.b;
            p[0] = std::clamp(static_cast<int>(std::lround(r)), 0, 255);
            p[1] = std::clamp(static_cast<int>(std::lround(g)), 0, 255);
            p[2] = std::clamp(static_cast<int>(std::lround(b)), 0, 255);
            p[3] = 255;
        }
    RgbaImage out;
    out.width = out.height = kCoverSize;
    out.rgba.resize(static_cast<size_t>(kCoverSize * kCoverSize * 4));
    for (int y = 0; y < kCoverSize; ++y)
        for (int x = 0; x < kCoverSize; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < kScale; ++dy)
                for (int dx = 0; dx < kScale; ++dx) {
                    const int* p = &drawn[static_cast<size_t>(((y * kScale + dy) * n + x * kScale + dx) * 4)];
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * p[3];
                    sum[3] += p[3];
                }
            std::uint8_t* o = &out.rgba[static_cast<size_t>((y * kCoverSize + x) * 4)];
            // Colour weighted by coverage, so the smoothed edge has no dark fringe.
            for (int c = 0; c < 3; ++c) o[c] = static_cast<std::uint8_t>(sum[3] > 0 ? (sum[c] + sum[3] / 2) / sum[3] : 0);
            o[3] = static_cast<std::uint8_t>((sum[3] + kScale * kScale / 2) / (kScale * kScale));
        }
    return out;
}

}  // namespace mw::puzzles
