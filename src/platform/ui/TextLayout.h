// How a label's text is laid out in its rectangle, shared by the renderer and the tests that check
// that every text fits: lines broken at spaces where a line would pass the rectangle's width (and at
// '\n'), and the size the label is drawn at: its font size, or smaller down to its floor
// (Text::minFontScale) when the lines at full size are wider or taller than the rectangle.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class Text;

// A glyph's advance in ems (1 = the font size).
using GlyphAdvance = std::function<float(char32_t)>;

struct TextLine {
    size_t begin = 0, end = 0;  // code points [begin, end)
    float width = 0;
};

// The lines of `codepoints` at `size` for a rectangle `maxWidth` wide. A word wider than the
// rectangle keeps its line.
void BreakLines(const std::vector<char32_t>& codepoints, float size, float maxWidth, const GlyphAdvance& advance,
                std::vector<TextLine>& lines);

struct TextFit {
    float size = 0;          // the size drawn at
    bool fits = false;       // at that size every line is within the width and the block within the height
    float width = 0, height = 0;  // of the widest line and of the block, at that size
};

// The largest size from `fontSize` down to `fontSize * minScale` (in steps of 2 %) at which the text
// fits `width` x `height`, with lines `lineHeightEms * lineSpacing` apart; the floor when none fits.
// A box less than two lines tall at `fontSize` never wraps its text. `lines` holds the lines at the
// size chosen.
// With `fitToWidth` the text is never wrapped and shrinks to the width whatever it takes, no floor
// (Text::fitToWidth).
TextFit FitText(const std::vector<char32_t>& codepoints, float fontSize, float minScale, float width, float height,
                float lineHeightEms, float lineSpacing, const GlyphAdvance& advance, std::vector<TextLine>& lines,
                bool fitToWidth = false);

// The advances and line height of a font, read from its ready-made atlas metrics
// (content/fonts/<name>-atlas.txt), for code that lays text out without drawing it.
class FontMetrics {
public:
    // False (and `error`) for text that is not an atlas's metrics.
    bool Read(std::string_view metrics, std::string& error);
    // In ems; a character the atlas lacks counts as its '?'.
    float Advance(char32_t c) const;
    float lineHeight() const { return lineHeight_; }
    bool Has(char32_t c) const;

private:
    std::vector<std::pair<char32_t, float>> advances_;  // sorted by code point
    float lineHeight_ = 0;
};

}  // namespace mw
