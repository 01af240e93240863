// The arrow level generator: fills a grid with cubes that each carry one of six directions, so that
// every cube can leave the grid in some order (a cube leaves along its arrow once nothing stands in
// its way). It has no scene: the modes work on the fields below and return level lines; the
// `marlowin levelgen` command and the content tools decide where the lines go.
//
// Level line: xSize|ySize|height|v0|v1|... with one value per cell in cell-index order
// (id = x + xSize * (y + ySize * z)): -1 a hole, 0 empty, 1 to 6 a direction (BlockType).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class Random;

// The arrow directions. Grid cells hold them as ints, with -1 and 0 for no cube.
enum class BlockType : int { NONE = 0, DOWN = 1, UP = 2, LEFT = 3, RIGHT = 4, BACK = 5, FRONT = 6, PUZZLE = 7 };

constexpr int ToInt(BlockType t) { return static_cast<int>(t); }
constexpr bool IsArrow(int type) { return type >= 1 && type <= 6; }
// The direction opposite `type`, -1 for anything that is not an arrow.
int OppositeArrow(int type);
// The short name of a direction ("down", "up", "left", "right", "back", "front"), "-" otherwise.
const char* ArrowName(int type);

// A parsed level line. Throws LevelLineError on anything else than three positive sizes and
// exactly one int per cell (see ParseLevelLine).
struct LevelLine {
    int xSize = 0, ySize = 0, height = 0;
    std::vector<int> cells;
    int CellCount() const { return xSize * ySize * height; }
};

class LevelLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest grid a level line may describe: beyond it a line is refused rather than allocated.
inline constexpr int kMaxLevelSide = 64;
inline constexpr int kMaxLevelCells = 64 * 64 * 64;

// Parses "x|y|h|v..." (spaces and a trailing carriage return around fields are tolerated). The
// sizes must be 1 to kMaxLevelSide with at most kMaxLevelCells cells; there must be at least one
// value per cell and, unless `allowExtra`, no more. Values must be ints from -1 to `maxValue`.
LevelLine ParseLevelLine(std::string_view text, int maxValue = 6, bool allowExtra = false);
std::string FormatLevelLine(int xSize, int ySize, int height, const std::vector<int>& cells);

class LevelGenerator {
public:
    explicit LevelGenerator(Random& random) : random_(random) {}

    // The grid the operations work on.
    int xSize = 0;
    int ySize = 0;
    int height = 0;
    std::vector<int> blocks;
    int maxDepth = 0;  // recursion limit of FindAWay
    // Every FindAWay by the path search (to compare what the generator makes with either).
    bool pathSearch = false;

    // The search's work since the last reset: calls of the path search, cubes visited by the graph
    // search.
    std::uint64_t findAWayCalls = 0;

    int CellCount() const { return xSize * ySize * height; }
    int X(int id) const { return id % (xSize * ySize) % xSize; }
    int Y(int id) const { return id % (xSize * ySize) / xSize; }
    int Z(int id) const { return id / (xSize * ySize); }

    // True when 0 <= id < size and id is in neither list.
    static bool Check(int id, const std::vector<int>& ids, const std::vector<int>& doneIds, int size);
    // Whether the cube at id can leave the grid along its own arrow right now (true for no arrow).
    bool CheckFreeToMove(int id) const;
    // Whether the cube at blockId, moving along `type` (already stored in its cell), gets out once the
    // cubes in its way have left, recursively; `way` is the chain being resolved.
    // It answers as FindAWayByPaths does, in time linear in the cubes it reaches (FindEscape).
    bool FindAWay(int blockId, int type, const std::vector<int>& way, int depth = 0);
    // The search as first written: every chain of cubes in the way followed on its own, which takes
    // time exponential in the length of a row of cubes. Kept to check FindAWay against.
    bool FindAWayByPaths(int blockId, int type, const std::vector<int>& way, int depth = 0);
    // A random direction under which the cube at blockId can escape, or -1 ("No way" is logged).
    int GetBlockType(int blockId);
    // A random direction leaving the grid directly from a border cell; -1 for a cell on no border.
    int GetCanEscapeBlockType(int blockId);
    static int GetOppositeType(int type) { return OppositeArrow(type); }
    // The fill steps 0 to 5: one layer down, one up, y + 1, y - 1, x + 1, x - 1.
    // GenBlock: the neighbour points back at rootId. GenBlockNew: it gets a searched direction.
    void GenBlock(int rootId, std::vector<int>& ids, const std::vector<int>& doneIds, int type);
    void GenBlockNew(int rootId, std::vector<int>& ids, const std::vector<int>& doneIds, int type);
    // Whether the cube at blockedId (moving along blockedType) and rootId block each other.
    bool CheckCircle(int rootId, int rootType, int blockedId, int blockedType) const;

    // The generation modes. Inputs are trusted here: the command checks them first.
    std::string GenerateLevelChallenge(int xSize, int ySize, int height, const std::vector<int>& blockList,
                                       const std::vector<int>& startGenID, const std::vector<int>& escapeId);
    std::string GenerateLevelChallengeMulti(int xSize, int ySize, int height, const std::vector<int>& list,
                                            int multi);
    std::vector<int> GenerateEndlessStage();
    std::vector<std::string> GenerateLevel();
    std::string GenerateNewTest();
    // From the sizes and blocks already set (holes -1, cubes to fill 0).
    std::string GetLevelData();
    std::string GetOldLevelData();
    // One generated line per shape line (only its sizes and its -1 cells count), each scaled by
    // `multi`; `old` uses GetOldLevelData. Throws LevelLineError on a malformed line.
    std::vector<std::string> LevelsFromShapes(std::string_view shapeList, int multi, bool old);
    // Sets the sizes and blocks from a shape line scaled by multi: -1 stays, anything else becomes 0.
    void SetShape(const LevelLine& shape, int multi);

    std::string Line() const { return FormatLevelLine(xSize, ySize, height, blocks); }

private:
    // FindAWay from the top (no chain yet, the cube's own arrow): the cubes in the way of each
    // other form a graph; the cube escapes unless that graph, from it, holds a cycle, two cubes
    // facing each other, or a chain longer than maxDepth allows.
    bool FindEscape(int blockId);
    // Depth-first from `id`: false on a cycle or a facing pair; else the longest chain below it.
    // `depth`: cubes in the way above it; a chain that deep already fails, and the walk ends there.
    bool LongestChain(int id, int depth, int& longest);
    std::vector<std::uint8_t> visit_;  // per cell: 0 not seen, 1 on the current chain, 2 done
    std::vector<int> chain_;           // per cell, once done: its longest chain of cubes in the way
    using FillStep = void (LevelGenerator::*)(int, std::vector<int>&, const std::vector<int>&, int);
    // The breadth-first fill from `ids`; the step order is shuffled anew (carrying over) every pass.
    void Fill(std::vector<int> ids, FillStep step);
    // Walks from id one cell at a time along `type` to the grid edge; -1 once past it.
    int Next(int id, int type) const;
    void Reset(int x, int y, int h, int value);
    // GetLevelData and GetOldLevelData: seeds at the first and last cell, then the fill.
    std::string FillShape(bool directFirstCell, FillStep step);

    // Whether n may join the fill: Check, answered from queued_ while a fill runs (the same answer
    // in constant time: a cell is in ids or doneIds exactly when it has been queued).
    bool Joins(int n, const std::vector<int>& ids, const std::vector<int>& doneIds) const;
    void Queue(int n, std::vector<int>& ids);

    Random& random_;
    int steps_[6] = {0, 1, 2, 3, 4, 5};
    bool filling_ = false;
    std::vector<char> queued_;
};

}  // namespace mw
