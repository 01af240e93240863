// The arrow rules on a level grid.
#include "levelgen/LevelCheck.h"

namespace mw {

// Walks from a cube along its arrow through a flat cell array, and replays whole levels by
// repeating that walk. FindEscapeOrder works on its own copy of the cells, emptying each cube's
// cell as it leaves, so the caller's level stays unchanged.
int FirstInWay(const std::vector<int>& cells, int xSize, int ySize, int height, int id, int type) {
    if (!IsArrow(type)) return -1;
    const int layer = xSize * ySize;
    int x = id % layer % xSize, y = id % layer / xSize, z = id / layer;
    // Indexed by arrow type. In a 3 x 2 layer, id 4 is (1,1,0); type 3 steps x by -1 and reaches
    // cell 3.
    static constexpr int kDx[] = {0, 0, 0, -1, 1, 0, 0}, kDy[] = {0, 0, 0, 0, 0, -1, 1}, kDz[] = {0, -1, 1, 0, 0, 0, 0};
    while (true) {
        x += kDx[type];
        y += kDy[type];
        z += kDz[type];
        if (x < 0 || y < 0 || z < 0 || x >= xSize || y >= ySize || z >= height) return -1;
        const int c = x + xSize * (y + ySize * z);
        const int v = cells[static_cast<std::size_t>(c)];
        if (v != 0 && v != -1) return c;
    }
}

bool FreeToMove(const std::vector<int>& cells, int xSize, int ySize, int height, int id, int type) {
    return FirstInWay(cells, xSize, ySize, height, id, type) == -1;
}

EscapeResult FindEscapeOrder(const LevelLine& level) {
    std::vector<int> cells = level.cells;
    EscapeResult result;
    int left = 0;
    for (int v : cells) left += v != 0 && v != -1;
    bool moved = true;
    while (moved && left > 0) {
        moved = false;
        for (int id = 0; id < level.CellCount(); ++id) {
            const int v = cells[static_cast<std::size_t>(id)];
            if (v == 0 || v == -1) continue;
            if (!FreeToMove(cells, level.xSize, level.ySize, level.height, id, v)) continue;
            // Emptied at once, so cubes later in the same sweep can already use the gap. A sweep
            // that frees nothing ends the search.
            cells[static_cast<std::size_t>(id)] = 0;
            result.order.push_back(id);
            --left;
            moved = true;
        }
    }
    result.cleared = left == 0;
    return result;
}

bool CheckValidLevel(std::string_view levelTxt) { return FindEscapeOrder(ParseLevelLine(levelTxt)).cleared; }

}  // namespace mw
