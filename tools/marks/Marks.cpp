/*
 * Each shape is a signed distance function, negative inside, in a square running from -1 to 1 with
 * y up. A table pairs names with these functions, and MarkDistance is the one way into it, so a
 * bad index throws there for the drawing and the mask alike. DrawMark and MarkMask sample the same
 * pixel centres, so a mask lines up with its picture. The drawing turns one distance into three
 * coverages, for line, rim and shape, while the mask keeps just the sign, which Overlap then
 * compares between marks.
 */
#include "Marks.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace mw::marks {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct P {
    double x, y;
};

double Circle(P p, P c, double r) { return std::hypot(p.x - c.x, p.y - c.y) - r; }

// hx and hy are half sizes. Outside, the positive excesses form the distance to an edge or corner;
// inside both are negative and the larger one, the nearest edge, counts. For half sizes of 0.64,
// (1, 1) gives hypot(0.36, 0.36) = 0.51 and the centre gives -0.64.
double Box(P p, P c, double hx, double hy) {
    const double dx = std::abs(p.x - c.x) - hx;
    const double dy = std::abs(p.y - c.y) - hy;
    return std::hypot(std::max(dx, 0.0), std::max(dy, 0.0)) + std::min(std::max(dx, dy), 0.0);
}

// Exact distance to a simple polygon (the usual winding construction).
double Polygon(P p, const std::vector<P>& v) {
    // Distances stay squared until the return, so one square root is enough. The list must not be
    // empty.
    double d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
    double s = 1.0;
    // j trails i and starts at the last vertex, which closes the outline without repeating the
    // first point.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const P e{v[j].x - v[i].x, v[j].y - v[i].y};
        const P w{p.x - v[i].x, p.y - v[i].y};
        // The clamp keeps the nearest point on the edge itself and not on its endless line. Two
        // equal neighbouring vertices would divide by zero here.
        const double t = std::clamp((w.x * e.x + w.y * e.y) / (e.x * e.x + e.y * e.y), 0.0, 1.0);
        const P b{w.x - e.x * t, w.y - e.y * t};
        d = std::min(d, b.x * b.x + b.y * b.y);
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // The sign flips for each edge crossed by a ray going right from p, so an odd count means
        // inside. From (0, 0) in kTriangle the ray crosses one edge, and the nearest side is 0.41
        // away, giving -0.41.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// A regular polygon or star: `points` tips at `outer`, with `inner` radii between them (0: none).
std::vector<P> Radial(int points, double outer, double inner, double turn = 0.0) {
    std::vector<P> v;
    // With inner radii the tips alternate with notches: Radial(5, 0.9, 0.38) gives 10 vertices 36
    // degrees apart, the odd ones at 0.38. The first tip points straight up unless turned.
    const int n = inner > 0 ? 2 * points : points;
    for (int k = 0; k < n; ++k) {
        const double r = inner > 0 && k % 2 == 1 ? inner : outer;
        const double a = kPi / 2 + turn + 2 * kPi * k / n;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

// Both results keep the right sign, but the size can fall short of the true distance: inside for
// Union, outside for Cut.
double Union(double a, double b) { return std::min(a, b); }
double Cut(double a, double b) { return std::max(a, -b); }

// Either winding direction works, since Polygon counts crossings. Shapes must stay within -1 to 1,
// or the rim and line run off the picture.
const std::vector<P> kTriangle{{0.0, 0.84}, {-0.82, -0.62}, {0.82, -0.62}};
const std::vector<P> kTriangleDown{{0.0, -0.84}, {0.82, 0.62}, {-0.82, 0.62}};
const std::vector<P> kArrow{{0.0, 0.86}, {0.72, 0.08}, {0.28, 0.08}, {0.28, -0.82},
                            {-0.28, -0.82}, {-0.28, 0.08}, {-0.72, 0.08}};
const std::vector<P> kBolt{{0.34, 0.9}, {-0.66, -0.12}, {0.04, -0.12}, {-0.34, -0.9}, {0.66, 0.12}, {-0.04, 0.12}};
const std::vector<P> kBowLeft{{-0.84, 0.68}, {-0.84, -0.68}, {0.0, 0.0}};
const std::vector<P> kBowRight{{0.84, -0.68}, {0.84, 0.68}, {0.0, 0.0}};
const std::vector<P> kHourTop{{-0.72, 0.86}, {0.0, 0.0}, {0.72, 0.86}};
const std::vector<P> kHourBottom{{0.72, -0.86}, {0.0, 0.0}, {-0.72, -0.86}};
const std::vector<P> kChevron{{0.0, 0.86}, {0.86, 0.0}, {0.86, -0.5}, {0.0, 0.36}, {-0.86, -0.5}, {-0.86, 0.0}};
const std::vector<P> kHeartTip{{-0.78, 0.16}, {0.0, -0.84}, {0.78, 0.16}};
// The base corners lie 0.51 from the centre of the drop's circle, inside its radius of 0.54, so
// they don't show.
const std::vector<P> kDropTip{{0.0, 0.9}, {-0.47, -0.1}, {0.47, -0.1}};

struct Mark {
    const char* name;
    double (*distance)(P);
};

// The position here is the mark's index and fixes its file number, so inserting a row renumbers
// the marks after it. The lambdas must stay without captures to convert to plain function
// pointers.
const Mark kMarks[] = {
    {"circle", [](P p) { return Circle(p, {0, 0}, 0.6); }},
    {"triangle", [](P p) { return Polygon(p, kTriangle); }},
    {"square", [](P p) { return Box(p, {0, 0}, 0.64, 0.64); }},
    {"diamond", [](P p) { return Polygon(p, Radial(4, 0.88, 0.0)); }},
    {"star", [](P p) { return Polygon(p, Radial(5, 0.9, 0.38)); }},
    {"cross", [](P p) { return Union(Box(p, {0, 0}, 0.26, 0.8), Box(p, {0, 0}, 0.8, 0.26)); }},
    {"heart", [](P p) {
         return Union(Union(Circle(p, {-0.38, 0.3}, 0.42), Circle(p, {0.38, 0.3}, 0.42)), Polygon(p, kHeartTip));
     }},
    {"moon", [](P p) { return Cut(Circle(p, {0, 0}, 0.78), Circle(p, {0.38, 0.22}, 0.6)); }},
    {"hourglass", [](P p) { return Union(Polygon(p, kHourTop), Polygon(p, kHourBottom)); }},
    {"ring", [](P p) { return std::abs(Circle(p, {0, 0}, 0.56)) - 0.22; }},
    {"saltire", [](P p) {
         // Turning the point by 45 degrees keeps distances, so the upright cross bars come out as
         // diagonals: (0.5, 0.5) becomes (0, 0.71), inside the upright bar.
         const P q{(p.x - p.y) * std::sqrt(0.5), (p.x + p.y) * std::sqrt(0.5)};
         return Union(Box(q, {0, 0}, 0.22, 0.86), Box(q, {0, 0}, 0.86, 0.22));
     }},
    {"chevron", [](P p) { return Polygon(p, kChevron); }},
    {"arrow", [](P p) { return Polygon(p, kArrow); }},
    {"half-disc", [](P p) { return std::max(Circle(p, {0, -0.34}, 0.84), -0.34 - p.y); }},
    {"hexagram", [](P p) { return Union(Polygon(p, Radial(3, 0.9, 0.0)), Polygon(p, Radial(3, 0.9, 0.0, kPi))); }},
    {"frame", [](P p) { return Cut(Box(p, {0, 0}, 0.7, 0.7), Box(p, {0, 0}, 0.34, 0.34)); }},
    {"two-dots", [](P p) { return Union(Circle(p, {-0.44, 0}, 0.36), Circle(p, {0.44, 0}, 0.36)); }},
    {"bar", [](P p) { return Box(p, {0, 0}, 0.84, 0.26); }},
    {"drop", [](P p) { return Union(Circle(p, {0, -0.3}, 0.54), Polygon(p, kDropTip)); }},
    {"clover", [](P p) {
         // The lobes' centres are 0.727 apart but their radii add up to 0.72, so they don't touch;
         // this hub joins them.
         double d = Circle(p, {0, 0}, 0.2);
         for (int k = 0; k < 3; ++k) {
             const double a = kPi / 2 + 2 * kPi * k / 3;
             d = Union(d, Circle(p, {0.42 * std::cos(a), 0.42 * std::sin(a)}, 0.36));
         }
         return d;
     }},
    {"sparkle", [](P p) { return Polygon(p, Radial(4, 0.92, 0.24)); }},
    {"triangle-down", [](P p) { return Polygon(p, kTriangleDown); }},
    {"bowtie", [](P p) { return Union(Polygon(p, kBowLeft), Polygon(p, kBowRight)); }},
    {"bolt", [](P p) { return Polygon(p, kBolt); }},
};
constexpr int kCount = static_cast<int>(std::size(kMarks));

// Rim widths in half-mark units: the white band round the shape, then the dark line round that.
constexpr double kRim = 0.13;
constexpr double kLine = 0.06;
// The shapes are drawn a little smaller than the square so that rim and line fit inside it.
constexpr double kInset = 1.0 / (1.0 - kRim - kLine);

struct Rgb {
    double r, g, b;
};
constexpr Rgb kInk{0.09, 0.07, 0.16};
constexpr Rgb kRimColour{1.0, 1.0, 1.0};

// Full at half a pixel inside the edge, 0.5 on it and none at half a pixel outside. Both arguments
// must be in the same units.
double Coverage(double d, double pixel) { return std::clamp(0.5 - d / pixel, 0.0, 1.0); }

// Rounds where a plain cast would cut off: 0.09 is 22.95 and becomes 23.
std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

P PixelCentre(int col, int row) {
    // The inset stretches the sampled range to about 1.235 each way, leaving 0.235 beyond a shape
    // that reaches 1 for rim and line. Row 0 is the top, hence the flipped y.
    const double step = 2.0 / kMarkSize;
    return {(-1.0 + (col + 0.5) * step) * kInset, (1.0 - (row + 0.5) * step) * kInset};
}

}  // namespace

const std::vector<std::string>& MarkNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const Mark& m : kMarks) v.emplace_back(m.name);
        return v;
    }();
    return names;
}

double MarkDistance(int index, double x, double y) {
    if (index < 0 || index >= kCount) throw std::out_of_range("no mark " + std::to_string(index));
    return kMarks[index].distance({x, y});
}

pictures::Image DrawMark(int index) {
    pictures::Image image{kMarkSize, kMarkSize, std::vector<std::uint8_t>(static_cast<size_t>(kMarkSize * kMarkSize * 4))};
    // The pixel width, rim and line are scaled by the inset too, because the distances are
    // measured in the stretched coordinates.
    const double pixel = 2.0 / kMarkSize * kInset;
    for (int row = 0; row < kMarkSize; ++row) {
        for (int col = 0; col < kMarkSize; ++col) {
            const P p = PixelCentre(col, row);
            const double d = MarkDistance(index, p.x, p.y);
            const double outer = Coverage(d - kRim * kInset - kLine * kInset, pixel);
            const double rim = Coverage(d - kRim * kInset, pixel);
            const double inside = Coverage(d, pixel);
            // Dark line, white rim over it, dark shape over that.
            Rgb c = kInk;
            // The rim's coverage is also full inside the shape, so the next step blends ink over
            // white: on the shape's edge red is halfway between 1.0 and 0.09.
            c = {c.r + (kRimColour.r - c.r) * rim, c.g + (kRimColour.g - c.g) * rim, c.b + (kRimColour.b - c.b) * rim};
            c = {c.r + (kInk.r - c.r) * inside, c.g + (kInk.g - c.g) * inside, c.b + (kInk.b - c.b) * inside};
            std::uint8_t* px = &image.rgba[static_cast<size_t>((row * kMarkSize + col) * 4)];
            px[0] = Byte(c.r);
            px[1] = Byte(c.g);
            px[2] = Byte(c.b);
            // Coverage of the outer edge goes into alpha alone. Pixels beyond the line keep the
            // ink colour at alpha 0, so filtering brings no foreign colour into the edge.
            px[3] = Byte(outer);
        }
    }
    return image;
}

std::vector<unsigned char> MarkMask(int index) {
    std::vector<unsigned char> mask(static_cast<size_t>(kMarkSize * kMarkSize));
    for (int row = 0; row < kMarkSize; ++row)
        for (int col = 0; col < kMarkSize; ++col) {
            const P p = PixelCentre(col, row);
            // Rim and line are left out, since they would make different outlines look more alike.
            mask[static_cast<size_t>(row * kMarkSize + col)] = MarkDistance(index, p.x, p.y) < 0 ? 1 : 0;
        }
    return mask;
}

double Overlap(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    size_t both = 0, either = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    // Two empty masks count as identical, which also avoids dividing by zero. With 300 shared
    // pixels out of 400 the result is 0.75.
    return either == 0 ? 1.0 : static_cast<double>(both) / static_cast<double>(either);
}

}  // namespace mw::marks
