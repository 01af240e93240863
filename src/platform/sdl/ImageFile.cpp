// stb_image and stb_image_write, kept private to this file.
#include "platform/sdl/ImageFile.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
// Every picture the game reads is a PNG: the other decoders are left out (a crafted TGA kept one busy
// for seconds), and no side may pass 8192 pixels.
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS 8192
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <limits>

namespace mw {

namespace {
// `channels` bytes a pixel, whatever the file holds.
bool Decode(std::string_view bytes, int channels, int& width, int& height, std::vector<std::uint8_t>& pixels,
            std::string& error) {
    // The size goes to stb as an int, so a longer buffer would have its length cut by the cast
    // below.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "empty or too large";
        return false;
    }
    int w = 0, h = 0, inFile = 0;
    // `channels` makes stb convert while decoding, so the buffer holds w * h * channels bytes;
    // `inFile` gets the file's own count, which nothing here uses.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &inFile, channels);
    if (!data) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return false;
    }
    // A bare header (a "P6" with no numbers, say) can come back as a picture of no pixels.
    if (w < 1 || h < 1) {
        // The buffer belongs to stb even when it holds no pixels, so this way out has to free it
        // too.
        stbi_image_free(data);
        error = "no pixels";
        return false;
    }
    // The outputs are written only after every check has passed, so a failed decode leaves the
    // caller's picture as it was.
    width = w;
    height = h;
    // Each factor is widened first, so the product is not worked out in int. A 3 x 2 picture at 4
    // channels copies 24 bytes.
    pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(channels));
    stbi_image_free(data);
    return true;
}
}  // namespace

bool DecodeImage(std::string_view bytes, ImageRgba& out, std::string& error) {
    return Decode(bytes, 4, out.width, out.height, out.pixels, error);
}

bool DecodeGreyImage(std::string_view bytes, ImageGrey& out, std::string& error) {
    return Decode(bytes, 1, out.width, out.height, out.pixels, error);
}

bool WritePng(const std::string& path, const ImageRgba& image) {
    // stb trusts the size it is given, so a short buffer would be read past its end. A 2 x 2
    // picture needs 16 bytes; extra bytes are allowed and ignored.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return false;
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}

}  // namespace mw
