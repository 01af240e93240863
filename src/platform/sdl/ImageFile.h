// Decoding pictures (PNG and the other formats stb_image reads) and writing PNG files. The stb code
// is compiled into this library only, with internal linkage, so it cannot clash with other users.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

struct ImageRgba {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // rows top first, 4 bytes a pixel
};

struct ImageGrey {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // rows top first, 1 byte a pixel
};

// False (and `error` set) for bytes that are no picture.
bool DecodeImage(std::string_view bytes, ImageRgba& out, std::string& error);
// One channel: a grey picture's own, a coloured one's brightness.
bool DecodeGreyImage(std::string_view bytes, ImageGrey& out, std::string& error);
// Writes rows top first; false when the file cannot be written.
bool WritePng(const std::string& path, const ImageRgba& image);

}  // namespace mw
