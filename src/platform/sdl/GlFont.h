// A font for the user interface: FreeType renders each glyph once, as a signed distance field, into
// one atlas texture, so that labels stay sharp at every size and pop tween. Glyphs are added as text
// first needs them.
#pragma once

#include <epoxy/gl.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mw {

class Assets;

class GlFont {
public:
    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas
        // In units of the font size (1 = one em): the bitmap's size and its offset from the pen,
        // y up; the pen's advance.
        float width = 0, height = 0, left = 0, top = 0, advance = 0;
        bool visible = false;
    };

    // Loads content/<name>.ttf; ok() is false (and the reason logged) when that fails.
    GlFont(const Assets& assets, const std::string& name);
    ~GlFont();
    GlFont(const GlFont&) = delete;
    GlFont& operator=(const GlFont&) = delete;

    bool ok() const { return face_ != nullptr; }
    const Glyph& Get(char32_t codepoint);
    // Kerning between two glyphs in ems.
    float Kerning(char32_t left, char32_t right);
    float ascender() const { return ascender_; }
    float lineHeight() const { return lineHeight_; }
    GLuint texture() const { return texture_; }
    // Uploads glyphs added since the last call.
    void Flush();

    // The decoded code points of UTF-8 text (a broken sequence becomes U+FFFD).
    static void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

private:
    bool Place(int w, int h, int& x, int& y);

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    std::string bytes_;  // FreeType reads the face from here while it lives
    float ascender_ = 0.8f;
    float lineHeight_ = 1.2f;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<std::uint8_t> atlas_;
    GLuint texture_ = 0;
    bool dirty_ = false;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
};

}  // namespace mw
