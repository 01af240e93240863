// The arrow level generator: the escape search, the fill steps and the generation modes.
#include "levelgen/LevelGenerator.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <charconv>

namespace mw {
namespace {

// Indexed by the BlockType values 1 to 6, so the order must follow the enum; slot 0 serves the
// values that are not arrows.
constexpr const char* kArrowNames[] = {"-", "down", "up", "left", "right", "back", "front"};

// Carriage returns and line feeds are stripped only at the end, which lets a line with a Windows
// line ending parse like any other.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// index counts from 0 but the message counts from 1, so index 3, the first cell value, is reported
// as field 4.
int ParseField(std::string_view field, int index) {
    const std::string_view t = Trim(field);
    int value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole field must be a number: "12x" yields 12 but stops at the x, and a value too large
    // for int sets ec. from_chars takes no leading plus sign, so "+5" is refused as well.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size())
        throw LevelLineError("field " + std::to_string(index + 1) + " is not a number: '" + std::string(t) + "'");
    return value;
}

}  // namespace

int OppositeArrow(int type) {
    switch (type) {
        case 1: return 2;
        case 2: return 1;
        case 3: return 4;
        case 4: return 3;
        case 5: return 6;
        case 6: return 5;
        default: return -1;
    }
}

const char* ArrowName(int type) { return IsArrow(type) ? kArrowNames[type] : kArrowNames[0]; }

// Checks the sizes, then the number of values, and only then reads the cells, so storage is
// reserved only for a grid within the limits. "2|1|1|0|-1" splits into five fields: three sizes
// and two values for 2 * 1 * 1 = 2 cells.
LevelLine ParseLevelLine(std::string_view text, int maxValue, bool allowExtra) {
    text = Trim(text);
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        // Empty fields are kept, so a trailing bar counts as one more value.
        const std::size_t bar = text.find('|', start);
        fields.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    if (fields.size() < 3) throw LevelLineError("a level line needs the three sizes x|y|height first");
    LevelLine line;
    int* sizes[] = {&line.xSize, &line.ySize, &line.height};
    for (int i = 0; i < 3; ++i) {
        *sizes[i] = ParseField(fields[i], i);
        // Each side is bounded before the sizes are multiplied, so LevelLine::CellCount cannot
        // overflow an int later: 64 * 64 * 64 is 262144.
        if (*sizes[i] < 1 || *sizes[i] > kMaxLevelSide)
            throw LevelLineError("size " + std::to_string(*sizes[i]) + " is outside 1 to " +
                                 std::to_string(kMaxLevelSide));
    }
    const long long cells = static_cast<long long>(line.xSize) * line.ySize * line.height;
    if (cells > kMaxLevelCells) throw LevelLineError("the grid has more than " + std::to_string(kMaxLevelCells) + " cells");
    const long long given = static_cast<long long>(fields.size()) - 3;
    if (given < cells)
        throw LevelLineError("the line is short: " + std::to_string(given) + " cell values for " +
                             std::to_string(cells) + " cells");
    if (given > cells && !allowExtra)
        throw LevelLineError("the line is long: " + std::to_string(given) + " cell values for " +
                             std::to_string(cells) + " cells");
    line.cells.reserve(static_cast<std::size_t>(cells));
    // With allowExtra the fields after the last cell are not read at all, so they need not even be
    // numbers.
    for (long long i = 0; i < cells; ++i) {
        const int v = ParseField(fields[static_cast<std::size_t>(3 + i)], static_cast<int>(3 + i));
        if (v < -1 || v > maxValue)
            throw LevelLineError("cell " + std::to_string(i) + " holds " + std::to_string(v) + ", not -1 to " +
                                 std::to_string(maxValue));
        line.cells.push_back(v);
    }
    return line;
}

// The number of cells is not compared with the sizes; the caller must pass xSize * ySize * height
// values if ParseLevelLine is to accept the result.
std::string FormatLevelLine(int xSize, int ySize, int height, const std::vector<int>& cells) {
    std::string s = std::to_string(xSize) + '|' + std::to_string(ySize) + '|' + std::to_string(height);
    for (int v : cells) {
        s += '|';
        s += std::to_string(v);
    }
    return s;
}

bool LevelGenerator::Check(int id, const std::vector<int>& ids, const std::vector<int>& doneIds, int size) {
    if (id < 0 || id >= size) return false;
    return std::find(ids.begin(), ids.end(), id) == ids.end() &&
           std::find(doneIds.begin(), doneIds.end(), id) == doneIds.end();
}

// The fill steps may pass -1 or an id beyond the grid, so the range test has to come before the
// queued_ lookup.
bool LevelGenerator::Joins(int n, const std::vector<int>& ids, const std::vector<int>& doneIds) const {
    if (!filling_) return Check(n, ids, doneIds, CellCount());
    return n >= 0 && n < CellCount() && !queued_[static_cast<std::size_t>(n)];
}

// The list and the mark must change together: Joins reads only the mark during a fill, and an
// unmarked cell would be queued again from another neighbour.
void LevelGenerator::Queue(int n, std::vector<int>& ids) {
    ids.push_back(n);
    if (filling_) queued_[static_cast<std::size_t>(n)] = 1;
}

// The edge is tested on the coordinate because id + 1 at the end of a row is a real cell of the
// next row. In a 5x5x5 grid cell 4 has x = 4, so type 4 gives -1 instead of 5, while type 2 gives
// 29.
int LevelGenerator::Next(int id, int type) const {
    const int layer = xSize * ySize;
    switch (type) {
        case 1: return Z(id) > 0 ? id - layer : -1;
        case 2: return Z(id) < height - 1 ? id + layer : -1;
        case 3: return X(id) > 0 ? id - 1 : -1;
        case 4: return X(id) < xSize - 1 ? id + 1 : -1;
        case 5: return Y(id) > 0 ? id - xSize : -1;
        case 6: return Y(id) < ySize - 1 ? id + xSize : -1;
        default: return -1;
    }
}

// Looks along the whole ray to the edge, not just at the next cell. Holes and empty cells let the
// cube pass; other values block it, whatever their own direction.
bool LevelGenerator::CheckFreeToMove(int id) const {
    const int t = blocks[static_cast<std::size_t>(id)];
    if (!IsArrow(t)) return true;
    for (int c = Next(id, t); c != -1; c = Next(c, t)) {
        const int v = blocks[static_cast<std::size_t>(c)];
        if (v != -1 && v != 0) return false;
    }
    return true;
}

bool LevelGenerator::FindAWay(int blockId, int type, const std::vector<int>& way, int depth) {
    if (!pathSearch && way.empty() && depth == 0 && blockId >= 0 && blockId < CellCount() &&
        blocks[static_cast<std::size_t>(blockId)] == type)
        return FindEscape(blockId);
    return FindAWayByPaths(blockId, type, way, depth);
}

// Every chain the path search follows is a path in the graph of cubes in each other's way. It
// fails at a cube on its own chain (a cycle), at two cubes facing each other, or at a cube still in
// the way below depth maxDepth; otherwise it succeeds. Any cycle or facing pair the graph reaches
// from the cube fails it (followed far enough, a chain into a cycle either closes it or goes too
// deep), and without them the graph is acyclic, so the deepest chain is its longest path.
bool LevelGenerator::FindEscape(int blockId) {
    if (CheckFreeToMove(blockId)) {
        ++findAWayCalls;
        return true;
    }
    visit_.assign(static_cast<std::size_t>(CellCount()), 0);
    chain_.resize(static_cast<std::size_t>(CellCount()));
    int longest = 0;
    // The path search fails where a cube with cubes in its way lies at a depth beyond maxDepth:
    // a chain of maxDepth + 2 cubes in the way below the first.
    return LongestChain(blockId, 0, longest) && longest <= maxDepth + 1;
}

bool LevelGenerator::LongestChain(int id, int depth, int& longest) {
    ++findAWayCalls;
    if (depth > maxDepth + 1) return false;
    const auto cell = static_cast<std::size_t>(id);
    visit_[cell] = 1;
    longest = 0;
    const int type = blocks[cell];
    if (IsArrow(type)) {
        for (int e = Next(id, type); e != -1; e = Next(e, type)) {
            const int v = blocks[static_cast<std::size_t>(e)];
            if (v == -1 || v == 0) continue;
            const auto next = static_cast<std::size_t>(e);
            if (visit_[next] == 1 || v == OppositeArrow(type)) return false;
            int below = chain_[next];
            if (visit_[next] == 0 && !LongestChain(e, depth + 1, below)) return false;
            longest = std::max(longest, below + 1);
        }
    }
    visit_[cell] = 2;
    chain_[cell] = longest;
    return true;
}

bool LevelGenerator::FindAWayByPaths(int blockId, int type, const std::vector<int>& way, int depth) {
    ++findAWayCalls;
    // The chain is copied at every level, so that sibling branches each see their own.
    std::vector<int> way2 = way;
    way2.push_back(blockId);
    if (CheckFreeToMove(blockId)) return true;
    if (maxDepth < depth) return false;
    if (!IsArrow(type)) return true;
    for (int e = Next(blockId, type); e != -1; e = Next(e, type)) {
        if (std::find(way2.begin(), way2.end(), e) != way2.end()) return false;  // a cycle
        const int v = blocks[static_cast<std::size_t>(e)];
        if (v == -1 || v == 0) continue;
        if (v == OppositeArrow(type)) return false;  // the two face each other
        if (!FindAWayByPaths(e, v, way2, depth + 1)) return false;
    }
    return true;
}

// Each candidate is written into the cell before it is tried, because the search reads blocks. The
// order of kOrder decides which direction a given random draw selects.
int LevelGenerator::GetBlockType(int blockId) {
    static constexpr BlockType kOrder[] = {BlockType::UP,    BlockType::DOWN,  BlockType::RIGHT,
                                           BlockType::LEFT, BlockType::FRONT, BlockType::BACK};
    int kept[6];
    int count = 0;
    static const std::vector<int> kNoWay;
    for (BlockType candidate : kOrder) {
        blocks[static_cast<std::size_t>(blockId)] = ToInt(candidate);
        if (FindAWay(blockId, ToInt(candidate), kNoWay, 0)) kept[count++] = ToInt(candidate);
    }
    // The last candidate must not stay behind: the cell is 0 on return, and the caller stores the
    // result.
    blocks[static_cast<std::size_t>(blockId)] = 0;
    if (count == 0) {
        Log::Debug("No way");
        return -1;
    }
    return kept[random_.Range(count)];
}

// In a 5x5x5 grid the corner cell 4 (x = 4, y = 0, z = 0) can get down, right or back. Where a
// side is 1 both of its tests hold, so a 1x1x1 grid offers all six.
int LevelGenerator::GetCanEscapeBlockType(int blockId) {
    int candidates[6];
    int count = 0;
    if (Z(blockId) == 0) candidates[count++] = ToInt(BlockType::DOWN);
    if (Z(blockId) == height - 1) candidates[count++] = ToInt(BlockType::UP);
    if (X(blockId) == 0) candidates[count++] = ToInt(BlockType::LEFT);
    if (X(blockId) == xSize - 1) candidates[count++] = ToInt(BlockType::RIGHT);
    if (Y(blockId) == 0) candidates[count++] = ToInt(BlockType::BACK);
    if (Y(blockId) == ySize - 1) candidates[count++] = ToInt(BlockType::FRONT);
    if (count == 0) return -1;  // a cell inside the grid: no arrow leaves from it directly
    return candidates[random_.Range(count)];
}

// The stored direction is the reverse of the step taken. During a fill rootId was queued before n,
// so the arrows lead back towards the seeds.
void LevelGenerator::GenBlock(int rootId, std::vector<int>& ids, const std::vector<int>& doneIds, int type) {
    const int layer = xSize * ySize;
    int n = -1;
    BlockType dir = BlockType::NONE;
    switch (type) {
        // The layer steps need no edge test: past the first or last layer n is outside the id
        // range and Joins refuses it.
        case 0: n = rootId - layer; dir = BlockType::UP; break;
        case 1: n = rootId + layer; dir = BlockType::DOWN; break;
        case 2:
            // Equal quotients mean the step stayed in its layer. In a 5x5x5 grid cell 22 plus 5 is
            // 27, and 27 / 25 is 1 rather than 0, so n stays -1.
            if (rootId + xSize >= 0 && (rootId + xSize) / layer == rootId / layer) n = rootId + xSize;
            dir = BlockType::BACK;
            break;
        case 3:
            // The test against 0 is needed too, since division truncates towards zero: from cell 2
            // the step gives -3, and -3 / 25 is 0, the layer of cell 2.
            if (rootId - xSize >= 0 && (rootId - xSize) / layer == rootId / layer) n = rootId - xSize;
            dir = BlockType::FRONT;
            break;
        case 4:
            if (X(rootId) < xSize - 1) n = rootId + 1;
            dir = BlockType::LEFT;
            break;
        case 5:
            if (X(rootId) > 0) n = rootId - 1;
            dir = BlockType::RIGHT;
            break;
        default: return;
    }
    if (!Joins(n, ids, doneIds)) return;
    int& cell = blocks[static_cast<std::size_t>(n)];
    if (cell != -1) cell = ToInt(dir);  // holes stay holes, and carry the fill on
    Queue(n, ids);
}

void LevelGenerator::GenBlockNew(int rootId, std::vector<int>& ids, const std::vector<int>& doneIds, int type) {
    const int layer = xSize * ySize;
    // No row or layer test: a step may wrap into the next row, which only changes the fill order.
    const int offsets[] = {-layer, layer, xSize, -xSize, 1, -1};
    // The offsets follow GenBlock's step numbers. The direction is searched from n's own place,
    // not taken from rootId, which is why a wrapped step such as 4 to 5 in a five-wide grid can be
    // allowed here but not there.
    const int n = type >= 0 && type < 6 ? rootId + offsets[type] : -1;
    if (!Joins(n, ids, doneIds)) return;
    int& cell = blocks[static_cast<std::size_t>(n)];
    if (cell != -1) {
        // The search sees only the cubes placed so far, since cells still at 0 do not block. n is
        // queued whatever the result, so the fill also spreads through new holes.
        const int t = GetBlockType(n);
        blocks[static_cast<std::size_t>(n)] = t;  // -1 when no direction gets out: a hole
    }
    Queue(n, ids);
}

// Looks for a ring of four cubes at the corners of a rectangle. In a 5x5x5 grid with root 0 moving
// right and cube 2 moving front, the first c is 7 and r is 5; the ring 0, 2, 7, 5 closes if 7
// points left and 5 points back.
bool LevelGenerator::CheckCircle(int rootId, int rootType, int blockedId, int blockedType) const {
    if (!IsArrow(blockedType)) return false;
    const int p = OppositeArrow(rootType);
    const int q = OppositeArrow(blockedType);
    const bool alongZ = blockedType <= 2, alongX = blockedType == 3 || blockedType == 4;
    for (int c = Next(blockedId, blockedType); c != -1; c = Next(c, blockedType)) {
        // r keeps the root's coordinates except on the axis the blocked cube moves along, where it
        // takes c's.
        const int x = alongX ? X(c) : X(rootId);
        const int y = !alongX && !alongZ ? Y(c) : Y(rootId);
        const int z = alongZ ? Z(c) : Z(rootId);
        const int r = x + xSize * (y + ySize * z);
        if (blocks[static_cast<std::size_t>(c)] == p && blocks[static_cast<std::size_t>(r)] == q) return true;
    }
    return false;
}

// Restores the step order, which Fill leaves shuffled. maxDepth is not touched, so the modes that
// search set it themselves.
void LevelGenerator::Reset(int x, int y, int h, int value) {
    xSize = x;
    ySize = y;
    height = h;
    blocks.assign(static_cast<std::size_t>(x) * y * h, value);
    for (int i = 0; i < 6; ++i) steps_[i] = i;
}

// Seeds must lie inside the grid and already hold their values: they are marked before the first
// step, so no step overwrites them. Other cells join at most once, which is what ends the loop.
void LevelGenerator::Fill(std::vector<int> ids, FillStep step) {
    filling_ = true;
    queued_.assign(blocks.size(), 0);
    for (int id : ids) queued_[static_cast<std::size_t>(id)] = 1;
    std::vector<int> doneIds;  // the lists stay for the steps' signature; queued_ answers for both
    // A queue by index: cells are processed in the order they were reached.
    for (std::size_t head = 0; head < ids.size(); ++head) {
        // Six draws are made for each processed cell, so changing the shuffle also changes what
        // later direction searches draw.
        for (int i = 0; i < 6; ++i) std::swap(steps_[i], steps_[random_.Range(6)]);
        const int root = ids[head];
        for (int s : steps_) (this->*step)(root, ids, doneIds, s);
    }
    // From here on Joins goes back to searching the lists, as queued_ describes only this fill.
    filling_ = false;
}

// blockList needs x * y * h values in cell-index order, and escapeId at least as many entries as
// startGenID. Without start cells the fill does nothing and blockList comes back unchanged.
std::string LevelGenerator::GenerateLevelChallenge(int x, int y, int h, const std::vector<int>& blockList,
                                                   const std::vector<int>& startGenID,
                                                   const std::vector<int>& escapeId) {
    Reset(x, y, h, 0);
    blocks = blockList;
    std::vector<int> ids;
    for (std::size_t i = 0; i < startGenID.size(); ++i) {
        // This replaces a hole as well, so a start cell always carries its escape value.
        blocks[static_cast<std::size_t>(startGenID[i])] = escapeId[i];
        ids.push_back(startGenID[i]);
    }
    Fill(ids, &LevelGenerator::GenBlock);
    return Line();
}

// Fills the whole scaled box first and cuts the holes afterwards, so the holes in list have no
// influence on the arrows.
std::string LevelGenerator::GenerateLevelChallengeMulti(int x, int y, int h, const std::vector<int>& list,
                                                        int multi) {
    Reset(x * multi, y * multi, h * multi, 1);
    const int n = CellCount();
    static constexpr int kFirst[] = {1, 3, 5}, kLast[] = {2, 4, 6};  // down/left/back, up/right/front
    blocks[0] = kFirst[random_.Range(3)];
    blocks[static_cast<std::size_t>(n - 1)] = kLast[random_.Range(3)];
    Fill({0, n - 1}, &LevelGenerator::GenBlock);
    for (int id = 0; id < n; ++id) {
        // Each source cell covers multi cells along each axis. With x = 2, y = 2 and multi = 3,
        // cell 10 of the six-wide grid has X = 4 and Y = 1, which gives source 1 + 2 * 0 = 1.
        const int source = X(id) / multi + x * (Y(id) / multi + y * (Z(id) / multi));
        if (list[static_cast<std::size_t>(source)] == -1) blocks[static_cast<std::size_t>(id)] = -1;
    }
    return Line();
}

// Seeds corners of the cube with arrows that leave directly, then searches the rest. Cell 0 gets
// its arrow first but is queued last, so the other corners spread before it.
std::vector<int> LevelGenerator::GenerateEndlessStage() {
    Reset(5, 5, 5, 0);
    maxDepth = 15;
    blocks[0] = GetCanEscapeBlockType(0);
    std::vector<int> ids;
    if (random_.Range(100) < 50) {
        blocks[4] = GetCanEscapeBlockType(4);
        ids.push_back(4);
    }
    blocks[100] = GetCanEscapeBlockType(100);
    ids.push_back(100);
    blocks[124] = GetCanEscapeBlockType(124);
    ids.push_back(124);
    ids.push_back(0);
    Fill(ids, &LevelGenerator::GenBlockNew);
    // The inner 3x3x3 is cut from a copy, leaving a shell of 125 - 27 = 98 cells, while blocks
    // keeps the full cube. Taking cubes out can only clear rays, so it blocks no arrow of the
    // shell.
    std::vector<int> result = blocks;
    for (int id = 0; id < 125; ++id) {
        const auto inner = [](int c) { return c >= 1 && c <= 3; };
        if (inner(X(id)) && inner(Y(id)) && inner(Z(id))) result[static_cast<std::size_t>(id)] = -1;
    }
    return result;
}

// The sides grow in turn: 1x1x1, 1x2x1, 2x2x1, 2x2x2, then 2x3x2. Three grids for each y from 2 to
// 20 plus the first make 58 lines, the last being 20x20x20.
std::vector<std::string> LevelGenerator::GenerateLevel() {
    std::vector<std::string> lines;
    int x = 1, y = 1, h = 1;
    while (y <= 20 && h <= 20 && x <= 20) {
        Reset(x, y, h, 0);
        const int n = CellCount();
        blocks[0] = GetCanEscapeBlockType(0);
        std::vector<int> ids;
        // The far corner becomes a second seed only once y or z exceeds 2: 2x2x2 has one seed,
        // 2x3x2 has two.
        if (height > 2 || ySize > 2) {
            blocks[static_cast<std::size_t>(n - 1)] = GetCanEscapeBlockType(n - 1);
            ids.push_back(n - 1);
        }
        ids.push_back(0);
        Fill(ids, &LevelGenerator::GenBlock);
        lines.push_back(Line());
        if (x < y) ++x;
        else if (h < y) ++h;
        else ++y;
    }
    return lines;
}

// Grows from a single seed inside the z range: 8 * 6 * 16 is 768 cells, so middle is 384, at x =
// 0, y = 0, z = 8.
std::string LevelGenerator::GenerateNewTest() {
    Reset(8, 6, 16, 0);
    maxDepth = std::min(8 + 6 + 16, 30);
    const int middle = CellCount() / 2;
    blocks[static_cast<std::size_t>(middle)] = 1 + random_.Range(6);
    Fill({middle}, &LevelGenerator::GenBlockNew);
    return Line();
}

// Expects a grid of at least one cell, already set. The step order is restored here because this
// path does not go through Reset.
std::string LevelGenerator::FillShape(bool directFirstCell, FillStep step) {
    for (int i = 0; i < 6; ++i) steps_[i] = i;
    // The search depth follows the size but stops at 30: 5x5x5 gives 15, 20x20x20 gives 30.
    maxDepth = std::min(xSize + ySize + height, 30);
    const int last = CellCount() - 1;
    if (directFirstCell && blocks[0] != -1) blocks[0] = GetCanEscapeBlockType(0);
    std::vector<int> ids;
    if (height > 2 || ySize > 2) {
        // A hole at the corner stays a hole but is still queued, because the fill passes through
        // holes.
        if (blocks[static_cast<std::size_t>(last)] != -1)
            blocks[static_cast<std::size_t>(last)] = GetCanEscapeBlockType(last);
        ids.push_back(last);
    }
    ids.push_back(0);
    Fill(ids, step);
    return Line();
}

std::string LevelGenerator::GetLevelData() { return FillShape(true, &LevelGenerator::GenBlockNew); }

// Cell 0 keeps its value: the simple fill's first step points its neighbours back at it.
std::string LevelGenerator::GetOldLevelData() { return FillShape(false, &LevelGenerator::GenBlock); }

// The sizes must be set before the loop, as CellCount, X, Y and Z read them. A 2x1x1 shape with
// cells 0 and -1 and multi 2 becomes 4x2x2, where the eight cells with X 2 or 3 map to source 1
// and become holes.
void LevelGenerator::SetShape(const LevelLine& shape, int multi) {
    xSize = shape.xSize * multi;
    ySize = shape.ySize * multi;
    height = shape.height * multi;
    blocks.assign(static_cast<std::size_t>(CellCount()), 0);
    for (int id = 0; id < CellCount(); ++id) {
        const int source = X(id) / multi + shape.xSize * (Y(id) / multi + shape.ySize * (Z(id) / multi));
        if (shape.cells[static_cast<std::size_t>(source)] == -1) blocks[static_cast<std::size_t>(id)] = -1;
    }
}

// One bad line throws and the levels made before it are lost with out.
std::vector<std::string> LevelGenerator::LevelsFromShapes(std::string_view shapeList, int multi, bool old) {
    std::vector<std::string> out;
    std::size_t start = 0;
    int number = 0;
    while (start < shapeList.size()) {
        std::size_t end = shapeList.find('\n', start);
        if (end == std::string_view::npos) end = shapeList.size();
        const std::string_view text = shapeList.substr(start, end - start);
        start = end + 1;
        // Blank lines are counted too, so the number in an error matches the line in the text.
        ++number;
        if (Trim(text).empty()) continue;  // a blank line (the file's last line feed) makes no level
        LevelLine shape;
        try {
            // Only the holes matter in a shape, so large cell values and surplus fields are let
            // through.
            shape = ParseLevelLine(text, 1000000, true);
        } catch (const LevelLineError& e) {
            throw LevelLineError("line " + std::to_string(number) + ": " + e.what());
        }
        // Computed in long long and before SetShape, which would allocate the grid: 64x64x64 with
        // multi 2 is already 2097152 cells and is refused.
        if (static_cast<long long>(shape.CellCount()) * multi * multi * multi > kMaxLevelCells)
            throw LevelLineError("line " + std::to_string(number) + ": the scaled grid has more than " +
                                 std::to_string(kMaxLevelCells) + " cells");
        SetShape(shape, multi);
        if (old) {
            // Logs, for each scaled cell, its id, the source z, x and y, and the zero-based field
            // of the shape line it came from; the 3 skips the sizes.
            for (int id = 0; id < CellCount(); ++id)
                Log::Debug(std::to_string(id) + ":" + std::to_string(Z(id) / multi) + ":" +
                           std::to_string(X(id) / multi) + ":" + std::to_string(Y(id) / multi) + ":" +
                           std::to_string(3 + X(id) / multi + shape.xSize * (Y(id) / multi + shape.ySize * (Z(id) / multi))));
        }
        out.push_back(old ? GetOldLevelData() : GetLevelData());
    }
    return out;
}

}  // namespace mw
