// Fuzzes the reading of a font atlas's metrics (content/fonts/<name>-atlas.txt): any text either
// reads, with every glyph inside the atlas and its metrics written back the same, or is refused
// with a reason and the atlas left empty. An atlas read grows from the shipped font without writing
// outside its picture.
#include "platform/sdl/FontAtlas.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string fontBytes;

void CheckGlyph(const mw::FontAtlas::Glyph& g) {
    for (const float v : {g.u0, g.v0, g.u1, g.v1, g.width, g.height, g.left, g.top, g.advance})
        if (!std::isfinite(v)) std::abort();
    if (g.visible && (g.u0 < 0 || g.v0 < 0 || g.u1 > 1 || g.v1 > 1 || g.u0 >= g.u1 || g.v0 >= g.v1)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::ifstream in(MARLOWIN_SOURCE_DIR "/content/fonts/Comfortaa-Bold.ttf", std::ios::binary);
    fontBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> picture(static_cast<std::size_t>(mw::FontAtlas::kSize) * mw::FontAtlas::kSize,
                                                   7);
    const std::string_view metrics(reinterpret_cast<const char*>(data), size);
    mw::FontAtlas atlas;
    std::string error;
    if (!atlas.Read(metrics, picture, error)) {
        // Refused: a reason, and the atlas as empty as a new one.
        if (error.empty() || atlas.usedRows() != mw::FontAtlas().usedRows()) std::abort();
        for (std::size_t i = 0; i < size && i < 64; ++i)
            if (atlas.Find(data[i]) != nullptr) std::abort();
        return 0;
    }
    if (!std::isfinite(atlas.ascender()) || !std::isfinite(atlas.lineHeight())) std::abort();
    if (atlas.usedRows() < 1 || atlas.usedRows() > mw::FontAtlas::kSize) std::abort();

    // Written back, the metrics read the same.
    const std::string written = atlas.Metrics();
    mw::FontAtlas again;
    if (!again.Read(written, picture, error) || again.Metrics() != written) std::abort();

    // Every code point the input names, and its kerning with the one before.
    char32_t previous = 0;
    for (std::size_t i = 0; i + 1 < size && i < 64; ++i) {
        const char32_t c = data[i];
        if (const mw::FontAtlas::Glyph* g = atlas.Find(c)) CheckGlyph(*g);
        if (!std::isfinite(atlas.Kerning(previous, c))) std::abort();
        previous = c;
    }

    // A character the file lacks is rasterised where the file's pen left off (for one input in four,
    // the input's last byte deciding: opening the face is most of the time an input takes).
    if (data[size - 1] % 4 != 0) return 0;
    if (!atlas.OpenFace(fontBytes, error)) std::abort();
    const char32_t fresh = U'\u00e9' + data[size - 1] % 32 / 4;
    CheckGlyph(atlas.Get(fresh));
    if (atlas.Find(fresh) == nullptr) std::abort();
    return 0;
}
