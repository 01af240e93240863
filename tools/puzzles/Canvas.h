// The drawing surface of the puzzle pictures: an opaque RGB picture drawn at twice its final size
// (so that edges come out smooth when it is halved), with gradients, filled shapes and emoji
// glyphs laid on it. Coordinates are in final pixels, (0, 0) the top left corner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mw::puzzles {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// Straight RGBA, row-major, top row first.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

bool WritePng(const std::string& path, const RgbaImage& image);

// A colour glyph of the emoji font, premultiplied RGBA, trimmed to what it covers.
struct Glyph {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // premultiplied
};

// The colour emoji font, opened once; throws std::runtime_error when it cannot serve.
class EmojiFont {
public:
    explicit EmojiFont(const std::string& path);
    ~EmojiFont();
    EmojiFont(const EmojiFont&) = delete;
    EmojiFont& operator=(const EmojiFont&) = delete;
    // The glyph of one codepoint; throws when the font has none.
    const Glyph& Get(char32_t codepoint);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class Canvas {
public:
    static constexpr int kSupersample = 2;

    explicit Canvas(int size);
    int size() const { return size_; }

    // Top colour at `y0`, bottom colour at `y1`, over the whole width (rows outside are left alone).
    void VerticalGradient(double y0, double y1, Rgb top, Rgb bottom);
    // A radial glow: `colour` at the centre fading to nothing at `radius`, at most `alpha` (0..1).
    void Glow(double cx, double cy, double radius, Rgb colour, double alpha);
    void Rect(double x0, double y0, double x1, double y1, Rgb colour, double alpha = 1.0);
    void Circle(double cx, double cy, double radius, Rgb colour, double alpha = 1.0);
    void Ellipse(double cx, double cy, double rx, double ry, Rgb colour, double alpha = 1.0);
    // A filled polygon (even-odd rule).
    void Polygon(const std::vector<std::pair<double, double>>& points, Rgb colour, double alpha = 1.0);
    // The area under a curve: from y = base + amplitude * sin(2 pi (x / period + phase)) down to
    // the bottom edge.
    void Hill(double base, double amplitude, double period, double phase, Rgb colour);
    // A glyph centred at (cx, cy), its longer side `size` pixels, optionally mirrored.
    void Emoji(const Glyph& glyph, double cx, double cy, double size, bool mirror = false, double alpha = 1.0);
    // A soft-edged ellipse: `colour` at up to `alpha` in the middle, fading out toward its rim (a
    // contact shadow, a patch of light).
    void SoftEllipse(double cx, double cy, double rx, double ry, Rgb colour, double alpha);
    // Rows from `y0` to `y1` veiled with `colour`, from nothing at `y0` to `alpha` at `y1`, or the
    // reverse when `alpha0` is given: the haze that sets far layers back.
    void Haze(double y0, double y1, Rgb colour, double alpha0, double alpha1);
    // Final pixels with a drawn pixel that was never painted opaque (what is laid on it covers less
    // than kPainted of 255): there the picture would show the black it starts from.
    int UnpaintedPixels() const;
    static constexpr int kPainted = 250;

    // Halved: each final pixel is the mean of its 2 x 2 drawn pixels (integer arithmetic).
    RgbaImage Final() const;

private:
    void Blend(int x, int y, Rgb c, int alpha255);
    void Cover(int x, int y, int alpha255);
    int size_;  // final size
    int n_;     // drawn size
    std::vector<int> rgb_;
    std::vector<std::uint8_t> coverage_;  // per drawn pixel: how opaque what was laid on it is, 0..255
};

}  // namespace mw::puzzles
