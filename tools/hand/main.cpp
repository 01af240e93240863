// make-hand: renders the tutorial's pointing hand (one emoji glyph) into <out>/UI/TutorialHand.png,
// fitted the way the item pictures are, and prints where its fingertip lies so that the play screen
// can pin the picture there. Same font, same bytes.
//
//   make-hand --font FONT.ttf --out DIR
#include "Picture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;
using namespace mw::pictures;

namespace {

// Backhand index pointing up: the finger points at the top edge of the picture.
constexpr char32_t kHand = 0x1F446;

Image RenderHand(const std::string& path) {
    if (!fs::is_regular_file(path)) throw std::runtime_error("font not found: " + path);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType failed to start");
    struct Done {
        FT_Library& l;
        FT_Face& f;
        ~Done() {
            if (f) FT_Done_Face(f);
            if (l) FT_Done_FreeType(l);
        }
    } done{library, face};
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) throw std::runtime_error("cannot open font: " + path);
    if (!FT_HAS_COLOR(face) || face->num_fixed_sizes < 1)
        throw std::runtime_error("font has no colour bitmap strike: " + path);
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i)
        if (face->available_sizes[i].height > face->available_sizes[best].height) best = i;
    if (FT_Select_Size(face, best) != 0) throw std::runtime_error("cannot select the font's bitmap strike");
    const FT_UInt glyph = FT_Get_Char_Index(face, kHand);
    if (glyph == 0) throw std::runtime_error("font has no glyph for U+1F446 (pointing hand)");
    if (FT_Load_Glyph(face, glyph, FT_LOAD_COLOR) != 0) throw std::runtime_error("cannot load the hand glyph");
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || bitmap.pitch <= 0)
        throw std::runtime_error("the hand glyph is not a colour bitmap");
    return FitPicture({static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), bitmap.pitch, bitmap.buffer});
}

// The fingertip: the middle of the topmost row that is mostly opaque, as a fraction of the picture
// with the origin at the bottom left (a pivot). False for a picture with nothing opaque.
bool Fingertip(const Image& image, double& u, double& v) {
    for (int y = 0; y < image.height; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < image.width; ++x) {
            if (image.rgba[static_cast<size_t>((y * image.width + x) * 4 + 3)] < 128) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        u = (first + last + 1) * 0.5 / image.width;
        v = 1.0 - static_cast<double>(y) / image.height;
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string font, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--font") font = argv[i + 1];
        else if (arg == "--out") out = argv[i + 1];
        else font.clear();
    }
    if (font.empty() || out.empty() || argc % 2 == 0) {
        std::fprintf(stderr, "usage: make-hand --font FONT.ttf --out DIR\n");
        return 2;
    }
    try {
        const Image hand = RenderHand(font);
        double u = 0, v = 0;
        if (!Fingertip(hand, u, v)) throw std::runtime_error("the hand glyph is blank");
        const fs::path dir = fs::path(out) / "UI";
        fs::create_directories(dir);
        const std::string file = (dir / "TutorialHand.png").string();
        if (!WritePng(file, hand)) throw std::runtime_error("cannot write " + file);
        std::printf("%s written; fingertip at pivot (%.3f, %.3f)\n", file.c_str(), u, v);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-hand: %s\n", e.what());
        return 1;
    }
}
