// Glyphs as distance fields in one atlas.
#include "platform/sdl/GlFont.h"

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/sdl/ImageFile.h"

#include <algorithm>
#include <cstring>

namespace mw {

// Keeps one single-channel atlas texture in step with the glyphs held in memory. The constructor
// fills the atlas from its two files or, failing that, opens the font, then uploads the whole
// picture; with neither, ok_ stays false and no texture is made. Get and Kerning may add to the
// atlas later but do not touch GL, so Flush has to run after them and before the text is drawn.
// Construction, Flush and destruction need a current GL context.
GlFont::GlFont(const Assets& assets, const std::string& name) : assets_(assets), name_(name) {
    const AssetData metrics = assets_.LoadBytes(name + "-atlas.txt");
    const AssetData picture = assets_.LoadBytes(name + "-atlas.png");
    if (metrics && picture) {
        ImageGrey image;
        std::string error;
        if (DecodeGreyImage(picture.bytes, image, error) && image.width == FontAtlas::kSize) {
            fromFile_ = atlas_.Read(metrics.bytes, image.pixels, error);
        } else if (error.empty()) {
            error = "the picture is not " + std::to_string(FontAtlas::kSize) + " pixels wide";
        }
        if (!fromFile_) Log::Warning("font atlas " + name + ": " + error + "; glyphs are made from the font instead");
    }
    if (!fromFile_) {
        NeedFace();
        if (!atlas_.hasFace()) return;
    }
    ok_ = true;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are tightly packed, one byte a pixel; GL's default alignment of 4 would expect padding
    // after row widths that are not multiples of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas_.pixels().data());
    // The whole atlas has just gone up, so the mark is taken here and the first Flush need not
    // send it again.
    atlas_.TakeDirty();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlFont::~GlFont() {
    if (texture_) glDeleteTextures(1, &texture_);
}

void GlFont::NeedFace() {
    // One attempt only, whether it succeeds or not: a missing font gives one warning instead of
    // one for each glyph.
    if (faceTried_) return;
    faceTried_ = true;
    AssetData data = assets_.LoadBytes(name_ + ".ttf");
    if (!data) {
        Log::Warning("font " + name_ + ".ttf: " + AssetStatusName(data.status) +
                     (fromFile_ ? "; characters missing from its atlas are not drawn" : "; labels are not drawn"));
        return;
    }
    std::string error;
    if (!atlas_.OpenFace(std::move(data.bytes), error))
        Log::Warning("font " + name_ + ".ttf: " + error + (fromFile_ ? "" : "; labels are not drawn"));
}

const GlFont::Glyph& GlFont::Get(char32_t codepoint) {
    // Looking in the atlas first is what keeps the font file closed while the ready-made glyphs
    // suffice.
    if (const Glyph* known = atlas_.Find(codepoint)) return *known;
    NeedFace();
    return atlas_.Get(codepoint);
}

float GlFont::Kerning(char32_t left, char32_t right) {
    if (!atlas_.KernedInFile(left, right)) NeedFace();
    return atlas_.Kerning(left, right);
}

void GlFont::Flush() {
    if (!texture_ || !atlas_.TakeDirty()) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only the rows in use go up.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FontAtlas::kSize, atlas_.usedRows(), GL_RED, GL_UNSIGNED_BYTE,
                    atlas_.pixels().data());
}

void GlFont::DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The top bits of the first byte give the number of bytes to follow: 0xE2 >> 4 is 0xE, so
        // 2. A stray continuation byte such as 0x82 matches no pattern and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Only the first byte is skipped, so a good character after it survives: C3 41 gives
            // U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

}  // namespace mw
