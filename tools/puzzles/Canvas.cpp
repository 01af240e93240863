#include "Canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace mw::puzzles {

namespace {

constexpr double kPi = 3.14159265358979323846;

int ToByte(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); }

std::string Hex(char32_t codepoint) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(codepoint));
    return buffer;
}

}  // namespace

bool WritePng(const std::string& path, const RgbaImage& image) {
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

// Owns the FreeType handles. It also cleans up when the EmojiFont constructor throws halfway,
// since impl_ is complete by then; hence the null checks. The face goes before the library it was
// opened from.
struct EmojiFont::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Map nodes never move, so a reference handed out by Get stays valid while further glyphs are
    // added.
    std::map<char32_t, Glyph> glyphs;
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

EmojiFont::EmojiFont(const std::string& path) : impl_(std::make_unique<Impl>()) {
    if (!std::filesystem::is_regular_file(path)) throw std::runtime_error("font not found: " + path);
    if (FT_Init_FreeType(&impl_->library) != 0) throw std::runtime_error("FreeType failed to start");
    if (FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face) != 0)
        throw std::runtime_error("cannot open font: " + path);
    FT_Face face = impl_->face;
    if (!FT_HAS_COLOR(face) || face->num_fixed_sizes < 1)
        throw std::runtime_error("font has no colour bitmap strike: " + path);
    // The tallest strike wins, and the first of equals: heights 64, 128, 128 select index 1.
    // Glyphs are then scaled from the most detailed bitmaps.
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i)
        if (face->available_sizes[i].height > face->available_sizes[best].height) best = i;
    if (FT_Select_Size(face, best) != 0) throw std::runtime_error("cannot select the font's bitmap strike");
}

// Defined here because deleting Impl needs its full definition, which the header lacks.
EmojiFont::~EmojiFont() = default;

// A failure throws before anything is stored, so the map holds only usable glyphs. The returned
// reference lives as long as the font.
const Glyph& EmojiFont::Get(char32_t codepoint) {
    if (auto it = impl_->glyphs.find(codepoint); it != impl_->glyphs.end()) return it->second;
    FT_Face face = impl_->face;
    const FT_UInt index = FT_Get_Char_Index(face, codepoint);
    if (index == 0) throw std::runtime_error("font has no glyph for " + Hex(codepoint));
    if (FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0) throw std::runtime_error("cannot load glyph " + Hex(codepoint));
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // Rows are addressed below as y * pitch from the buffer start, which holds only for a positive
    // pitch (top row first).
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || bitmap.pitch <= 0)
        throw std::runtime_error("glyph " + Hex(codepoint) + " is not a colour bitmap");
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    // The box starts inside out, so the first covered pixel sets all four bounds; x1 still at -1
    // afterwards means that no pixel had any alpha.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (bitmap.buffer[y * bitmap.pitch + x * 4 + 3] != 0) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) throw std::runtime_error("glyph " + Hex(codepoint) + " is blank");
    Glyph glyph;
    // Both bounds are inclusive: columns 3 to 10 make a width of 8.
    glyph.width = x1 - x0 + 1;
    glyph.height = y1 - y0 + 1;
    glyph.rgba.resize(static_cast<size_t>(glyph.width * glyph.height * 4));
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            const std::uint8_t* s = bitmap.buffer + (y + y0) * bitmap.pitch + (x + x0) * 4;
            std::uint8_t* d = &glyph.rgba[static_cast<size_t>((y * glyph.width + x) * 4)];
            // FreeType delivers BGRA, so red and blue swap. The pixels are copied because the next
            // FT_Load_Glyph reuses the face's glyph slot.
            d[0] = s[2], d[1] = s[1], d[2] = s[0], d[3] = s[3];
        }
    return impl_->glyphs.emplace(codepoint, std::move(glyph)).first->second;
}

Canvas::Canvas(int size)
    : size_(size), n_(size * kSupersample), rgb_(static_cast<size_t>(n_ * n_ * 3), 0),
      coverage_(static_cast<size_t>(n_ * n_), 0) {}

void Canvas::Cover(int x, int y, int alpha255) {
    std::uint8_t& c = coverage_[static_cast<size_t>(y * n_ + x)];
    c = static_cast<std::uint8_t>(c + (alpha255 * (255 - c) + 127) / 255);
}

void Canvas::Blend(int x, int y, Rgb c, int a) {
    if (x < 0 || y < 0 || x >= n_ || y >= n_ || a <= 0) return;
    int* p = &rgb_[static_cast<size_t>((y * n_ + x) * 3)];
    a = std::min(a, 255);
    Cover(x, y, a);
    p[0] = (c.r * a + p[0] * (255 - a) + 127) / 255;
    p[1] = (c.g * a + p[1] * (255 - a) + 127) / 255;
    p[2] = (c.b * a + p[2] * (255 - a) + 127) / 255;
}

// Every touched row is replaced at full opacity, so a gradient wipes whatever was drawn there
// before. The colour is taken at the row's centre and held within the two end colours.
void Canvas::VerticalGradient(double y0, double y1, Rgb top, Rgb bottom) {
    const int from = std::max(0, static_cast<int>(y0 * kSupersample));
    const int to = std::min(n_, static_cast<int>(std::ceil(y1 * kSupersample)));
    for (int y = from; y < to; ++y) {
        const double t = std::clamp((y + 0.5 - y0 * kSupersample) / ((y1 - y0) * kSupersample), 0.0, 1.0);
        const Rgb c{static_cast<std::uint8_t>(ToByte(top.r + (bottom.r - top.r) * t)),
                    static_cast<std::uint8_t>(ToByte(top.g + (bottom.g - top.g) * t)),
                    static_cast<std::uint8_t>(ToByte(top.b + (bottom.b - top.b) * t))};
        for (int x = 0; x < n_; ++x) Blend(x, y, c, 255);
    }
}

void Canvas::Glow(double cx, double cy, double radius, Rgb colour, double alpha) {
    const double s = kSupersample, r = radius * s;
    for (int y = std::max(0, static_cast<int>((cy - radius) * s)); y < std::min(n_, static_cast<int>((cy + radius) * s) + 1); ++y)
        for (int x = std::max(0, static_cast<int>((cx - radius) * s)); x < std::min(n_, static_cast<int>((cx + radius) * s) + 1); ++x) {
            const double d = std::hypot(x + 0.5 - cx * s, y + 0.5 - cy * s) / r;
            // Needed for the corners of the bounding square: past the radius, (1 - d) squared
            // would grow again. Inside, the fade is quadratic, so halfway out a quarter of `alpha`
            // is left.
            if (d >= 1.0) continue;
            Blend(x, y, colour, ToByte(255.0 * alpha * (1.0 - d) * (1.0 - d)));
        }
}

void Canvas::Rect(double x0, double y0, double x1, double y1, Rgb colour, double alpha) {
    Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, colour, alpha);
}

void Canvas::Circle(double cx, double cy, double radius, Rgb colour, double alpha) {
    Ellipse(cx, cy, radius, radius, colour, alpha);
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, Rgb colour, double alpha) {
    const double s = kSupersample;
    const int a = ToByte(255.0 * alpha);
    for (int y = std::max(0, static_cast<int>((cy - ry) * s)); y < std::min(n_, static_cast<int>((cy + ry) * s) + 1); ++y)
        for (int x = std::max(0, static_cast<int>((cx - rx) * s)); x < std::min(n_, static_cast<int>((cx + rx) * s) + 1); ++x) {
            const double dx = (x + 0.5) / s - cx, dy = (y + 0.5) / s - cy;
            if ((dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) <= 1.0) Blend(x, y, colour, a);
        }
}

// Scanline fill: for each drawn row, collect where the outline crosses the row's centre, sort the
// crossings and fill between pairs. Fewer than three points draw nothing, and the last point is
// joined to the first.
void Canvas::Polygon(const std::vector<std::pair<double, double>>& points, Rgb colour, double alpha) {
    if (points.size() < 3) return;
    const double s = kSupersample;
    const int a = ToByte(255.0 * alpha);
    double top = points[0].second, bottom = top;
    for (const auto& p : points) top = std::min(top, p.second), bottom = std::max(bottom, p.second);
    std::vector<double> xs;
    for (int y = std::max(0, static_cast<int>(top * s)); y < std::min(n_, static_cast<int>(bottom * s) + 1); ++y) {
        const double py = (y + 0.5) / s;
        xs.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const auto& [ax, ay] = points[i];
            const auto& [bx, by] = points[(i + 1) % points.size()];
            // An end exactly on the scanline counts as above it, so a vertex shared by two edges
            // is not counted twice when the outline passes through. Horizontal edges are skipped
            // too, which keeps by - ay from being zero below.
            if ((ay <= py) == (by <= py)) continue;
            xs.push_back(ax + (py - ay) * (bx - ax) / (by - ay));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Fills the pixels whose centres lie between the crossings: 2.0 to 5.0 gives drawn
            // pixels 4 to 9, six of them. Shapes that meet at a whole coordinate therefore neither
            // overlap nor leave a gap.
            const int from = std::max(0, static_cast<int>(std::ceil(xs[i] * s - 0.5)));
            const int to = std::min(n_ - 1, static_cast<int>(std::floor(xs[i + 1] * s - 0.5)));
            for (int x = from; x <= to; ++x) Blend(x, y, colour, a);
        }
    }
}

// Approximates the wave with 64 straight segments, then closes the outline one pixel below the
// picture, where Polygon clips it. As y grows downwards, a positive sine lowers the ground;
// `phase` counts whole periods.
void Canvas::Hill(double base, double amplitude, double period, double phase, Rgb colour) {
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i <= 64; ++i) {
        const double x = size_ * i / 64.0;
        points.emplace_back(x, base + amplitude * std::sin(2.0 * kPi * (x / period + phase)));
    }
    points.emplace_back(size_, size_ + 1.0);
    points.emplace_back(0.0, size_ + 1.0);
    Polygon(points, colour);
}

void Canvas::Emoji(const Glyph& glyph, double cx, double cy, double size, bool mirror, double alpha) {
    const double s = kSupersample;
    const double scale = size * s / std::max(glyph.width, glyph.height);  // drawn pixels per glyph pixel
    const double w = glyph.width * scale, h = glyph.height * scale;
    const double left = cx * s - w / 2, topEdge = cy * s - h / 2;
    auto texel = [&](int gx, int gy, int channel) -> double {
        gx = std::clamp(gx, 0, glyph.width - 1), gy = std::clamp(gy, 0, glyph.height - 1);
        return glyph.rgba[static_cast<size_t>((gy * glyph.width + gx) * 4 + channel)];
    };
    for (int y = std::max(0, static_cast<int>(topEdge)); y < std::min(n_, static_cast<int>(topEdge + h) + 1); ++y)
        for (int x = std::max(0, static_cast<int>(left)); x < std::min(n_, static_cast<int>(left + w) + 1); ++x) {
            double u = (x + 0.5 - left) / scale - 0.5, v = (y + 0.5 - topEdge) / scale - 0.5;
            if (u < -0.5 || v < -0.5 || u > glyph.width - 0.5 || v > glyph.height - 0.5) continue;
            if (mirror) u = glyph.width - 1 - u;
            const int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
            const double fu = u - u0, fv = v - v0;
            double px[4];
            for (int c = 0; c < 4; ++c)
                px[c] = (texel(u0, v0, c) * (1 - fu) + texel(u0 + 1, v0, c) * fu) * (1 - fv) +
                        (texel(u0, v0 + 1, c) * (1 - fu) + texel(u0 + 1, v0 + 1, c) * fu) * fv;
            const double a = px[3] * alpha / 255.0;
            if (a <= 0.0) continue;
            int* p = &rgb_[static_cast<size_t>((y * n_ + x) * 3)];
            Cover(x, y, ToByte(255.0 * a));
            for (int c = 0; c < 3; ++c) p[c] = ToByte(px[c] * alpha + p[c] * (1.0 - a));
        }
}

void Canvas::SoftEllipse(double cx, double cy, double rx, double ry, Rgb colour, double alpha) {
    const double s = kSupersample;
    for (int y = std::max(0, static_cast<int>((cy - ry) * s)); y < std::min(n_, static_cast<int>((cy + ry) * s) + 1); ++y)
        for (int x = std::max(0, static_cast<int>((cx - rx) * s)); x < std::min(n_, static_cast<int>((cx + rx) * s) + 1); ++x) {
            const double dx = ((x + 0.5) / s - cx) / rx, dy = ((y + 0.5) / s - cy) / ry;
            const double d = dx * dx + dy * dy;
            if (d >= 1.0) continue;
            Blend(x, y, colour, ToByte(255.0 * alpha * (1.0 - d) * (1.0 - d)));
        }
}

void Canvas::Haze(double y0, double y1, Rgb colour, double alpha0, double alpha1) {
    const int from = std::max(0, static_cast<int>(y0 * kSupersample));
    const int to = std::min(n_, static_cast<int>(std::ceil(y1 * kSupersample)));
    for (int y = from; y < to; ++y) {
        const double t = std::clamp((y + 0.5 - y0 * kSupersample) / ((y1 - y0) * kSupersample), 0.0, 1.0);
        const int a = ToByte(255.0 * (alpha0 + (alpha1 - alpha0) * t));
        for (int x = 0; x < n_; ++x) Blend(x, y, colour, a);
    }
}

int Canvas::UnpaintedPixels() const {
    int count = 0;
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            bool missing = false;
            for (int dy = 0; dy < kSupersample; ++dy)
                for (int dx = 0; dx < kSupersample; ++dx)
                    missing = missing || coverage_[static_cast<size_t>((y * kSupersample + dy) * n_ + x * kSupersample + dx)] < kPainted;
            count += missing ? 1 : 0;
        }
    return count;
}

// Edge smoothing arises here: an opaque edge covering two of the four drawn pixels comes out half
// mixed. Half the count is added to round, so 10, 10, 11, 11 gives 44 / 4 = 11.
RgbaImage Canvas::Final() const {
    RgbaImage out;
    out.width = out.height = size_;
    out.rgba.resize(static_cast<size_t>(size_ * size_ * 4));
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < kSupersample; ++dy)
                    for (int dx = 0; dx < kSupersample; ++dx)
                        sum += rgb_[static_cast<size_t>(((y * kSupersample + dy) * n_ + x * kSupersample + dx) * 3 + c)];
                constexpr int kCount = kSupersample * kSupersample;
                out.rgba[static_cast<size_t>((y * size_ + x) * 4 + c)] = static_cast<std::uint8_t>((sum + kCount / 2) / kCount);
                out.rgba[static_cast<size_t>((y * size_ + x) * 4 + 3)] = 255;
            }
    return out;
}

}  // namespace mw::puzzles
