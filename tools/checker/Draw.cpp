// Bounding box and triple rule of the level load, reproduced step by step.
#include "Draw.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace mw::checker {

// Builds the board that one game is played on, repeatably from a seed. LoadBoard measures the
// grid's box, lets DrawPicks choose the values, puts each pick into a pool three times and deals
// the pool out to the cubes. One Rng is passed by reference through all of it, so adding, dropping
// or reordering a draw changes every board that consumes it from then on.
uint64_t Mix(uint64_t x) {
    uint64_t z = x + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rng::Next() {
    // splitmix64: tiny, fast and good enough for drawing pictures.
    const uint64_t z = Mix(state_);
    // Mix adds this same constant to its input, so the old state is mixed first and the step is
    // taken afterwards; both constants must stay equal to keep the splitmix64 sequence.
    state_ += 0x9E3779B97F4A7C15ull;
    return z;
}

int Rng::Below(int n) {
    // This exit takes no number from the generator, so the state does not move.
    if (n <= 0) return 0;
    return static_cast<int>(Next() % static_cast<uint64_t>(n));
}

uint64_t DrawSeed(uint64_t seed, int kind, int id, int draw) {
    uint64_t h = Mix(seed);
    // The cast through uint32_t keeps a negative value from filling the upper 32 bits. The Mix
    // between the parts makes their order count: kind 1 with id 2 is not kind 2 with id 1.
    h = Mix(h ^ static_cast<uint64_t>(static_cast<uint32_t>(kind)));
    h = Mix(h ^ static_cast<uint64_t>(static_cast<uint32_t>(id)));
    return Mix(h ^ static_cast<uint64_t>(static_cast<uint32_t>(draw)));
}

int Board::Cubes() const {
    return static_cast<int>(std::count_if(cells.begin(), cells.end(), [](int v) { return v >= 1; }));
}

int Board::DistinctValues() const {
    std::set<int> values;
    for (int v : cells)
        if (v >= 1) values.insert(v);
    return static_cast<int>(values.size());
}

std::vector<int> DrawPicks(int cubes, const ShapeRecord& shape, const Catalogue& catalogue, Rng& rng) {
    // With 30 cubes the target is 10. Item sets with counts 4 and 3 then give 7 picks, and the
    // last loop adds 3 copies.
    const size_t target = static_cast<size_t>(cubes / 3);
    std::vector<int> picks;
    for (const ItemSetPick& pick : shape.itemSets) {
        // The lookup comes before the target test, so an unknown set id throws even when the picks
        // are already complete. An empty set throws only if a pick is wanted from it.
        const ItemSetRecord* set = catalogue.FindItemSet(pick.id);
        if (!set) throw std::runtime_error("shape " + std::to_string(shape.id) + " names unknown item set " +
                                           std::to_string(pick.id));
        for (int i = 0; i < pick.count && picks.size() < target; ++i) {
            if (set->items.empty()) throw std::runtime_error("item set " + std::to_string(set->id) + " is empty");
            picks.push_back(set->items[rng.Below(static_cast<int>(set->items.size()))]);
        }
    }
    // Fixed before the filling starts, so copies are taken from the drawn picks and not from
    // earlier copies.
    const int drawn = static_cast<int>(picks.size());
    if (drawn == 0 && target > 0)
        throw std::runtime_error("shape " + std::to_string(shape.id) + " draws no picks");
    while (picks.size() < target) picks.push_back(picks[rng.Below(drawn)]);
    return picks;
}

Board LoadBoard(const Grid& grid, const ShapeRecord& shape, const Catalogue& catalogue, Rng& rng) {
    // The maxima cannot end below 0 nor the minima above 100, so the box fits the cubes tightly
    // for coordinates from 0 to 100.
    int maxX = 0, maxY = 0, maxZ = 0, minX = 100, minY = 100, minZ = 100;
    for (const GridCube& c : grid.cubes) {
        maxX = std::max(maxX, c.x), maxY = std::max(maxY, c.y), maxZ = std::max(maxZ, c.z);
        minX = std::min(minX, c.x), minY = std::min(minY, c.y), minZ = std::min(minZ, c.z);
    }
    Board board;
    if (grid.cubes.empty()) return board;  // an empty grid is an empty board
    board.xSize = maxX - minX + 1;
    board.ySize = maxY - minY + 1;
    board.height = maxZ - minZ + 1;
    const std::string name = "shape " + std::to_string(shape.id);

    // A copy, because positions and values are written below while the caller's grid stays as it
    // was for the next draw.
    std::vector<GridCube> cubes = grid.cubes;
    if (!grid.carriesValues) {
        const std::vector<int> picks = DrawPicks(static_cast<int>(cubes.size()), shape, catalogue, rng);
        std::vector<int> pool;
        pool.reserve(picks.size() * 3);
        for (int v : picks) pool.insert(pool.end(), 3, v);
        for (GridCube& c : cubes) {
            // The pool holds three times the rounded-down third: 10 cubes get 9 values, and the
            // tenth cube ends here.
            if (pool.empty()) throw std::runtime_error(name + ": cube count is not a multiple of three");
            const int k = rng.Below(static_cast<int>(pool.size()));
            c.x -= minX, c.y -= minY, c.z -= minZ;
            c.value = pool[static_cast<size_t>(k)];
            // Taking the value out of the pool is what makes each pick land on exactly three
            // cubes.
            pool.erase(pool.begin() + k);
        }
    } else if (minX != 0 || minY != 0 || minZ != 0) {
        throw std::runtime_error(name + ": a grid with values must start at 0 on every axis");
    }

    board.cells.assign(static_cast<size_t>(board.xSize) * board.ySize * board.height, -1);
    for (const GridCube& c : cubes) {
        if (c.x < 0 || c.y < 0 || c.z < 0 || c.x >= board.xSize || c.y >= board.ySize || c.z >= board.height)
            throw std::runtime_error(name + ": cube outside its box");
        if (c.value < 1) throw std::runtime_error(name + ": cube without an item value");
        // x runs fastest and z slowest: in a box 4 wide and 3 deep, cube (1, 2, 1) goes to 1 + 4 *
        // (2 + 3 * 1) = 21. Of two cubes in one place the later wins.
        board.cells[static_cast<size_t>(c.x + board.xSize * (c.y + board.ySize * c.z))] = c.value;
    }
    return board;
}

}  // namespace mw::checker
