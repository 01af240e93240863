// One puzzle's fragments: the stored text both ways, the items a reader must skip, the filled
// threshold and the draw of a missing fragment.
#include "platform/core/Random.h"
#include "progress/PuzzleData.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using mw::PuzzleData;

// A puzzle holding every fragment except those named (as picture * 10 + fragment).
PuzzleData AllBut(std::initializer_list<int> missing) {
    PuzzleData puzzle;
    for (int q = 0; q < 6; ++q)
        for (int f = 0; f < 9; ++f)
            if (std::find(missing.begin(), missing.end(), q * 10 + f) == missing.end()) puzzle.AddFragment(q, f);
    return puzzle;
}

TEST(PuzzleData, TextRoundTripKeepsPicturesAndOrder) {
    PuzzleData puzzle;
    EXPECT_EQ(puzzle.GetPuzzleData(), "");
    puzzle.AddFragment(0, 3);
    puzzle.AddFragment(2, 8);
    puzzle.AddFragment(0, 0);
    EXPECT_EQ(puzzle.GetPuzzleData(), "3|0|28");

    PuzzleData back;
    EXPECT_EQ(back.SetData("3|0|28"), 0);
    EXPECT_EQ(back.fragmentList1, (std::vector<int>{3, 0}));
    EXPECT_TRUE(back.fragmentList2.empty());
    EXPECT_EQ(back.fragmentList3, (std::vector<int>{8}));
    EXPECT_EQ(back.GetPuzzleData(), "3|0|28");

    const PuzzleData full = AllBut({});
    PuzzleData fullBack;
    EXPECT_EQ(fullBack.SetData(full.GetPuzzleData()), 0);
    EXPECT_EQ(fullBack.GetPuzzleData(), full.GetPuzzleData());
    EXPECT_EQ(fullBack.fragmentList6, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(PuzzleData, ReadingSkipsWhatTheWriterCannotHaveWritten) {
    const struct {
        const char* text;
        const char* kept;  // the text written back
        int skipped;
    } cases[] = {
        {"", "", 0},
        {"|", "", 0},
        {"3|", "3", 0},
        {"||3||0|", "3|0", 0},
        {"058|7", "7|58", 0},          // leading zeros are still the number; written back picture by picture
        {"x|5", "5", 1},
        {"5x|3.0|0x1", "", 3},
        {"59|9", "", 2},               // fragment 9 does not exist
        {"60|99|100", "", 3},          // pictures 6, 9 and 10
        {"-5|-15|+3| 3|3 ", "", 5},    // the writer puts no sign or space
        {"99999999999|4294967299", "", 2},  // too large, even if it would wrap into range
        {"3|3|0|3", "3|0", 2},         // a repeated fragment would count twice towards filling
    };
    for (const auto& c : cases) {
        PuzzleData puzzle;
        EXPECT_EQ(puzzle.SetData(c.text), c.skipped) << c.text;
        EXPECT_EQ(puzzle.GetPuzzleData(), c.kept) << c.text;
    }
}

TEST(PuzzleData, SetDataAddsToWhatIsHeld) {
    PuzzleData puzzle;
    puzzle.AddFragment(1, 2);
    EXPECT_EQ(puzzle.SetData("12|0"), 1);
    EXPECT_EQ(puzzle.GetPuzzleData(), "0|12");
}

TEST(PuzzleData, FragmentsOutsideThePuzzleAreNeitherHeldNorAdded) {
    PuzzleData puzzle;
    const std::pair<int, int> outside[] = {{-1, 0}, {6, 0}, {0, -1}, {0, 9}, {100, 100}};
    for (const auto& [pic, frag] : outside) {
        puzzle.AddFragment(pic, frag);
        EXPECT_FALSE(puzzle.HaveFragment(pic, frag)) << pic << "," << frag;
    }
    EXPECT_EQ(puzzle.GetPuzzleData(), "");

    puzzle.AddFragment(5, 8);
    puzzle.AddFragment(5, 8);
    EXPECT_TRUE(puzzle.HaveFragment(5, 8));
    EXPECT_FALSE(puzzle.HaveFragment(4, 8));
    EXPECT_EQ(puzzle.GetPuzzleData(), "58");
}

TEST(PuzzleData, FilledAtFiftyFourFragments) {
    PuzzleData puzzle = AllBut({58});
    EXPECT_FALSE(puzzle.IsFilled());
    puzzle.AddFragment(5, 8);
    EXPECT_TRUE(puzzle.IsFilled());
}

TEST(PuzzleData, DrawsOnlyMissingFragments) {
    mw::Random random(7);
    EXPECT_EQ(AllBut({58}).GetFragment(random), 58);
    EXPECT_EQ(AllBut({}).GetFragment(random), -1);

    const PuzzleData gaps = AllBut({0, 14, 33, 58});
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(gaps.GetFragment(random));
    EXPECT_EQ(seen, (std::set<int>{0, 14, 33, 58}));
}

TEST(PuzzleData, DrawOrderIsFragmentByFragmentAcrossPictures) {
    // The same random number picks the same fragment on every device: candidate k of a fresh
    // puzzle is picture k % 6, fragment k / 6.
    for (std::uint64_t seed : {1u, 2u, 3u, 99u}) {
        mw::Random a(seed), b(seed);
        const int k = a.Range(54);
        EXPECT_EQ(PuzzleData().GetFragment(b), (k % 6) * 10 + k / 6) << seed;
    }
}

}  // namespace
