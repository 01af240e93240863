// The stored form of a level in progress, read back: the grid record "x|y|height|cell|cell|..."
// (a cell is -1 when empty, else the 1-based item value) and the tray record "id|value|slot;..."
// (the cube's cell, its item value, its tray slot). Everything is checked before anything is built.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace mw {

struct LevelSnapshot {
    struct TrayCube {
        int id, value, slot;
    };
    int xSize = 0, ySize = 0, height = 0;
    std::vector<int> blocks;     // xSize * ySize * height cells
    std::vector<TrayCube> tray;  // in slot order
};

// Nullopt for text that is not a snapshot play can have left: a field that is not a number, a side
// of 0 or less, fewer cells than the sides say, a value outside 1 ... itemCount, or a tray that is
// full, names a cell twice or a slot twice, or holds a cube whose cell still holds one on the board.
std::optional<LevelSnapshot> ParseLevelSnapshot(std::string_view grid, std::string_view tray, std::size_t itemCount);

}  // namespace mw
