// The arrow level generator: the escape search on small grids drawn by hand, the fill steps and
// every generation mode's shape of output.
#include "levelgen/LevelCheck.h"
#include "levelgen/LevelGenerator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace mw {
namespace {

constexpr int D = 1, U = 2, L = 3, R = 4, B = 5, F = 6;

struct Grid {
    int x, y, h;
    std::vector<int> cells;
};

LevelGenerator Load(Random& random, const Grid& g, int maxDepth = 30) {
    LevelGenerator gen(random);
    gen.xSize = g.x;
    gen.ySize = g.y;
    gen.height = g.h;
    gen.blocks = g.cells;
    gen.maxDepth = maxDepth;
    return gen;
}

struct EscapeCase {
    const char* name;
    Grid grid;
    int maxDepth;
    int cube;
    bool free;     // CheckFreeToMove(cube)
    bool escapes;  // FindAWay(cube, its arrow)
};

TEST(LevelGenerator, EscapeSearchOnHandDrawnGrids) {
    const EscapeCase cases[] = {
        {"a single cube at the right edge pointing right", {3, 1, 1, {0, 0, R}}, 30, 2, true, true},
        {"a single cube pointing left from x = 0", {3, 1, 1, {L, 0, 0}}, 30, 0, true, true},
        {"two cubes facing each other", {2, 1, 1, {R, L}}, 30, 1, false, false},
        {"holes and empty cells never block", {4, 1, 1, {R, -1, 0, 0}}, 30, 0, true, true},
        {"two in a row, the rear one through the front one", {3, 1, 1, {R, R, 0}}, 30, 0, false, true},
        {"a closed 2x2 loop", {2, 2, 1, {R, F, B, L}}, 30, 0, false, false},
        {"depth 0: a blocker that is itself blocked", {4, 1, 1, {R, R, R, 0}}, 0, 0, false, false},
        {"depth 1: the same chain gets out", {4, 1, 1, {R, R, R, 0}}, 1, 0, false, true},
        {"depth 0: the blocker is free right now", {2, 1, 2, {R, U, 0, 0}}, 0, 0, false, true},
        {"the blocker leaves upward, then the way is clear", {3, 1, 2, {R, U, 0, 0, 0, 0}}, 30, 0, false, true},
        {"a blocker facing back along the way", {3, 1, 1, {R, 0, L}}, 30, 0, false, false},
        {"down and up along z", {1, 1, 3, {D, 0, U}}, 30, 2, true, true},
        {"front blocked by a cube moving back", {1, 3, 1, {F, 0, B}}, 30, 0, false, false},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Random random(1);
        LevelGenerator gen = Load(random, c.grid, c.maxDepth);
        EXPECT_EQ(gen.CheckFreeToMove(c.cube), c.free);
        EXPECT_EQ(gen.FindAWay(c.cube, gen.blocks[static_cast<std::size_t>(c.cube)], {}), c.escapes);
        // The board's rule answers the same for "free right now".
        EXPECT_EQ(FreeToMove(c.grid.cells, c.grid.x, c.grid.y, c.grid.h, c.cube, c.grid.cells[static_cast<std::size_t>(c.cube)]),
                  c.free);
    }
}

TEST(LevelGenerator, OppositesAndBorders) {
    const int opposite[] = {-1, U, D, R, L, F, B, -1};
    for (int t = 0; t <= 7; ++t) EXPECT_EQ(LevelGenerator::GetOppositeType(t), opposite[t]) << t;
    EXPECT_EQ(LevelGenerator::GetOppositeType(-1), -1);

    Random random(7);
    LevelGenerator gen = Load(random, {3, 3, 3, std::vector<int>(27, 0)});
    EXPECT_EQ(gen.GetCanEscapeBlockType(13), -1);  // the middle cell is on no border
    std::set<int> corner;
    for (int i = 0; i < 200; ++i) corner.insert(gen.GetCanEscapeBlockType(0));
    EXPECT_EQ(corner, (std::set<int>{D, L, B}));
    std::set<int> last;
    for (int i = 0; i < 200; ++i) last.insert(gen.GetCanEscapeBlockType(26));
    EXPECT_EQ(last, (std::set<int>{U, R, F}));
    std::set<int> face;  // the middle of the top face leaves only upward
    for (int i = 0; i < 50; ++i) face.insert(gen.GetCanEscapeBlockType(22));
    EXPECT_EQ(face, (std::set<int>{U}));
}

TEST(LevelGenerator, BlockTypeIsAnEscapingDirectionOrAHole) {
    // The middle of a 3x3x3 box whose six neighbours all point at it: every direction meets a cube
    // coming the other way.
    std::vector<int> cells(27, 0);
    cells[4] = U;   // below
    cells[22] = D;  // above
    cells[12] = R;  // left of it
    cells[14] = L;
    cells[10] = F;  // behind
    cells[16] = B;
    Random random(3);
    LevelGenerator gen = Load(random, {3, 3, 3, cells});
    LogCapture log;
    EXPECT_EQ(gen.GetBlockType(13), -1);
    EXPECT_TRUE(log.Contains("No way"));
    EXPECT_EQ(gen.blocks[13], 0);

    // Without the cube above, up is the only way out.
    gen.blocks[22] = 0;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(gen.GetBlockType(13), U);
}

TEST(LevelGenerator, CheckCircleFindsTwoCubesBlockingEachOther) {
    // Cell 2 (0,1) moves right; cell 1 (1,0) moves left past cell 0 (0,0), which moves left too.
    Random random(1);
    LevelGenerator gen = Load(random, {2, 2, 1, {L, L, R, 0}});
    EXPECT_TRUE(gen.CheckCircle(2, R, 1, L));
    gen.blocks[0] = 0;
    EXPECT_FALSE(gen.CheckCircle(2, R, 1, L));
    EXPECT_FALSE(gen.CheckCircle(2, R, 1, 0));
}

TEST(LevelGenerator, SimpleFillStepPointsBackAndKeepsHoles) {
    Random random(1);
    LevelGenerator gen = Load(random, {2, 2, 2, {0, 0, 0, 0, 0, -1, 0, 0}});
    std::vector<int> ids, done;
    gen.GenBlock(0, ids, done, 1);  // one layer up: cell 4 points down at 0
    gen.GenBlock(0, ids, done, 4);  // x + 1: cell 1 points left
    gen.GenBlock(0, ids, done, 2);  // y + 1: cell 2 points back
    gen.GenBlock(0, ids, done, 5);  // x - 1 from x = 0: nothing
    gen.GenBlock(0, ids, done, 3);  // y - 1 from y = 0: nothing (would leave the layer)
    gen.GenBlock(0, ids, done, 0);  // one layer down from z = 0: nothing
    gen.GenBlock(4, ids, done, 4);  // cell 5 is a hole: it stays one but joins the fill
    gen.GenBlock(1, ids, done, 5);  // x - 1: cell 0 has not been queued, so it joins and points right
    gen.GenBlock(0, ids, done, 4);  // cell 1 is listed: unchanged
    EXPECT_EQ(gen.blocks, (std::vector<int>{R, L, B, 0, D, -1, 0, 0}));
    EXPECT_EQ(ids, (std::vector<int>{4, 1, 2, 5, 0}));
    EXPECT_TRUE(LevelGenerator::Check(3, ids, done, 8));
    EXPECT_FALSE(LevelGenerator::Check(8, ids, done, 8));
    EXPECT_FALSE(LevelGenerator::Check(-1, ids, done, 8));
}

TEST(LevelGenerator, FirstGeneratedLevelIsTheSingleCell) {
    std::set<int> firstDirections;
    std::vector<std::string> lines;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Random random(seed);
        LevelGenerator gen(random);
        lines = gen.GenerateLevel();
        const LevelLine first = ParseLevelLine(lines.front());
        EXPECT_EQ(first.xSize * first.ySize * first.height, 1);
        firstDirections.insert(first.cells[0]);
    }
    EXPECT_EQ(firstDirections, (std::set<int>{1, 2, 3, 4, 5, 6}));
    // The sizes grow x, then height, then y, up to 20x20x20.
    const char* const firstSizes[] = {"1|1|1|", "1|2|1|", "2|2|1|", "2|2|2|", "2|3|2|", "3|3|2|", "3|3|3|", "3|4|3|"};
    for (std::size_t i = 0; i < std::size(firstSizes); ++i) EXPECT_EQ(lines[i].rfind(firstSizes[i], 0), 0u) << lines[i];
    EXPECT_EQ(lines.back().rfind("20|20|20|", 0), 0u);
    EXPECT_EQ(lines.size(), 58u);
    // The simple fill always clears: every cube points back at the cell its parent leaves.
    for (const std::string& l : lines) EXPECT_TRUE(CheckValidLevel(l)) << l.substr(0, 12);
}

TEST(LevelGenerator, EndlessStageHasAnEmptyCore) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Random random(seed);
        LevelGenerator gen(random);
        const std::vector<int> stage = gen.GenerateEndlessStage();
        ASSERT_EQ(stage.size(), 125u);
        int inner = 0;
        for (int id = 0; id < 125; ++id) {
            const int x = id % 5, y = id / 5 % 5, z = id / 25;
            const bool core = x >= 1 && x <= 3 && y >= 1 && y <= 3 && z >= 1 && z <= 3;
            if (core) {
                EXPECT_EQ(stage[static_cast<std::size_t>(id)], -1);
                ++inner;
            } else {
                EXPECT_TRUE(stage[static_cast<std::size_t>(id)] == -1 || IsArrow(stage[static_cast<std::size_t>(id)]));
            }
        }
        EXPECT_EQ(inner, 27);
        EXPECT_EQ(gen.maxDepth, 15);
    }
}

TEST(LevelGenerator, ChallengeModes) {
    Random random(5);
    LevelGenerator gen(random);
    EXPECT_EQ(gen.GenerateLevelChallengeMulti(1, 1, 1, {-1}, 2), "2|2|2|-1|-1|-1|-1|-1|-1|-1|-1");

    // Scaling keeps a hole's whole block of cells empty and fills the rest.
    const LevelLine scaled = ParseLevelLine(gen.GenerateLevelChallengeMulti(2, 1, 1, {0, -1}, 2));
    EXPECT_EQ(scaled.xSize, 4);
    EXPECT_EQ(scaled.ySize, 2);
    EXPECT_EQ(scaled.height, 2);
    for (int id = 0; id < 16; ++id)
        EXPECT_EQ(scaled.cells[static_cast<std::size_t>(id)] == -1, id % 4 >= 2) << id;

    // The given seeds keep their directions; the rest points back toward them.
    const LevelLine fromSeed =
        ParseLevelLine(gen.GenerateLevelChallenge(3, 1, 1, {0, 0, 0}, {2}, {R}));
    EXPECT_EQ(fromSeed.cells, (std::vector<int>{R, R, R}));
    EXPECT_TRUE(FindEscapeOrder(fromSeed).cleared);

    const LevelLine test = ParseLevelLine(gen.GenerateNewTest());
    EXPECT_EQ(test.CellCount(), 768);
    EXPECT_EQ(gen.maxDepth, 30);
}

TEST(LevelGenerator, ShapeLinesBecomeLevelsOfTheirShape) {
    Random random(11);
    LevelGenerator gen(random);
    const std::vector<std::string> levels = gen.LevelsFromShapes("3|1|2|0|-1|0|0|0|-1\n\n2|2|1|1|1|1|1\n", 1, false);
    ASSERT_EQ(levels.size(), 2u);
    const LevelLine a = ParseLevelLine(levels[0]);
    EXPECT_EQ(a.cells[1], -1);
    EXPECT_EQ(a.cells[5], -1);
    for (int id : {0, 2, 3, 4}) EXPECT_TRUE(IsArrow(a.cells[static_cast<std::size_t>(id)]) || a.cells[static_cast<std::size_t>(id)] == -1);
    const std::vector<std::string> doubled = gen.LevelsFromShapes("1|1|1|0", 2, true);
    EXPECT_EQ(ParseLevelLine(doubled[0]).CellCount(), 8);
    EXPECT_THROW(gen.LevelsFromShapes("2|2|1|0|0|0", 1, false), LevelLineError);
}

TEST(LevelGenerator, ASeedReproducesALevel) {
    std::string shape = "4|3|3";
    for (int i = 0; i < 36; ++i) shape += i % 7 == 3 ? "|-1" : "|0";
    const auto make = [&](std::uint64_t seed) {
        Random random(seed);
        LevelGenerator gen(random);
        gen.SetShape(ParseLevelLine(shape), 1);
        return gen.GetLevelData();
    };
    EXPECT_EQ(make(42), make(42));
    EXPECT_NE(make(42), make(43));
}

TEST(LevelCheck, ValidityOfSmallLevels) {
    EXPECT_TRUE(CheckValidLevel("1|1|1|4"));
    EXPECT_FALSE(CheckValidLevel("2|1|1|4|3"));
    EXPECT_TRUE(CheckValidLevel("2|1|1|4|4"));
    EXPECT_TRUE(CheckValidLevel("2|2|1|-1|0|0|-1"));  // no cube at all: already clear
    EXPECT_FALSE(CheckValidLevel("2|2|1|4|6|5|3"));   // the closed loop
    const EscapeResult order = FindEscapeOrder(ParseLevelLine("3|1|1|4|4|4"));
    EXPECT_TRUE(order.cleared);
    EXPECT_EQ(order.order, (std::vector<int>{2, 1, 0}));
}

TEST(LevelCheck, MalformedLinesAreRefusedWithTheirReason) {
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"", "sizes"},
        {"2|1", "sizes"},
        {"2|1|1|4", "short"},
        {"1|1|1|4|4", "long"},
        {"1|x|1|4", "not a number"},
        {"0|1|1", "outside"},
        {"65|1|1", "outside"},
        {"64|64|64", "short"},
        {"1|1|1|9", "holds 9"},
        {"1|1|1|-2", "holds -2"},
        {"1|1|1|4 4", "not a number"},
        {"1|1|1|99999999999", "not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            CheckValidLevel(c.line);
            ADD_FAILURE() << "accepted";
        } catch (const LevelLineError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(CheckValidLevel(" 1 | 1 | 1 | 4 \r\n"));
}

}  // namespace
}  // namespace mw
