// Grid files, the board box, the triple rule and the clock text.
#include "board/ShapeGrid.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace mw {
namespace {

TEST(ShapeGridFile, Lines) {
    struct Case {
        const char* text;
        bool parses;
        std::vector<CubeData> cubes;
        bool carriesValues;
    };
    const Case cases[] = {
        {"", true, {}, false},
        {"\n\n", true, {}, false},
        {"1,2,3\n", true, {{1, 2, 3, 0}}, false},
        {"1,2,3\r\n-4, +5 ,6\r", true, {{1, 2, 3, 0}, {-4, 5, 6, 0}}, false},
        {"1,2,3,4,junk,more", true, {{1, 2, 3, 4}}, true},
        {"0,0,0,2\n1,0,0\n", true, {{0, 0, 0, 2}, {1, 0, 0, 0}}, true},
        {"1,2\n", false, {}, false},
        {"1,2,x\n", false, {}, false},
        {"1,2,3,x\n", false, {}, false},
        {"1,2,3,\n", false, {}, false},
        {"\r\n", false, {}, false},
        {"1;2;3\n", false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (!c.parses) {
            EXPECT_THROW(ParseShapeGrid(c.text), CatalogueError);
            continue;
        }
        const ShapeGridFile grid = ParseShapeGrid(c.text);
        EXPECT_EQ(grid.cubes, c.cubes);
        EXPECT_EQ(grid.carriesValues, c.carriesValues);
    }
}

TEST(ShapeGridBox, SizesTakeTheLargestWithZeroAndTheSmallestWithHundred) {
    struct Case {
        std::vector<CubeData> cubes;
        GridBox box;
        long long cells;
    };
    const Case cases[] = {
        {{{2, 3, 1, 0}, {3, 3, 1, 0}, {2, 4, 1, 0}}, {2, 2, 1, 2, 3, 1}, 4},
        {{{0, 0, 0, 0}}, {1, 1, 1, 0, 0, 0}, 1},
        {{{150, 0, 0, 0}}, {51, 1, 1, 100, 0, 0}, 51},  // above 100: the minimum stays at 100
        {{{-2, 0, 0, 0}}, {3, 1, 1, -2, 0, 0}, 3},      // below 0: the maximum stays at 0
        {{}, {-99, -99, -99, 100, 100, 100}, 0},        // empty: negative sizes, no cells
    };
    for (const Case& c : cases) {
        const GridBox box = MeasureShapeGrid(c.cubes);
        EXPECT_EQ(std::vector<int>({box.xSize, box.ySize, box.height, box.minX, box.minY, box.minZ}),
                  std::vector<int>({c.box.xSize, c.box.ySize, c.box.height, c.box.minX, c.box.minY, c.box.minZ}));
        EXPECT_EQ(box.CellCount(), c.cells);
    }
    // A damaged file must not make the game allocate a board of billions of cells.
    EXPECT_THROW(MeasureShapeGrid({{2000000000, 0, 0, 0}, {0, 2000000000, 0, 0}}), CatalogueError);
    EXPECT_THROW(MeasureShapeGrid({{-2147483647 - 1, 0, 0, 0}, {2147483647, 0, 0, 0}}), CatalogueError);
}

TEST(ShapeGridLayout, ThreeCubesShareOneValueAndTheEmptyCellIsMinusOne) {
    std::vector<CubeData> cubes = ParseShapeGrid("2,3,1\n3,3,1\n2,4,1\n").cubes;
    const GridBox box = MeasureShapeGrid(cubes);
    const Shape shape(1, 101, {ItemSet(1, 5)});
    const CubeItemSet set(1, "fruit", {7, 8, 9});
    Random random(42);
    const std::vector<int> picks = DrawItemPicks(shape, 3, [&](int id) { return id == 1 ? &set : nullptr; }, random);
    ASSERT_EQ(picks.size(), 1u) << "T = 1: the set's 5 picks stop after the first";
    PlaceTriples(cubes, picks, box, random);
    const std::vector<int> blocks = WriteBoardGrid(cubes, box);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[3], -1);
    EXPECT_EQ(blocks[0], picks[0]);
    EXPECT_EQ(blocks[1], picks[0]);
    EXPECT_EQ(blocks[2], picks[0]);
    EXPECT_TRUE(picks[0] >= 7 && picks[0] <= 9);
}

// Runs the triple rule for `cubeCount` cubes on a line and returns how many cubes show each value.
std::map<int, int> CountValues(const Shape& shape, const std::vector<CubeItemSet>& sets, int cubeCount,
                               std::uint64_t seed, std::vector<int>* picksOut = nullptr) {
    std::vector<CubeData> cubes;
    for (int i = 0; i < cubeCount; ++i) cubes.emplace_back(i, 0, 0, 0);
    Random random(seed);
    const auto find = [&](int id) -> const CubeItemSet* {
        for (const auto& s : sets)
            if (s.id == id) return &s;
        return nullptr;
    };
    const std::vector<int> picks = DrawItemPicks(shape, cubeCount, find, random);
    if (picksOut) *picksOut = picks;
    PlaceTriples(cubes, picks, MeasureShapeGrid(cubes), random);
    std::map<int, int> counts;
    for (const CubeData& c : cubes) ++counts[c.value];
    return counts;
}

TEST(ShapeGridLayout, MorePicksAskedThanCubesAllowStopAtT) {
    // 12 cubes, T = 4; the first set alone asks for 3, the second for 10 more.
    const Shape shape(1, 1, {ItemSet(1, 3), ItemSet(2, 10), ItemSet(99, 1)});
    const std::vector<CubeItemSet> sets = {CubeItemSet(1, "a", {1, 2, 3, 4, 5, 6, 7, 8, 9}),
                                           CubeItemSet(2, "b", {20, 21, 22, 23, 24, 25, 26})};
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        std::vector<int> picks;
        const auto counts = CountValues(shape, sets, 12, seed, &picks);
        ASSERT_EQ(picks.size(), 4u);
        // Three from the first set, then one from the second; the unknown set 99 is never reached.
        for (int i = 0; i < 3; ++i) EXPECT_LT(picks[static_cast<size_t>(i)], 20);
        EXPECT_GE(picks[3], 20);
        for (const auto& [value, n] : counts) EXPECT_EQ(n % 3, 0) << "value " << value;
        std::map<int, int> expected;
        for (int p : picks) expected[p] += 3;
        EXPECT_EQ(counts, expected);
    }
}

TEST(ShapeGridLayout, FewerPicksThanTRepeatDrawnValues) {
    // 18 cubes, T = 6, only two drawn: the four copies come from those two.
    const Shape shape(1, 1, {ItemSet(1, 2)});
    const std::vector<CubeItemSet> sets = {CubeItemSet(1, "a", {4, 5, 6, 7, 8, 9, 10, 11})};
    bool sawMoreThanThree = false;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        std::vector<int> picks;
        const auto counts = CountValues(shape, sets, 18, seed, &picks);
        ASSERT_EQ(picks.size(), 6u);
        for (size_t i = 2; i < picks.size(); ++i)
            EXPECT_TRUE(picks[i] == picks[0] || picks[i] == picks[1]) << "copies only of the drawn picks";
        int total = 0;
        for (const auto& [value, n] : counts) {
            EXPECT_EQ(n % 3, 0);
            total += n;
            sawMoreThanThree |= n > 3;
        }
        EXPECT_EQ(total, 18);
    }
    EXPECT_TRUE(sawMoreThanThree);
}

TEST(ShapeGridLayout, FailuresEndTheLayout) {
    const std::vector<CubeItemSet> sets = {CubeItemSet(1, "a", {1}), CubeItemSet(2, "empty", {})};
    struct Case {
        const char* what;
        Shape shape;
        int cubes;
    };
    const Case cases[] = {
        {"unknown item set", Shape(1, 1, {ItemSet(3, 1)}), 3},
        {"empty item set", Shape(1, 1, {ItemSet(2, 1)}), 3},
        {"no picks but cubes", Shape(1, 1, {}), 3},
        {"zero count", Shape(1, 1, {ItemSet(1, 0)}), 6},
        {"cube count not a multiple of three", Shape(1, 1, {ItemSet(1, 1)}), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(CountValues(c.shape, sets, c.cubes, 1), LevelLayoutError);
    }
    // A set that no pick is drawn from is never looked at.
    EXPECT_NO_THROW(CountValues(Shape(1, 1, {ItemSet(3, 0), ItemSet(1, 1), ItemSet(3, 5)}), sets, 3, 1));
    // No cubes, no picks needed: an empty board.
    EXPECT_TRUE(CountValues(Shape(1, 1, {}), sets, 0, 1).empty());
}

TEST(ShapeGridLayout, GridsWithValuesKeepTheirCoordinates) {
    // One line with a value, one without: nothing is drawn, the line without one shows 0.
    const ShapeGridFile grid = ParseShapeGrid("0,0,0,3\n1,0,0\n");
    ASSERT_TRUE(grid.carriesValues);
    const GridBox box = MeasureShapeGrid(grid.cubes);
    EXPECT_EQ(WriteBoardGrid(grid.cubes, box), (std::vector<int>{3, 0}));

    // A grid with values that does not start at 0 would write past its box: refused.
    const ShapeGridFile shifted = ParseShapeGrid("5,0,0,1\n6,0,0,1\n7,0,0,1\n");
    EXPECT_THROW(WriteBoardGrid(shifted.cubes, MeasureShapeGrid(shifted.cubes)), LevelLayoutError);
}

TEST(ClockText, MinutesWithinTheHourAndSeconds) {
    const std::pair<int, const char*> cases[] = {
        {180, "03:00"}, {59, "00:59"}, {61, "01:01"}, {3599, "59:59"}, {3600, "00:00"}, {3725, "02:05"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatClockText(seconds), text) << seconds;
}

}  // namespace
}  // namespace mw
