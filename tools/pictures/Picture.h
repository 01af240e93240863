// Rendering one emoji glyph into a square cube picture, and writing PNG files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mw::pictures {

// Side of every cube picture in pixels, and the transparent margin kept on each side.
inline constexpr int kPictureSize = 128;
inline constexpr int kPictureMargin = 6;

// Straight (not premultiplied) RGBA, row-major, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// A colour bitmap as the font hands it over: premultiplied BGRA, rows `pitch` bytes apart.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int pitch = 0;
    const std::uint8_t* bgra = nullptr;
};

// Trims the glyph's transparent border, scales it to fit kPictureSize minus the margins (keeping the
// aspect ratio) and centres it. All arithmetic is integer so the output is bit-identical everywhere.
Image FitPicture(const GlyphBitmap& glyph, int margin = kPictureMargin);

// The share of the square a picture covers (its alpha summed), 0..1.
double Coverage(const Image& picture);
// The least share of its square a picture covers: a thin one is enlarged and then given a ring in a
// dark shade of its own colour until it does.
inline constexpr double kLeastCoverage = 0.35;

// The picture with a ring of `radius` pixels in colour (r, g, b) around everything it covers, laid
// under it: a pale picture then stands out from a pale face. Integer arithmetic, like FitPicture.
Image Outlined(const Image& picture, int radius, std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Writes a PNG; false when the file cannot be written.
bool WritePng(const std::string& path, const Image& image);

}  // namespace mw::pictures
