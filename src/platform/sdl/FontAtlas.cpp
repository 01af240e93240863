#include "platform/sdl/FontAtlas.h"

#include FT_MODULE_H

#include <algorithm>
#include <cstring>
#include <sstream>

namespace mw {

FontAtlas::FontAtlas() : pixels_(static_cast<size_t>(kSize) * kSize, 0) {
    // The default metrics of a face that is never opened.
    ascender_ = static_cast<long>(0.8f * 64 * kPixelSize);
    // In 26.6 units, 64 to the pixel: 1.2 * 64 * 48 gives 3686, which lineHeight() turns back into
    // about 1.2 em.
    lineHeight_ = static_cast<long>(1.2f * 64 * kPixelSize);
}

FontAtlas::~FontAtlas() {
    // The face goes first, because closing the library destroys its faces and would leave this
    // handle dangling.
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

bool FontAtlas::OpenFace(std::string bytes, std::string& error) {
    // A second call keeps the first font and ignores the new bytes.
    if (face_ != nullptr) return true;
    if (library_ == nullptr && FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        error = "FreeType cannot start";
        return false;
    }
    // FreeType does not copy a memory font, so the bytes must be in their final place before the
    // face is opened and stay untouched while it lives.
    bytes_ = std::move(bytes);
    if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes_.data()), static_cast<FT_Long>(bytes_.size()),
                           0, &face_) != 0) {
        face_ = nullptr;
        error = "FreeType cannot read the font";
        return false;
    }
    FT_Set_Pixel_Sizes(face_, 0, kPixelSize);
    FT_Int32 spread = kSpread;
    // The spread belongs to the library's distance field renderer, not to the face, so it is set
    // before any glyph is rendered.
    FT_Property_Set(library_, "sdf", "spread", &spread);
    const auto& m = face_->size->metrics;
    // An atlas read from a file keeps the metrics it was made with.
    if (raws_.empty()) {
        ascender_ = m.ascender;
        lineHeight_ = m.height;
    }
    return true;
}

// Packs glyphs left to right at the pen, with one empty pixel between neighbours: two glyphs 30
// wide in a fresh atlas land at x = 1 and x = 32. One that overruns the row opens a new row below
// the tallest glyph so far. On false, x and y are not written.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
    if (penX_ + w + 1 > kSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 > kSize || w + 2 > kSize) return false;
    x = penX_;
    y = penY_;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

// Counts from row 0 and includes the gap row: a pen at y = 1 with a row 40 high gives 42.
int FontAtlas::usedRows() const { return std::min(kSize, penY_ + rowHeight_ + 1); }

FontAtlas::Raw FontAtlas::Rasterise(char32_t codepoint) {
    Raw raw;
    if (!face_) return raw;
    FT_UInt index = FT_Get_Char_Index(face_, codepoint);
    // If the font lacks '?' as well, the index stays 0, the font's own missing-glyph shape.
    if (index == 0 && codepoint != U'?') index = FT_Get_Char_Index(face_, U'?');
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) != 0) return raw;
    const FT_GlyphSlot slot = face_->glyph;
    // Taken before the returns below, so a space, or a glyph that finds no room, still moves the
    // pen although it is invisible.
    raw.advance = slot->advance.x;
    if (slot->outline.n_points <= 0 || FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) return raw;
    const FT_Bitmap& bm = slot->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    int x = 0, y = 0;
    if (w <= 0 || h <= 0 || !Place(w, h, x, y)) return raw;
    // Copied row by row, since the bitmap's pitch differs from the atlas width.
    for (int row = 0; row < h; ++row)
        std::memcpy(&pixels_[static_cast<size_t>(y + row) * kSize + static_cast<size_t>(x)],
                    bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch, static_cast<size_t>(w));
    raw = {x, y, w, h, slot->bitmap_left, slot->bitmap_top, slot->advance.x, true};
    dirty_ = true;
    return raw;
}

void FontAtlas::Keep(char32_t codepoint, const Raw& raw, bool fromFile) {
    Glyph g;
    // From 26.6 to ems: an advance of 1536 is 24 pixels, and 24 / 48 gives 0.5.
    g.advance = static_cast<float>(raw.advance) / 64.0f / kPixelSize;
    if (raw.visible) {
        g.u0 = static_cast<float>(raw.x) / kSize;
        g.v0 = static_cast<float>(raw.y) / kSize;
        g.u1 = static_cast<float>(raw.x + raw.w) / kSize;
        g.v1 = static_cast<float>(raw.y + raw.h) / kSize;
        g.width = static_cast<float>(raw.w) / kPixelSize;
        g.height = static_cast<float>(raw.h) / kPixelSize;
        g.left = static_cast<float>(raw.left) / kPixelSize;
        g.top = static_cast<float>(raw.top) / kPixelSize;
        g.visible = true;
    }
    g.fromFile = fromFile;
    glyphs_[codepoint] = g;
    raws_[codepoint] = raw;
}

const FontAtlas::Glyph& FontAtlas::Get(char32_t codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    // Invisible results are stored too, so the face is not asked again for the same character.
    Keep(codepoint, Rasterise(codepoint), false);
    return glyphs_[codepoint];
}

bool FontAtlas::HasGlyph(char32_t codepoint) const {
    return face_ != nullptr && FT_Get_Char_Index(face_, codepoint) != 0;
}

float FontAtlas::Kerning(char32_t left, char32_t right) {
    if (KernedInFile(left, right)) {
        const auto k = kerning_.find({left, right});
        // A pair absent from the table has no kerning, as Fill leaves zeros out.
        return k == kerning_.end() ? 0.0f : static_cast<float>(k->second) / 64.0f / kPixelSize;
    }
    if (!face_ || !FT_HAS_KERNING(face_)) return 0;
    FT_Vector k{};
    if (FT_Get_Kerning(face_, FT_Get_Char_Index(face_, left), FT_Get_Char_Index(face_, right), FT_KERNING_DEFAULT, &k) != 0)
        return 0;
    return static_cast<float>(k.x) / 64.0f / kPixelSize;
}

// Pairs are ordered and include a character with itself, so 100 code points mean 10000 kerning
// queries.
void FontAtlas::Fill(const std::vector<char32_t>& codepoints) {
    for (char32_t c : codepoints) Get(c);
    kerning_.clear();
    if (!face_ || !FT_HAS_KERNING(face_)) return;
    for (char32_t a : codepoints)
        for (char32_t b : codepoints) {
            FT_Vector k{};
            if (FT_Get_Kerning(face_, FT_Get_Char_Index(face_, a), FT_Get_Char_Index(face_, b), FT_KERNING_DEFAULT, &k) == 0 &&
                k.x != 0)
                kerning_[{a, b}] = k.x;
        }
}

std::string FontAtlas::Metrics() const {
    std::ostringstream out;
    // Read expects these first four lines in exactly this order; the glyph and kern lines after
    // them may come in any order.
    out << "font-atlas 1\n";
    out << "size " << kSize << ' ' << kPixelSize << ' ' << kSpread << '\n';
    out << "metrics " << ascender_ << ' ' << lineHeight_ << '\n';
    out << "pen " << penX_ << ' ' << penY_ << ' ' << rowHeight_ << '\n';
    for (const auto& [c, r] : raws_)
        out << "glyph " << static_cast<unsigned long>(c) << ' ' << r.x << ' ' << r.y << ' ' << r.w << ' ' << r.h << ' '
            << r.left << ' ' << r.top << ' ' << r.advance << ' ' << (r.visible ? 1 : 0) << '\n';
    for (const auto& [pair, k] : kerning_)
        out << "kern " << static_cast<unsigned long>(pair.first) << ' ' << static_cast<unsigned long>(pair.second) << ' '
            << k << '\n';
    return out.str();
}

bool FontAtlas::Read(std::string_view metrics, const std::vector<std::uint8_t>& pixels, std::string& error) {
    std::istringstream in{std::string(metrics)};
    std::string word;
    int version = 0, size = 0, pixelSize = 0, spread = 0;
    auto fail = [&](const std::string& why) {
        error = why;
        glyphs_.clear();
        raws_.clear();
        kerning_.clear();
        penX_ = penY_ = 1;
        rowHeight_ = 0;
        std::fill(pixels_.begin(), pixels_.end(), 0);
        return false;
    };
    if (!(in >> word >> version) || word != "font-atlas" || version != 1) return fail("not a font atlas");
    if (!(in >> word >> size >> pixelSize >> spread) || word != "size" || size != kSize || pixelSize != kPixelSize ||
        spread != kSpread)
        return fail("an atlas of other sizes");
    long ascender = 0, lineHeight = 0;
    if (!(in >> word >> ascender >> lineHeight) || word != "metrics") return fail("no metrics line");
    int penX = 0, penY = 0, row = 0;
    // Compared by subtraction: a sum of two numbers from the file may not fit an int.
    if (!(in >> word >> penX >> penY >> row) || word != "pen" || penX < 1 || penY < 1 || row < 0 || penX > kSize ||
        penY > kSize || row > kSize - penY)
        return fail("no pen line");
    const int rows = std::min(kSize, penY + row + 1);
    if (pixels.size() < static_cast<size_t>(rows) * kSize) return fail("the picture is smaller than the atlas");
    std::vector<std::pair<char32_t, Raw>> glyphs;
    std::vector<std::pair<std::pair<char32_t, char32_t>, long>> kerning;
    while (in >> word) {
        if (word == "glyph") {
            unsigned long c = 0;
            Raw r;
            int visible = 0;
            if (!(in >> c >> r.x >> r.y >> r.w >> r.h >> r.left >> r.top >> r.advance >> visible) || c > 0x10FFFF)
                return fail("a bad glyph line");
            r.visible = visible != 0;
            if (r.visible && (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.x > kSize || r.y > rows ||
                              r.w > kSize - r.x || r.h > rows - r.y))
                return fail("a glyph outside the atlas");
            glyphs.emplace_back(static_cast<char32_t>(c), r);
        } else if (word == "kern") {
            unsigned long a = 0, b = 0;
            long k = 0;
            if (!(in >> a >> b >> k) || a > 0x10FFFF || b > 0x10FFFF) return fail("a bad kerning line");
            kerning.push_back({{static_cast<char32_t>(a), static_cast<char32_t>(b)}, k});
        } else {
            return fail("an unknown line: " + word);
        }
    }
    std::copy(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(rows) * kSize, pixels_.begin());
    std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(rows) * kSize, pixels_.end(), 0);
    ascender_ = ascender;
    lineHeight_ = lineHeight;
    penX_ = penX;
    penY_ = penY;
    rowHeight_ = row;
    glyphs_.clear();
    raws_.clear();
    for (const auto& [c, r] : glyphs) Keep(c, r, true);
    kerning_.clear();
    for (const auto& [pair, k] : kerning) kerning_[pair] = k;
    dirty_ = true;
    return true;
}

}  // namespace mw
