// Levels generated on the catalogue's own shapes with random seeds can all be cleared: a few
// hundred (shape, seed) draws through the searched fill, each checked by letting free cubes leave.
#include "app/LevelgenCommand.h"
#include "levelgen/LevelCheck.h"
#include "levelgen/LevelGenerator.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mw {
namespace {

TEST(GeneratedLevels, CatalogueShapesWithRandomSeedsAreAllCleared) {
    const std::map<int, LevelLine> shapes = ReadCatalogueShapes(std::string(MARLOWIN_SOURCE_DIR) + "/content");
    ASSERT_GT(shapes.size(), 600u);
    std::vector<int> numbers;
    for (const auto& [number, line] : shapes) numbers.push_back(number);

    Random draw(20261225);
    int holesMade = 0, cubes = 0;
    std::vector<std::string> failures;
    for (int i = 0; i < 300; ++i) {
        const int number = numbers[static_cast<std::size_t>(draw.Range(static_cast<int>(numbers.size())))];
        const std::uint64_t seed = draw.NextU64();
        Random random(seed);
        LevelGenerator gen(random);
        gen.SetShape(shapes.at(number), 1);
        const LevelLine level = ParseLevelLine(gen.GetLevelData());
        const LevelLine& shape = shapes.at(number);
        // The level keeps its shape: holes stay holes, and every cube of the shape is an arrow or
        // (when no direction got out) a new hole.
        for (std::size_t c = 0; c < level.cells.size(); ++c) {
            if (shape.cells[c] == -1) {
                ASSERT_EQ(level.cells[c], -1) << "shape " << number << " cell " << c;
            } else {
                ASSERT_TRUE(IsArrow(level.cells[c]) || level.cells[c] == -1) << "shape " << number << " cell " << c;
                ++cubes;
                holesMade += level.cells[c] == -1;
            }
        }
        if (!FindEscapeOrder(level).cleared) failures.push_back("shape " + std::to_string(number) + " seed " + std::to_string(seed));
    }
    EXPECT_TRUE(failures.empty()) << failures.size() << " levels cannot be cleared, the first: " << failures.front();
    // Few cubes of a shape find no way out at all.
    EXPECT_LT(holesMade * 100, cubes) << holesMade << " of " << cubes << " cubes became holes";
}

}  // namespace
}  // namespace mw
