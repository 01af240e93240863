// Grid files, the board box, the triple rule and the board grid.
#include "board/ShapeGrid.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace mw {

// Takes a level from grid text to a filled board in steps that build on each other: parse the
// cubes, measure their box, draw item picks, spread the picks over the cubes, write the cell
// array. PlaceTriples changes the cubes in place, moving them to the box's origin, and
// WriteBoardGrid relies on coordinates that start there. A grid that cannot be read or is too
// large ends in CatalogueError, a layout that cannot be completed in LevelLayoutError.
ShapeGridFile ParseShapeGrid(std::string_view text, std::string_view source) {
    ShapeGridFile grid;
    const auto lines = catalogue_text::SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const auto fail = [&](const char* what) {
            throw CatalogueError(std::string(source) + " line " + std::to_string(i + 1) + ": " + what);
        };
        const auto fields = catalogue_text::Split(lines[i], ',');
        if (fields.size() < 3) fail("a cube needs x,y,z");
        int v[4] = {0, 0, 0, 0};
        // With three fields v[3] keeps its 0, and carriesValues is left for lines that really have
        // a fourth.
        const size_t used = std::min<size_t>(fields.size(), 4);
        for (size_t f = 0; f < used; ++f)
            if (!catalogue_text::ParseInt(fields[f], v[f])) fail("a field is not a number");
        if (used == 4) grid.carriesValues = true;
        grid.cubes.emplace_back(v[0], v[1], v[2], v[3]);
    }
    return grid;
}

long long GridBox::CellCount() const {
    // The cast lifts the whole product to 64 bits. An empty grid has three sides of -99, a product
    // of -970299, and so counts as 0 cells.
    const long long n = static_cast<long long>(xSize) * ySize * height;
    return n > 0 ? n : 0;
}

GridBox MeasureShapeGrid(const std::vector<CubeData>& cubes) {
    // 64-bit while measuring: coordinates far apart must not overflow the sizes.
    long long maxX = 0, maxY = 0, maxZ = 0;
    long long minX = 100, minY = 100, minZ = 100;
    for (const CubeData& c : cubes) {
        maxX = std::max<long long>(maxX, c.x);
        maxY = std::max<long long>(maxY, c.y);
        maxZ = std::max<long long>(maxZ, c.z);
        minX = std::min<long long>(minX, c.x);
        minY = std::min<long long>(minY, c.y);
        minZ = std::min<long long>(minZ, c.z);
    }
    // Both ends count: cubes at x 2 to 4 give 4 - 2 + 1 = 3.
    const long long sx = maxX - minX + 1, sy = maxY - minY + 1, sz = maxZ - minZ + 1;
    // Sizes are at most a few billion each, so checking each against the cap keeps the product
    // within 64 bits.
    const bool positive = sx > 0 && sy > 0 && sz > 0;
    // The order of the tests matters: each product is formed only after its factors have passed
    // the cap. Sizes that are not positive skip the check, so an empty grid is measured without an
    // error.
    if (positive && (sx > kMaxGridCells || sy > kMaxGridCells || sz > kMaxGridCells || sx * sy > kMaxGridCells ||
                     sx * sy * sz > kMaxGridCells))
        throw CatalogueError("the shape's box is too large for a board");
    GridBox box;
    box.xSize = static_cast<int>(sx);
    box.ySize = static_cast<int>(sy);
    box.height = static_cast<int>(sz);
    box.minX = static_cast<int>(minX);
    box.minY = static_cast<int>(minY);
    box.minZ = static_cast<int>(minZ);
    return box;
}

std::vector<int> DrawItemPicks(const Shape& shape, int cubeCount, const CubeItemSetLookup& findSet, Random& random) {
    // Rounds down: 10 cubes want 3 picks, which fill 9, and PlaceTriples then throws at the tenth.
    const size_t wanted = static_cast<size_t>(std::max(0, cubeCount / 3));
    std::vector<int> picks;
    picks.reserve(wanted);
    for (const ItemSet& s : shape.item_sets) {
        if (picks.size() >= wanted) break;
        // An unknown or empty set only fails when a pick is actually drawn from it.
        const CubeItemSet* set = findSet ? findSet(s.id) : nullptr;
        // count_item is an upper limit, cut short once enough picks exist. Draws repeat freely, so
        // one value can fill two or more triples.
        for (int n = 0; n < s.count_item && picks.size() < wanted; ++n) {
            if (set == nullptr) throw LevelLayoutError("no cube item set " + std::to_string(s.id));
            if (set->items.empty()) throw LevelLayoutError("cube item set " + std::to_string(s.id) + " is empty");
            picks.push_back(set->items[static_cast<size_t>(random.Range(static_cast<int>(set->items.size())))]);
        }
    }
    // Fixed before topping up, so copies come only from the picks the sets gave: with 5 wanted and
    // 2 drawn, three copies are chosen among those 2.
    const size_t drawn = picks.size();
    if (drawn < wanted && drawn == 0) throw LevelLayoutError("the shape's item sets give no picks");
    while (picks.size() < wanted) picks.push_back(picks[static_cast<size_t>(random.Range(static_cast<int>(drawn)))]);
    return picks;
}

void PlaceTriples(std::vector<CubeData>& cubes, const std::vector<int>& picks, const GridBox& box, Random& random) {
    std::vector<int> pool;
    pool.reserve(picks.size() * 3);
    // Picks 4 and 9 make the pool 4,4,4,9,9,9. Each cube removes the entry it takes, so when cubes
    // and pool match in number, every value lands on a multiple of three cubes.
    for (const int p : picks) pool.insert(pool.end(), 3, p);
    for (CubeData& c : cubes) {
        // By the time this throws, the earlier cubes are already shifted and valued, so the vector
        // must not be placed again.
        if (pool.empty()) throw LevelLayoutError("the cube count is not a multiple of three");
        const size_t k = static_cast<size_t>(random.Range(static_cast<int>(pool.size())));
        c.x -= box.minX;
        c.y -= box.minY;
        c.z -= box.minZ;
        c.value = pool[k];
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

std::vector<int> WriteBoardGrid(const std::vector<CubeData>& cubes, const GridBox& box) {
    std::vector<int> blocks(static_cast<size_t>(box.CellCount()), -1);
    for (const CubeData& c : cubes) {
        if (c.x < 0 || c.y < 0 || c.z < 0 || c.x >= box.xSize || c.y >= box.ySize || c.z >= box.height)
            throw LevelLayoutError("a cube lies outside the shape's box");
        // x runs fastest, then y, then height: in a box 4 wide and 3 deep, cube (1,2,1) goes to 1
        // + 4 * (2 + 3 * 1) = 21.
        const long long index =
            c.x + static_cast<long long>(box.xSize) * (c.y + static_cast<long long>(box.ySize) * c.z);
        blocks[static_cast<size_t>(index)] = c.value;
    }
    return blocks;
}

std::string FormatClockText(int seconds) {
    const int s = std::max(0, seconds);
    char text[8];
    // Minutes wrap at the hour: 3725 seconds is 62 minutes and 5 seconds, shown as "02:05".
    std::snprintf(text, sizeof text, "%02d:%02d", (s / 60) % 60, s % 60);
    return text;
}

}  // namespace mw
