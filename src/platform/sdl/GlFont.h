// A font for the user interface: its glyphs as signed distance fields in one atlas texture, so that
// labels stay sharp at every size and pop tween. The atlas comes ready-made from content/fonts/
// (<name>-atlas.png and <name>-atlas.txt, made by tools/fonts); a character it lacks is rendered
// from the font file the first time a label needs it, the file being opened only then. Without an
// atlas every glyph is rendered from the font file as it is first needed.
#pragma once

#include "platform/assets/Assets.h"
#include "platform/sdl/FontAtlas.h"

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <vector>

namespace mw {

class GlFont {
public:
    using Glyph = FontAtlas::Glyph;

    // Loads the atlas of content/fonts... `name` is the resource without extension
    // ("fonts/Comfortaa-Bold"); ok() is false (and the reason logged) when neither the atlas nor
    // the font file can be read.
    GlFont(const Assets& assets, const std::string& name);
    ~GlFont();
    GlFont(const GlFont&) = delete;
    GlFont& operator=(const GlFont&) = delete;

    bool ok() const { return ok_; }
    // True when the glyphs came from the ready-made atlas.
    bool fromAtlasFile() const { return fromFile_; }
    const Glyph& Get(char32_t codepoint);
    // Kerning between two glyphs in ems.
    float Kerning(char32_t left, char32_t right);
    float ascender() const { return atlas_.ascender(); }
    float lineHeight() const { return atlas_.lineHeight(); }
    GLuint texture() const { return texture_; }
    // Uploads glyphs added since the last call.
    void Flush();

    // The decoded code points of UTF-8 text (a broken sequence becomes U+FFFD).
    static void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

private:
    // Opens the font file the first time a glyph or a kerning pair needs it.
    void NeedFace();

    Assets assets_;
    std::string name_;
    FontAtlas atlas_;
    bool ok_ = false;
    bool fromFile_ = false;
    bool faceTried_ = false;
    GLuint texture_ = 0;
};

}  // namespace mw
