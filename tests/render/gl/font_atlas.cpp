// The ready-made font atlas: what content/fonts holds is what the font renders, a character the
// atlas lacks is rendered from the font below the atlas's glyphs, and a broken atlas is refused.
#include "platform/assets/Assets.h"
#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/ImageFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace mw {
namespace {

// Two routes to the same glyphs are played against each other: metrics text and picture read from
// content, and the typeface file rendered on the spot. The first test reads the stored atlas with
// no face open, compares it glyph by glyph with a freshly rendered one, then opens the face on it
// and asks for one more character. The second feeds damaged variants of the same stored data to
// Read. Both start from CommittedAtlas, so they need the content folder under the source
// directory.
const Assets kContent{std::string(MARLOWIN_SOURCE_DIR) + "/content"};
constexpr const char* kFont = "fonts/Comfortaa-Bold";

struct CommittedAtlas {
    std::string metrics;
    std::vector<std::uint8_t> pixels;
    CommittedAtlas() {
        metrics = kContent.LoadBytes(std::string(kFont) + "-atlas.txt").bytes;
        ImageRgba image;
        std::string error;
        EXPECT_TRUE(DecodeImage(kContent.LoadBytes(std::string(kFont) + "-atlas.png").bytes, image, error)) << error;
        pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
        // The decoded picture has four bytes a pixel and the atlas one, so just the first channel
        // is kept: pixel 5 comes from byte 20.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = image.pixels[i * 4];
    }
};

std::string FontBytes() { return kContent.LoadBytes(std::string(kFont) + ".ttf").bytes; }

// The distance field of one glyph, cut out of its atlas.
std::vector<std::uint8_t> Field(const FontAtlas& atlas, const FontAtlas::Glyph& g) {
    std::vector<std::uint8_t> out;
    // Adding a half before the cast rounds to the nearest pixel. A product of 99.9999 would
    // otherwise truncate to 99 and shift the cut by one.
    const int x0 = static_cast<int>(g.u0 * FontAtlas::kSize + 0.5f), x1 = static_cast<int>(g.u1 * FontAtlas::kSize + 0.5f);
    const int y0 = static_cast<int>(g.v0 * FontAtlas::kSize + 0.5f), y1 = static_cast<int>(g.v1 * FontAtlas::kSize + 0.5f);
    // The far edges are exclusive, so a glyph with an empty rectangle gives an empty field, and
    // two such fields compare equal.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) out.push_back(atlas.pixels()[static_cast<size_t>(y) * FontAtlas::kSize + static_cast<size_t>(x)]);
    return out;
}

TEST(FontAtlas, TheCommittedAtlasIsWhatTheFontRendersAndGrowsBelowItsGlyphs) {
    const CommittedAtlas file;
    FontAtlas ready;
    std::string error;
    ASSERT_TRUE(ready.Read(file.metrics, file.pixels, error)) << error;
    ASSERT_FALSE(ready.hasFace());
    FontAtlas fresh;
    ASSERT_TRUE(fresh.OpenFace(FontBytes(), error)) << error;
    EXPECT_FLOAT_EQ(ready.ascender(), fresh.ascender());
    EXPECT_FLOAT_EQ(ready.lineHeight(), fresh.lineHeight());
    // Latin, the accents of the text tables, Cyrillic and Vietnamese's stacked marks.
    for (const char32_t c : std::u32string(U"Level 12 TAP TO SELECT? gjqy! Nível Уровень İş Màn tự động")) {
        SCOPED_TRACE(static_cast<int>(c));
        const FontAtlas::Glyph* g = ready.Find(c);
        ASSERT_NE(g, nullptr) << "not in the atlas";
        const FontAtlas::Glyph& f = fresh.Get(c);
        EXPECT_EQ(g->visible, f.visible);
        EXPECT_FLOAT_EQ(g->advance, f.advance);
        EXPECT_FLOAT_EQ(g->width, f.width);
        EXPECT_FLOAT_EQ(g->left, f.left);
        EXPECT_FLOAT_EQ(g->top, f.top);
        EXPECT_EQ(Field(ready, *g), Field(fresh, f));
    }
    // Kerning from the table is the face's.
    for (const auto& [a, b] : {std::pair{U'A', U'V'}, std::pair{U'T', U'o'}, std::pair{U'L', U'T'}, std::pair{U'1', U'2'}})
        EXPECT_FLOAT_EQ(ready.Kerning(a, b), fresh.Kerning(a, b));

    // A character the atlas lacks: rendered from the face, placed where no atlas glyph is: every
    // pixel outside its own rectangle stays as the file had it.
    const std::vector<std::uint8_t> before = ready.pixels();
    ASSERT_EQ(ready.Find(U'\u03bb'), nullptr);
    ASSERT_TRUE(ready.OpenFace(FontBytes(), error)) << error;
    const FontAtlas::Glyph& added = ready.Get(U'\u03bb');
    ASSERT_TRUE(added.visible);
    EXPECT_EQ(Field(ready, added), Field(fresh, fresh.Get(U'\u03bb')));
    const float x0 = added.u0 * FontAtlas::kSize, x1 = added.u1 * FontAtlas::kSize;
    const float y0 = added.v0 * FontAtlas::kSize, y1 = added.v1 * FontAtlas::kSize;
    size_t changedOutside = 0;
    for (int y = 0; y < FontAtlas::kSize; ++y)
        for (int x = 0; x < FontAtlas::kSize; ++x) {
            const size_t i = static_cast<size_t>(y) * FontAtlas::kSize + static_cast<size_t>(x);
            const bool inside = static_cast<float>(x) >= x0 && static_cast<float>(x) < x1 && static_cast<float>(y) >= y0 &&
                                static_cast<float>(y) < y1;
            if (!inside && ready.pixels()[i] != before[i]) ++changedOutside;
        }
    EXPECT_EQ(changedOutside, 0u) << "the new glyph was written over the atlas";
    for (const char32_t c : std::u32string(U"AgQ")) {
        const FontAtlas::Glyph* g = ready.Find(c);
        ASSERT_NE(g, nullptr);
        const bool apart = g->u1 <= added.u0 || added.u1 <= g->u0 || g->v1 <= added.v0 || added.v1 <= g->v0;
        EXPECT_TRUE(apart) << "the new glyph shares its place with " << static_cast<char>(c);
    }
    EXPECT_FLOAT_EQ(ready.ascender(), fresh.ascender()) << "opening the face changed the atlas's metrics";
}

TEST(FontAtlas, ABrokenAtlasIsRefusedAndLeavesItEmpty) {
    const CommittedAtlas file;
    const std::string& good = file.metrics;
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // The pen's line, whatever the atlas holds now.
    const size_t penAt = good.find("\npen ") + 1;
    const std::string penLine = good.substr(penAt, good.find('\n', penAt) - penAt);
    struct Case {
        const char* what;
        std::string metrics;
        size_t pixels;
    };
    const Case cases[] = {
        {"not an atlas", "hello 1\n", file.pixels.size()},
        {"another version", replaced("font-atlas 1", "font-atlas 2"), file.pixels.size()},
        {"other sizes", replaced("size 1024 48 6", "size 512 48 6"), file.pixels.size()},
        {"a glyph outside the atlas", good + "glyph 233 1000 10 60 60 0 0 100 1\n", file.pixels.size()},
        {"a glyph line cut short", good + "glyph 233 1 1\n", file.pixels.size()},
        // Numbers whose sums do not fit an int.
        {"a glyph whose place and size overflow", good + "glyph 233 2000000000 0 2000000000 10 0 0 0 1\n",
         file.pixels.size()},
        {"a glyph whose row and height overflow", good + "glyph 233 0 2000000000 10 2000000000 0 0 0 1\n",
         file.pixels.size()},
        {"a pen whose row overflows", replaced(penLine, "pen 1 2147483000 2147483000"), file.pixels.size()},
        {"an unknown line", good + "sparkle 3\n", file.pixels.size()},
        {"a picture smaller than the atlas", good, 100 * static_cast<size_t>(FontAtlas::kSize)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontAtlas atlas;
        std::string error;
        const std::vector<std::uint8_t> pixels(file.pixels.begin(), file.pixels.begin() + static_cast<std::ptrdiff_t>(c.pixels));
        EXPECT_FALSE(atlas.Read(c.metrics, pixels, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(atlas.Find(U'A'), nullptr);
    }
}

}  // namespace
}  // namespace mw
