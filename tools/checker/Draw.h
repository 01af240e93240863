// The level load as the game does it, minus the scene: the bounding box of a grid, the shape choice
// of a level, and the triple rule that draws the item values. The random source is a small seedable
// generator of our own so that the report is the same on every machine and library.
#pragma once

#include "ContentFiles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mw::checker {

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    // Uniform in 0 <= r < n; 0 when n <= 0, as the game's Random(0).
    int Below(int n);

private:
    uint64_t state_;
};

// The splitmix64 finaliser of x plus the golden gamma: every input bit moves about half the output bits.
uint64_t Mix(uint64_t x);

// A seed for one task (kind, id) and one draw, independent of the order the tasks run in. Each part
// is folded in through a full Mix, so seeds that differ in any bit give unrelated draws (a plain
// xor of seed and draw number would only permute the same draws among themselves).
uint64_t DrawSeed(uint64_t seed, int kind, int id, int draw);

// The board grid of a loaded shape: xSize × ySize × height cells, -1 empty, v >= 1 an item value.
struct Board {
    int xSize = 0, ySize = 0, height = 0;
    std::vector<int> cells;
    int Cubes() const;
    int DistinctValues() const;
};

// Builds the board of one shape: bounding box, then either the grid's own values or a draw of the
// triple rule. Every way the game's load would stop without a board throws std::runtime_error.
Board LoadBoard(const Grid& grid, const ShapeRecord& shape, const Catalogue& catalogue, Rng& rng);

// The item picks of the triple rule (before the pool): at most T from the item sets in order,
// then copies of the drawn picks up to T.
std::vector<int> DrawPicks(int cubes, const ShapeRecord& shape, const Catalogue& catalogue, Rng& rng);

}  // namespace mw::checker
