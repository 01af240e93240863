#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace mw {

void BreakLines(const std::vector<char32_t>& codepoints, float size, float maxWidth, const GlyphAdvance& advance,
                std::vector<TextLine>& lines) {
    lines.clear();
    size_t lineStart = 0, lastSpace = std::string::npos;
    float width = 0, widthAtSpace = 0;
    for (size_t i = 0; i <= codepoints.size(); ++i) {
        if (i == codepoints.size() || codepoints[i] == U'\n') {
            lines.push_back({lineStart, i, width});
            lineStart = i + 1;
            width = 0;
            lastSpace = std::string::npos;
            continue;
        }
        const char32_t c = codepoints[i];
        if (c == U' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        width += advance(c) * size;
        if (width > maxWidth && lastSpace != std::string::npos && lastSpace > lineStart && c != U' ') {
            lines.push_back({lineStart, lastSpace, widthAtSpace});
            lineStart = lastSpace + 1;
            width = 0;
            for (size_t k = lineStart; k <= i; ++k) width += advance(codepoints[k]) * size;
            lastSpace = std::string::npos;
        }
    }
}

TextFit FitText(const std::vector<char32_t>& codepoints, float fontSize, float minScale, float width, float height,
                float lineHeightEms, float lineSpacing, const GlyphAdvance& advance, std::vector<TextLine>& lines,
                bool fitToWidth) {
    // A hair of slack: a text exactly as wide as its box fits.
    constexpr float kSlack = 0.5f;
    const auto measure = [&](float size, TextFit& fit) {
        float widest = 0;
        for (const TextLine& l : lines) widest = std::max(widest, l.width);
        fit.size = size;
        fit.width = widest;
        fit.height = lineHeightEms * size * lineSpacing * static_cast<float>(lines.size());
        fit.fits = widest <= width + kSlack && fit.height <= height + kSlack;
    };
    TextFit fit;
    if (fitToWidth) {
        BreakLines(codepoints, fontSize, std::numeric_limits<float>::infinity(), advance, lines);
        measure(fontSize, fit);
        if (fit.width <= width || width <= 0) return fit;
        const float size = fontSize * width / fit.width;
        BreakLines(codepoints, size, std::numeric_limits<float>::infinity(), advance, lines);
        measure(size, fit);
        return fit;
    }
    const float floor = fontSize * std::clamp(minScale, 0.0f, 1.0f);
    // A box less than two lines tall keeps its text on one line (a button's caption): it shrinks
    // rather than wraps. A taller one wraps at spaces first.
    const bool oneLine = height < 2.0f * lineHeightEms * fontSize * lineSpacing;
    const float wrapAt = oneLine ? std::numeric_limits<float>::infinity() : width;
    for (int step = 0;; ++step) {
        const float size = std::max(floor, fontSize * (1.0f - 0.02f * static_cast<float>(step)));
        BreakLines(codepoints, size, wrapAt, advance, lines);
        measure(size, fit);
        if (fit.fits || size <= floor) return fit;
    }
}

bool FontMetrics::Read(std::string_view metrics, std::string& error) {
    advances_.clear();
    std::istringstream in{std::string(metrics)};
    std::string word;
    int version = 0, size = 0, pixelSize = 0, spread = 0;
    long ascender = 0, lineHeight = 0;
    if (!(in >> word >> version) || word != "font-atlas" || version != 1) {
        error = "not a font atlas";
        return false;
    }
    if (!(in >> word >> size >> pixelSize >> spread) || word != "size" || pixelSize <= 0 ||
        !(in >> word >> ascender >> lineHeight) || word != "metrics") {
        error = "no size or metrics line";
        return false;
    }
    const float unit = 64.0f * static_cast<float>(pixelSize);  // 26.6 at the rasterised size
    lineHeight_ = static_cast<float>(lineHeight) / unit;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        unsigned long c = 0;
        long x, y, w, h, left, top, advance = 0;
        if (!(fields >> word) || word != "glyph") continue;
        if (!(fields >> c >> x >> y >> w >> h >> left >> top >> advance)) {
            error = "a bad glyph line";
            return false;
        }
        advances_.emplace_back(static_cast<char32_t>(c), static_cast<float>(advance) / unit);
    }
    std::sort(advances_.begin(), advances_.end());
    if (advances_.empty()) {
        error = "no glyphs";
        return false;
    }
    return true;
}

bool FontMetrics::Has(char32_t c) const {
    const auto it = std::lower_bound(advances_.begin(), advances_.end(), std::pair<char32_t, float>{c, -1e30f});
    return it != advances_.end() && it->first == c;
}

float FontMetrics::Advance(char32_t c) const {
    for (const char32_t look : {c, U'?'}) {
        const auto it = std::lower_bound(advances_.begin(), advances_.end(), std::pair<char32_t, float>{look, -1e30f});
        if (it != advances_.end() && it->first == look) return it->second;
    }
    return 0.5f;
}

}  // namespace mw
