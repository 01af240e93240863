// The arrow rules on a level grid: whether a cube can slide out along an arrow, and whether a whole
// level can be cleared by letting free cubes leave one after another.
#pragma once

#include "levelgen/LevelGenerator.h"

#include <string_view>
#include <vector>

namespace mw {

// Whether the cube in cell `id` could slide out of the box along arrow `type`: no cell between it
// and the edge holds a cube (a value other than 0 and -1). Anything but an arrow (0, 7) is free.
bool FreeToMove(const std::vector<int>& cells, int xSize, int ySize, int height, int id, int type);

// The first cube standing in the way of the cube in `id` along `type`, or -1 when the way is free.
int FirstInWay(const std::vector<int>& cells, int xSize, int ySize, int height, int id, int type);

// An order in which every cube of the level leaves (cell ids): each cube in turn is free once those
// before it have gone. Cubes are let out in sweeps over the cells in index order; a cube that
// leaves never blocks another, so any order that empties the board proves the level, and a level
// that one order cannot empty no order can. `cleared` tells whether every cube left.
struct EscapeResult {
    bool cleared = false;
    std::vector<int> order;
};
EscapeResult FindEscapeOrder(const LevelLine& level);

// Whether the level can be cleared by letting free cubes escape. Throws LevelLineError on a
// malformed line.
bool CheckValidLevel(std::string_view levelTxt);

}  // namespace mw
