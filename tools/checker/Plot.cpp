// A small raster plot: no text engine, just a 3 × 5 pixel digit font scaled up for the axis figures.
#include "Plot.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace mw::checker {
namespace {

// Paints the level rows of a report's CSV text into an RGB buffer in memory and writes it out as a
// PNG. LevelRows picks the figures out of the text, WritePlot turns levels and rates into pixel
// positions, and Canvas does the drawing. Nothing is blended, so a later shape covers an earlier
// one: the order runs from grid lines through axes, floor and bot line to the dots, and saving
// comes last.
struct Rgb {
    uint8_t r, g, b;
};

class Canvas {
public:
    // Three bytes per pixel, row by row from the top; 255 everywhere makes the background white.
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h * 3), 255) {}

    void Set(int x, int y, Rgb c) {
        // The clipping for the whole class: Rect, Line and Text all draw through Set and may run
        // over the edge.
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        uint8_t* p = &px_[static_cast<size_t>((y * w_ + x) * 3)];
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
    void Rect(int x0, int y0, int x1, int y1, Rgb c) {
        // Both corners are included, so a span from x - 1 to x + 1 is three pixels wide.
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Set(x, y, c);
    }
    void Line(int x0, int y0, int x1, int y1, Rgb c) {
        // One step per pixel of the longer side leaves no gaps: from (0, 0) to (4, 2) there are 4
        // steps and 5 pixels.
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            // A line of length zero has no steps; t is then 0, which avoids the division and still
            // sets one pixel.
            const double t = steps ? static_cast<double>(i) / steps : 0;
            Set(static_cast<int>(std::lround(x0 + t * (x1 - x0))), static_cast<int>(std::lround(y0 + t * (y1 - y0))), c);
        }
    }
    // Digits, '%' and '-' in a 3 × 5 font, `scale` pixels per font pixel, left edge at x.
    void Text(int x, int y, const std::string& text, int scale, Rgb c) {
        // Each glyph is 15 characters, three per row from the top, where '1' paints a block of
        // scale by scale pixels. The index is the digit itself, so the order matters.
        static const char* const glyphs[] = {
            "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
            "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111",
        };
        for (char ch : text) {
            const char* g = ch >= '0' && ch <= '9' ? glyphs[ch - '0'] : ch == '%' ? "101001010100101"
                                                                        : ch == '-' ? "000000111000000"
                                                                                    : "000000000000000";
            for (int i = 0; i < 15; ++i)
                if (g[i] == '1') Rect(x + (i % 3) * scale, y + (i / 3) * scale, x + (i % 3 + 1) * scale - 1,
                                      y + (i / 3 + 1) * scale - 1, c);
            // Three font pixels for the glyph and one for the gap, so 8 pixels per character at
            // scale 2. An unknown character paints nothing but moves on as well.
            x += 4 * scale;
        }
    }
    void Save(const std::string& path) const {
        if (!stbi_write_png(path.c_str(), w_, h_, 3, px_.data(), w_ * 3)) throw std::runtime_error("cannot write " + path);
    }

private:
    int w_, h_;
    std::vector<uint8_t> px_;
};

struct Row {
    int id = 0;
    double bot = 0, casual = 0;
};

// The level rows of the report: kind,id,cubes,distinct_pictures,win_rate_percent,time,casual,...
std::vector<Row> LevelRows(const std::string& csv) {
    std::vector<Row> rows;
    // Starting at the first line feed skips the column headings; a text without a line feed yields
    // no rows.
    size_t start = csv.find('\n');
    while (start != std::string::npos && start + 1 < csv.size()) {
        const size_t end = csv.find('\n', start + 1);
        const std::string line = csv.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
        start = end;
        std::vector<std::string> f;
        for (size_t a = 0, b;; a = b + 1) {
            b = line.find(',', a);
            f.push_back(line.substr(a, b == std::string::npos ? std::string::npos : b - a));
            if (b == std::string::npos) break;
        }
        // Field 6 is read below, hence at least seven fields. Shape rows and short lines are
        // passed over silently, while a level row with a figure that is not a number makes stoi or
        // stod throw.
        if (f.size() < 7 || f[0] != "level") continue;
        rows.push_back({std::stoi(f[1]), std::stod(f[4]), std::stod(f[6])});
    }
    return rows;
}

}  // namespace

void WritePlot(const std::string& path, const std::string& csv) {
    const std::vector<Row> rows = LevelRows(csv);
    std::vector<const Row*> levels;
    for (const Row& r : rows) levels.push_back(&r);
    if (levels.empty()) throw std::runtime_error("no level rows to plot");
    // The X scale ends at the last row's id, so rows are expected in rising order; a larger id
    // earlier on would land past the right end of the plot.
    const int last = levels.back()->id;
    constexpr int left = 60, right = 20, top = 20, bottom = 40, plotW = 1440, plotH = 400;
    Canvas c(left + plotW + right, top + plotH + bottom);
    // With last = 718, level 1 falls on pixel 60 and level 718 on 60 + 1439 = 1499. The max avoids
    // a division by zero when level 1 is the only row.
    const auto X = [&](double level) { return left + static_cast<int>(std::lround((level - 1) * (plotW - 1) / std::max(1, last - 1))); };
    // Pixel rows count downwards, so the rate is turned over: 100 % is at 20, 0 % at 419 and 30 %
    // at 299.
    const auto Y = [&](double rate) { return top + static_cast<int>(std::lround((100 - rate) * (plotH - 1) / 100)); };
    const Rgb grid{225, 225, 225}, axis{90, 90, 90};
    for (int rate = 0; rate <= 100; rate += 10) {
        c.Line(left, Y(rate), left + plotW - 1, Y(rate), grid);
        // Figures at scale 2 are 10 pixels high, so 5 up centres them on their line. Below, 12 to
        // the left centres a three-digit level.
        c.Text(left - 46, Y(rate) - 5, std::to_string(rate) + "%", 2, axis);
    }
    for (int level = 50; level <= last; level += 50) {
        c.Line(X(level), top, X(level), top + plotH - 1, grid);
        c.Text(X(level) - 12, top + plotH + 10, std::to_string(level), 2, axis);
    }
    c.Line(left, top, left, top + plotH - 1, axis);
    c.Line(left, top + plotH - 1, left + plotW - 1, top + plotH - 1, axis);
    // Fixed at 30, whatever --floor says on the command line.
    c.Line(left, Y(30), left + plotW - 1, Y(30), Rgb{220, 40, 40});  // the floor
    for (size_t i = 1; i < levels.size(); ++i)
        c.Line(X(levels[i - 1]->id), Y(levels[i - 1]->bot), X(levels[i]->id), Y(levels[i]->bot),
               Rgb{150, 150, 150});
    for (const Row* r : levels) {
        const Rgb dot = r->id % 7 == 0 ? Rgb{240, 140, 0} : Rgb{30, 90, 200};
        const int x = X(r->id), y = Y(r->casual);
        c.Rect(x - 1, y - 1, x + 1, y + 1, dot);
    }
    c.Save(path);
}

}  // namespace mw::checker
