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

// False (and `error` set) for bytes that are no picture.
bool DecodeImage(std::string_view bytes, ImageRgba& out, std::string& error);
// Writes rows top first; false when the file cannot be written.
bool WritePng(const std::string& path, const ImageRgba& image);

}  // namespace mw
