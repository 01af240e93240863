// Glyphs as distance fields in one atlas.
#include "platform/sdl/GlFont.h"

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cstring>

namespace mw {
namespace {

constexpr int kAtlasSize = 1024;
constexpr int kPixelSize = 48;  // the size glyphs are rasterised at
constexpr int kSpread = 6;      // pixels of distance field around each glyph

}  // namespace

GlFont::GlFont(const Assets& assets, const std::string& name) {
    const AssetData data = assets.LoadBytes(name + ".ttf");
    if (!data) {
        Log::Warning("font " + name + ".ttf: " + AssetStatusName(data.status) + "; labels are not drawn");
        return;
    }
    bytes_ = data.bytes;
    if (FT_Init_FreeType(&library_) != 0) {
        Log::Warning("FreeType cannot start; labels are not drawn");
        return;
    }
    if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(bytes_.data()), static_cast<FT_Long>(bytes_.size()),
                           0, &face_) != 0) {
        Log::Warning("font " + name + ".ttf cannot be read; labels are not drawn");
        face_ = nullptr;
        return;
    }
    FT_Set_Pixel_Sizes(face_, 0, kPixelSize);
    FT_Int32 spread = kSpread;
    FT_Property_Set(library_, "sdf", "spread", &spread);
    const auto& m = face_->size->metrics;
    ascender_ = static_cast<float>(m.ascender) / 64.0f / kPixelSize;
    lineHeight_ = static_cast<float>(m.height) / 64.0f / kPixelSize;
    atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlFont::~GlFont() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

bool GlFont::Place(int w, int h, int& x, int& y) {
    if (penX_ + w + 1 > kAtlasSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 > kAtlasSize || w + 2 > kAtlasSize) return false;
    x = penX_;
    y = penY_;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

const GlFont::Glyph& GlFont::Get(char32_t codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    Glyph g;
    if (face_) {
        FT_UInt index = FT_Get_Char_Index(face_, codepoint);
        if (index == 0 && codepoint != U'?') index = FT_Get_Char_Index(face_, U'?');
        if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) == 0) {
            const FT_GlyphSlot slot = face_->glyph;
            g.advance = static_cast<float>(slot->advance.x) / 64.0f / kPixelSize;
            if (slot->outline.n_points > 0 && FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) == 0) {
                const FT_Bitmap& bm = slot->bitmap;
                const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
                int x = 0, y = 0;
                if (w > 0 && h > 0 && Place(w, h, x, y)) {
                    for (int row = 0; row < h; ++row)
                        std::memcpy(&atlas_[static_cast<size_t>(y + row) * kAtlasSize + static_cast<size_t>(x)],
                                    bm.buffer + static_cast<std::ptrdiff_t>(row) * bm.pitch, static_cast<size_t>(w));
                    g.u0 = static_cast<float>(x) / kAtlasSize;
                    g.v0 = static_cast<float>(y) / kAtlasSize;
                    g.u1 = static_cast<float>(x + w) / kAtlasSize;
                    g.v1 = static_cast<float>(y + h) / kAtlasSize;
                    g.width = static_cast<float>(w) / kPixelSize;
                    g.height = static_cast<float>(h) / kPixelSize;
                    g.left = static_cast<float>(slot->bitmap_left) / kPixelSize;
                    g.top = static_cast<float>(slot->bitmap_top) / kPixelSize;
                    g.visible = true;
                    dirty_ = true;
                } else if (w > 0 && h > 0) {
                    Log::Warning("the glyph atlas is full; some characters are not drawn");
                }
            }
        }
    }
    return glyphs_.emplace(codepoint, g).first->second;
}

float GlFont::Kerning(char32_t left, char32_t right) {
    if (!face_ || !FT_HAS_KERNING(face_)) return 0;
    FT_Vector k{};
    if (FT_Get_Kerning(face_, FT_Get_Char_Index(face_, left), FT_Get_Char_Index(face_, right), FT_KERNING_DEFAULT, &k) != 0)
        return 0;
    return static_cast<float>(k.x) / 64.0f / kPixelSize;
}

void GlFont::Flush() {
    if (!dirty_ || !texture_) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only the rows in use go up.
    const int rows = std::min(kAtlasSize, penY_ + rowHeight_ + 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kAtlasSize, rows, GL_RED, GL_UNSIGNED_BYTE, atlas_.data());
    dirty_ = false;
}

void GlFont::DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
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
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

}  // namespace mw
