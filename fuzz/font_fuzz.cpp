// Fuzzes the loading of a font file and the drawing of text with it: any bytes as content/<name>.ttf
// either load (and then every glyph asked for fits the atlas and every kerning is finite) or are
// refused with the labels left undrawn. The glyph atlas lives in a GL texture, so the target makes
// one offscreen GL context at start (as the GL tests do) and stops at once when there is none.
#include "FuzzFolder.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/sdl/GlFont.h"
#include "platform/sdl/SdlBackend.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::filesystem::path& Folder() { return mw::fuzz::Folder("font"); }

// Kept to the end of the program: closing it unloads the GL driver.
mw::SdlBackend* backend = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mw::Log::SetLevel("off");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    mw::SdlBackendOptions options;
    options.vsync = false;
    std::string error;
    backend = mw::SdlBackend::Create(options, error).release();
    if (backend == nullptr) {
        std::fprintf(stderr, "font_fuzz: no GL context can be made here (%s)\n", error.c_str());
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(Folder() / "font.ttf", std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    mw::GlFont font(mw::Assets(Folder().string()), "font");
    // The input's last bytes, read as text, are what is drawn.
    std::vector<char32_t> text;
    mw::GlFont::DecodeUtf8(bytes.substr(bytes.size() > 32 ? bytes.size() - 32 : 0), text);
    text.insert(text.end(), {U'L', U'e', U'v', U'0', U'?', U'\uFFFD'});
    if (!font.ok()) return 0;
    if (!std::isfinite(font.ascender()) || !std::isfinite(font.lineHeight())) std::abort();
    char32_t previous = 0;
    for (const char32_t c : text) {
        const mw::GlFont::Glyph& g = font.Get(c);
        if (g.visible && (g.u0 < 0 || g.v0 < 0 || g.u1 > 1 || g.v1 > 1 || g.u0 > g.u1 || g.v0 > g.v1)) std::abort();
        if (!std::isfinite(font.Kerning(previous, c))) std::abort();
        previous = c;
    }
    font.Flush();
    return 0;
}
