// How a label's text is laid out in its box, as the renderer draws it: wrapped at spaces in a box two
// lines tall or more, kept on one line and shrunk in a shorter one, never below its floor.
#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mw {
namespace {

// Every glyph half an em wide; lines one em apart.
const GlyphAdvance kHalfEm = [](char32_t) { return 0.5f; };

std::vector<char32_t> Codepoints(const std::u32string& s) { return {s.begin(), s.end()}; }

TEST(TextLayout, FitsAtItsSizeShrinksInOneLineBoxesAndWrapsInTallOnes) {
    std::vector<TextLine> lines;
    // "Give up" is 7 glyphs: 140 units wide at 40.
    TextFit fit = FitText(Codepoints(U"Give up"), 40, 0.7f, 200, 50, 1.0f, 1.0f, kHalfEm, lines);
    EXPECT_TRUE(fit.fits);
    EXPECT_FLOAT_EQ(fit.size, 40);
    ASSERT_EQ(lines.size(), 1u);

    // 160 wide at 40 in a 130-wide, one-line box: shrunk on one line (to 32, the first 2 % step that fits).
    fit = FitText(Codepoints(U"Give up!"), 40, 0.7f, 130, 50, 1.0f, 1.0f, kHalfEm, lines);
    EXPECT_TRUE(fit.fits);
    EXPECT_EQ(lines.size(), 1u) << "a caption does not wrap";
    EXPECT_NEAR(fit.size, 32.0f, 0.01f);
    EXPECT_LE(fit.width, 130.0f);

    // The same words in a box three lines tall wrap at full size.
    fit = FitText(Codepoints(U"Give up!"), 40, 0.7f, 130, 120, 1.0f, 1.0f, kHalfEm, lines);
    EXPECT_TRUE(fit.fits);
    EXPECT_FLOAT_EQ(fit.size, 40);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].end - lines[0].begin, 4u);  // "Give"

    // Too long even at the floor: drawn at the floor, and said not to fit.
    fit = FitText(Codepoints(U"Abandonner la partie"), 40, 0.7f, 130, 50, 1.0f, 1.0f, kHalfEm, lines);
    EXPECT_FALSE(fit.fits);
    EXPECT_FLOAT_EQ(fit.size, 28);

    // A label that may not shrink keeps its size.
    fit = FitText(Codepoints(U"Give up!"), 40, 1.0f, 130, 50, 1.0f, 1.0f, kHalfEm, lines);
    EXPECT_FALSE(fit.fits);
    EXPECT_FLOAT_EQ(fit.size, 40);

    // Fitted to its width: one line, shrunk as far as it takes, the floor not applied.
    fit = FitText(Codepoints(U"Abandonner la partie"), 40, 0.7f, 130, 120, 1.0f, 1.0f, kHalfEm, lines, true);
    EXPECT_TRUE(fit.fits);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_NEAR(fit.size, 13.0f, 0.01f);

    // Explicit line breaks count in a tall box: two lines of 3 at 40 need 80 units of height.
    fit = FitText(Codepoints(U"One\nTwo"), 40, 0.7f, 200, 80, 1.0f, 1.0f, kHalfEm, lines);
    EXPECT_TRUE(fit.fits);
    EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
}  // namespace mw
