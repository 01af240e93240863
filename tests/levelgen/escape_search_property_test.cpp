// The escape search answers as the path search it replaced, on random grids: dense tangles of
// arrows in small boxes (cycles, facing pairs, chains of every depth against small and large depth
// limits), long rows, and whole generated levels made with either search.
#include "levelgen/LevelGenerator.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mw {
namespace {

// A box of 1 to `side` cells a side: holes, empty cells, arrows and now and then a cube with no arrow.
void RandomGrid(Random& draw, LevelGenerator& gen, int side) {
    gen.xSize = 1 + draw.Range(side);
    gen.ySize = 1 + draw.Range(side);
    gen.height = 1 + draw.Range(side);
    gen.blocks.assign(static_cast<std::size_t>(gen.CellCount()), 0);
    for (int& cell : gen.blocks) {
        const int r = draw.Range(20);
        cell = r < 4 ? -1 : r < 8 ? 0 : r < 19 ? 1 + draw.Range(6) : 7;
    }
}

TEST(EscapeSearch, AnswersAsThePathSearchOnRandomGrids) {
    Random draw(424242);
    int escapes = 0, trapped = 0;
    for (int grid = 0; grid < 3000; ++grid) {
        Random unused(1);
        LevelGenerator gen(unused);
        RandomGrid(draw, gen, grid % 3 == 0 ? 5 : 4);
        gen.maxDepth = draw.Range(4) == 0 ? 30 : draw.Range(7) - 1;
        for (int cube = 0; cube < gen.CellCount(); ++cube) {
            const int type = gen.blocks[static_cast<std::size_t>(cube)];
            if (type <= 0) continue;
            const bool expected = gen.FindAWayByPaths(cube, type, {});
            ASSERT_EQ(gen.FindAWay(cube, type, {}), expected)
                << "grid " << grid << ", cube " << cube << ", depth limit " << gen.maxDepth << ": " << gen.Line();
            ++(expected ? escapes : trapped);
        }
    }
    // Both answers came up often: the grids tell the searches apart if they differ.
    EXPECT_GT(escapes, 5000);
    EXPECT_GT(trapped, 5000);
}

TEST(EscapeSearch, AnswersAsThePathSearchOnRowsAndAsksLittle) {
    // A row of cubes pointing the same way, a few of them turned: the rear cube's path search
    // follows every subset of the row.
    Random draw(77);
    for (int n = 2; n <= 14; ++n) {
        for (int round = 0; round < 20; ++round) {
            Random unused(1);
            LevelGenerator gen(unused);
            gen.xSize = n;
            gen.ySize = gen.height = 2;
            gen.blocks.assign(static_cast<std::size_t>(gen.CellCount()), 0);
            for (int x = 0; x < n; ++x) gen.blocks[static_cast<std::size_t>(x)] = draw.Range(5) == 0 ? 1 + draw.Range(6) : 4;
            gen.maxDepth = draw.Range(n + 2) - 1;
            const int type = gen.blocks[0];
            const bool expected = gen.FindAWayByPaths(0, type, {});
            gen.findAWayCalls = 0;
            ASSERT_EQ(gen.FindAWay(0, type, {}), expected) << gen.Line() << " depth limit " << gen.maxDepth;
            EXPECT_LE(gen.findAWayCalls, static_cast<std::uint64_t>(gen.CellCount())) << "each cube once";
        }
    }
}

TEST(EscapeSearch, GeneratedLevelsAreTheSameWithEitherSearch) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        std::string made[2];
        for (int paths = 0; paths < 2; ++paths) {
            Random random(seed);
            LevelGenerator gen(random);
            gen.pathSearch = paths == 1;
            gen.xSize = 3 + static_cast<int>(seed % 3);
            gen.ySize = 3;
            gen.height = 2 + static_cast<int>(seed % 2);
            gen.blocks.assign(static_cast<std::size_t>(gen.CellCount()), 0);
            if (seed % 4 == 0) gen.blocks[4] = -1;
            made[paths] = gen.GetLevelData();
        }
        EXPECT_EQ(made[0], made[1]) << "seed " << seed;
        EXPECT_FALSE(made[0].empty());
    }
}

}  // namespace
}  // namespace mw
