// The stored level snapshot read back: a full tray (saved on a pause under the continue offer) is a
// tray play can leave; three equal pictures in it are not.
#include "board/LevelSnapshot.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

TEST(LevelSnapshotTray, AFullTrayIsReadAndATripleInItIsNot) {
    // An 8 x 1 x 1 board whose first seven cells went to the tray.
    const std::string grid = "8|1|1|-1|-1|-1|-1|-1|-1|-1|4";
    const std::string full = "0|1|0;1|1|1;2|2|2;3|2|3;4|3|4;5|3|5;6|4|6";
    const auto read = ParseLevelSnapshot(grid, full, 10);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->tray.size(), 7u);
    EXPECT_FALSE(ParseLevelSnapshot(grid, "0|1|0;1|1|1;2|1|2", 10).has_value()) << "a triple is crushed, never kept";
}

}  // namespace
}  // namespace mw
