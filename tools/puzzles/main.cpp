// make-puzzles: the pictures of the puzzle collection into <out>/Puzzle/Picture<N>.png (N = puzzle
// * 6 + picture, 540 x 540, opaque) and the covers of the nine fragments into
// <out>/Puzzle/Cover<i>.png (310 x 310, transparent around the piece), plus Puzzle/index.csv, for
// people, naming what each picture shows. Same font, same bytes.
//
//   make-puzzles --font FONT.ttf --out DIR [--sheet FILE.png]
//
// --sheet also writes every picture side by side, half covered, for looking at.
#include "Canvas.h"
#include "Covers.h"
#include "Scenes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace mw::puzzles;

namespace {

// Pictures side by side, six to a row: each puzzle's row whole, then again with fragments 1, 3, 5
// and 7 still covered.
RgbaImage Sheet(const std::vector<RgbaImage>& pictures, const std::vector<RgbaImage>& covers) {
    constexpr int kHalf = kPictureSize / 2, kGap = 10;
    RgbaImage sheet;
    sheet.width = kPicturesPerPuzzle * (kHalf + kGap) + kGap;
    sheet.height = 2 * kPuzzles * (kHalf + kGap) + kGap;
    sheet.rgba.assign(static_cast<size_t>(sheet.width * sheet.height * 4), 90);
    for (size_t k = 0; k < 2 * pictures.size(); ++k) {
        const size_t i = k % pictures.size();
        const bool covered = k >= pictures.size();
        const int ox = kGap + static_cast<int>(i % kPicturesPerPuzzle) * (kHalf + kGap);
        const int oy = kGap + static_cast<int>(2 * (i / kPicturesPerPuzzle) + (covered ? 1 : 0)) * (kHalf + kGap);
        for (int y = 0; y < kHalf; ++y)
            for (int x = 0; x < kHalf; ++x) {
                const int px = x * 2, py = y * 2;
                const std::uint8_t* src = &pictures[i].rgba[static_cast<size_t>((py * kPictureSize + px) * 4)];
                int rgb[3] = {src[0], src[1], src[2]};
                for (const int f : {1, 3, 5, 7}) {
                    if (!covered) break;
                    const int cx = px - (f % 3) * kFragmentSize + (kCoverSize - kFragmentSize) / 2;
                    const int cy = py - (f / 3) * kFragmentSize + (kCoverSize - kFragmentSize) / 2;
                    if (cx < 0 || cy < 0 || cx >= kCoverSize || cy >= kCoverSize) continue;
                    const std::uint8_t* c = &covers[static_cast<size_t>(f)].rgba[static_cast<size_t>((cy * kCoverSize + cx) * 4)];
                    for (int k = 0; k < 3; ++k) rgb[k] = (c[k] * c[3] + rgb[k] * (255 - c[3])) / 255;
                }
                std::uint8_t* d = &sheet.rgba[static_cast<size_t>(((oy + y) * sheet.width + ox + x) * 4)];
                d[0] = static_cast<std::uint8_t>(rgb[0]), d[1] = static_cast<std::uint8_t>(rgb[1]);
                d[2] = static_cast<std::uint8_t>(rgb[2]), d[3] = 255;
            }
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv) {
    std::string font, out, sheet;
    bool ok = argc % 2 == 1;
    for (int i = 1; ok && i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--font") font = argv[i + 1];
        else if (arg == "--out") out = argv[i + 1];
        else if (arg == "--sheet") sheet = argv[i + 1];
        else ok = false;
    }
    if (!ok || font.empty() || out.empty()) {
        std::fprintf(stderr, "usage: make-puzzles --font FONT.ttf --out DIR [--sheet FILE.png]\n");
        return 2;
    }
    try {
        EmojiFont emoji(font);
        // Everything is drawn before anything is written: a missing glyph leaves the folder as it was.
        std::vector<RgbaImage> pictures, covers;
        for (int p = 0; p < kPuzzles; ++p)
            for (int q = 0; q < kPicturesPerPuzzle; ++q) pictures.push_back(DrawPicture(p, q, emoji));
        for (int i = 0; i < 9; ++i) covers.push_back(DrawCover(i));
        const fs::path dir = fs::path(out) / "Puzzle";
        fs::create_directories(dir);
        auto write = [](const fs::path& file, const RgbaImage& image) {
            if (!WritePng(file.string(), image)) throw std::runtime_error("cannot write " + file.string());
        };
        for (size_t i = 0; i < pictures.size(); ++i) write(dir / ("Picture" + std::to_string(i) + ".png"), pictures[i]);
        for (size_t i = 0; i < covers.size(); ++i) write(dir / ("Cover" + std::to_string(i) + ".png"), covers[i]);
        std::ofstream index(dir / "index.csv", std::ios::binary);
        index << "picture,puzzle,puzzle_name,theme\n";
        for (int p = 0; p < kPuzzles; ++p)
            for (int q = 0; q < kPicturesPerPuzzle; ++q)
                index << p * kPicturesPerPuzzle + q << ',' << p << ',' << PuzzleName(p) << ',' << PuzzleThemes(p)[q].theme << '\n';
        if (!index) throw std::runtime_error("cannot write " + (dir / "index.csv").string());
        if (!sheet.empty()) write(sheet, Sheet(pictures, covers));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make-puzzles: %s\n", e.what());
        return 1;
    }
}
