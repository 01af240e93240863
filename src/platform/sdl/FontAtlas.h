// The glyphs of one font as signed distance fields in one atlas picture, with their metrics: made
// ahead of time by tools/fonts (the atlas picture and its metrics text under content/fonts/), read
// back at start, and grown at run time from the font file for a character the atlas lacks. Kept
// free of GL so that the tool and the renderer share it.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mw {

class FontAtlas {
public:
    static constexpr int kSize = 1024;      // the atlas is kSize x kSize, one byte a pixel
    static constexpr int kPixelSize = 48;   // the size glyphs are rasterised at
    static constexpr int kSpread = 6;       // pixels of distance field around each glyph

    struct Glyph {
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas
        // In units of the font size (1 = one em): the bitmap's size and its offset from the pen,
        // y up; the pen's advance.
        float width = 0, height = 0, left = 0, top = 0, advance = 0;
        bool visible = false;
        // Read from the atlas file: its kerning with another such glyph is in the file's table.
        bool fromFile = false;
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The font file's bytes, kept while the atlas lives; false (and `error`) when FreeType cannot
    // read them.
    bool OpenFace(std::string bytes, std::string& error);
    bool hasFace() const { return face_ != nullptr; }
    // The face has a glyph of its own for `codepoint` (false without a face).
    bool HasGlyph(char32_t codepoint) const;

    // Reads an atlas written by Metrics() and its picture (one byte a pixel, kSize wide, at least
    // as many rows as the metrics use); false (and `error`) for anything else, the atlas then empty.
    bool Read(std::string_view metrics, const std::vector<std::uint8_t>& pixels, std::string& error);
    // The metrics as text: sizes, pen, every glyph in code point order and the kerning table.
    std::string Metrics() const;

    // The glyph of `codepoint`, rasterised from the face the first time it is asked for (a
    // character the font lacks gives its '?'); without a face, an invisible glyph.
    const Glyph& Get(char32_t codepoint);
    // The glyph if it is in the atlas already, or null.
    const Glyph* Find(char32_t codepoint) const {
        const auto it = glyphs_.find(codepoint);
        return it == glyphs_.end() ? nullptr : &it->second;
    }
    // Both glyphs came from the file, so the file's table knows their kerning.
    bool KernedInFile(char32_t left, char32_t right) const {
        const Glyph* l = Find(left);
        const Glyph* r = Find(right);
        return l != nullptr && r != nullptr && l->fromFile && r->fromFile;
    }
    // Kerning between two glyphs in ems: from the file's table when both came from the file,
    // otherwise from the face (0 without one).
    float Kerning(char32_t left, char32_t right);
    // The tool: rasterises every code point and fills the kerning table for all their pairs.
    void Fill(const std::vector<char32_t>& codepoints);

    float ascender() const { return static_cast<float>(ascender_) / 64.0f / kPixelSize; }
    float lineHeight() const { return static_cast<float>(lineHeight_) / 64.0f / kPixelSize; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Rows of the atlas in use (the rest are empty).
    int usedRows() const;
    // Pixels changed since the last call of TakeDirty.
    bool TakeDirty() {
        const bool d = dirty_;
        dirty_ = false;
        return d;
    }

private:
    // A glyph as integers, exactly as FreeType gave it: what the file stores.
    struct Raw {
        int x = 0, y = 0, w = 0, h = 0, left = 0, top = 0;
        long advance = 0;  // 26.6
        bool visible = false;
    };
    bool Place(int w, int h, int& x, int& y);
    Raw Rasterise(char32_t codepoint);
    void Keep(char32_t codepoint, const Raw& raw, bool fromFile);

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    std::string bytes_;  // FreeType reads the face from here while it lives
    long ascender_ = 0, lineHeight_ = 0;  // 26.6
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::map<char32_t, Raw> raws_;
    std::map<std::pair<char32_t, char32_t>, long> kerning_;  // 26.6, non-zero pairs only
    bool dirty_ = false;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
};

}  // namespace mw
