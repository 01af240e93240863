// The twelve pictures of the puzzle collection, two themed puzzles of six, each composed from
// gradients, drawn shapes and emoji glyphs so that every ninth of it holds something of its own.
#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace mw::puzzles {

inline constexpr int kPuzzles = 2;
inline constexpr int kPicturesPerPuzzle = 6;
// Final side of a picture in pixels: three fragments of 180.
inline constexpr int kPictureSize = 540;

struct PictureInfo {
    std::string theme;  // for people: what the picture shows
};

// The themes of puzzle p's pictures, in order.
const std::vector<PictureInfo>& PuzzleThemes(int puzzle);
// The name of a puzzle, shown over it in the collection.
std::string PuzzleName(int puzzle);

// Picture q of puzzle p.
RgbaImage DrawPicture(int puzzle, int picture, EmojiFont& font);

}  // namespace mw::puzzles
