// Five-by-five pictures of the letters and digits and of a few symbols, used by the shape recipes.
#pragma once

#include <string>
#include <vector>

namespace mw::shapes {

struct Glyph {
    char name;
    std::vector<std::string> rows;  // top row first, '#' is a cube
};

const std::vector<Glyph>& LetterGlyphs();  // A-Z then 0-9

}  // namespace mw::shapes
