// Shape grid files and the layout of a level: reading a grid, measuring its box, drawing item
// values in triples and writing the board grid. Plain functions of data and a random source, so the
// level-load sequence, the tests, the benchmarks and the fuzz targets run the very same steps.
#pragma once

#include "board/Catalogue.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class Random;

struct ShapeGridFile {
    std::vector<CubeData> cubes;  // file order; value 0 where a line has none
    bool carriesValues = false;   // some line has a fourth field
};

// One cube per non-empty line: x,y,z or x,y,z,value; fields after the fourth are ignored.
// Throws CatalogueError on a line with fewer than three fields or a non-numeric field.
ShapeGridFile ParseShapeGrid(std::string_view text, std::string_view source = "grid");

// The board box of a shape. The sizes start from 0 and the minimums from 100, so a grid is expected
// to use coordinates from 0 to 100; an empty grid gives negative sizes and no cells.
struct GridBox {
    int xSize = 0, ySize = 0, height = 0;
    int minX = 100, minY = 100, minZ = 100;
    // xSize * ySize * height, or 0 when that is not positive.
    long long CellCount() const;
};

// Throws CatalogueError when the box would not fit in an int or would exceed kMaxGridCells.
GridBox MeasureShapeGrid(const std::vector<CubeData>& cubes);

// A board larger than this is refused rather than allocated (a damaged grid file, not a level).
inline constexpr long long kMaxGridCells = 1LL << 24;

// Why a layout step gave up; the level load then ends without building the board.
class LevelLayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using CubeItemSetLookup = std::function<const CubeItemSet*(int id)>;

// The item picks of a level with `cubeCount` cubes: from the shape's item sets in order until
// cubeCount / 3 picks are drawn, then topped up with copies of drawn picks. Throws LevelLayoutError
// when an item set is unknown or empty, or when nothing was drawn but picks are needed.
std::vector<int> DrawItemPicks(const Shape& shape, int cubeCount, const CubeItemSetLookup& findSet, Random& random);

// Puts every pick on three cubes chosen at random and shifts the cubes so that the box starts at 0.
// Throws LevelLayoutError when the pool runs dry (a cube count that is not a multiple of three).
void PlaceTriples(std::vector<CubeData>& cubes, const std::vector<int>& picks, const GridBox& box, Random& random);

// The board grid of a box: -1 everywhere, then each cube's value at its cell index. Throws
// LevelLayoutError when a cube lies outside the box (a grid with values that does not start at 0).
std::vector<int> WriteBoardGrid(const std::vector<CubeData>& cubes, const GridBox& box);

// The clock text of a duration: two-digit minutes within the hour, ':', two-digit seconds.
std::string FormatClockText(int seconds);

}  // namespace mw
