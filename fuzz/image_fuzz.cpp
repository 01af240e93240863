// Fuzzes the picture decoding that every PNG of the content goes through: bytes that decode give a
// picture whose pixel buffer is exactly its size; anything else is refused.
#include "platform/sdl/ImageFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    mw::ImageRgba image;
    std::string error;
    if (!mw::DecodeImage(bytes, image, error)) return 0;
    if (image.width < 1 || image.height < 1) std::abort();
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        std::abort();
    return 0;
}
