// The puzzle collection through the progress store: texts read at start, fragment ids, collecting
// and saving, the draw of a missing fragment, and ids that name no fragment.
#include "ProgressFixture.h"

#include "platform/core/Log.h"

#include <set>

namespace {

using mw::Data;
using mw::test::ProgressFixture;

// The stored text of a puzzle holding every fragment but those named (picture * 10 + fragment).
std::string TextAllBut(std::initializer_list<int> missing) {
    // The loop value is picture * 10 + fragment, so 58 is picture 5, fragment 8. Values ending in
    // 9 (9, 19, up to 49) name no fragment and are passed over, which leaves 59 - 5 = 54
    // fragments, a full puzzle.
    mw::PuzzleData puzzle;
    for (int v = 0; v < 59; ++v)
        if (v % 10 < 9 && std::find(missing.begin(), missing.end(), v) == missing.end()) puzzle.AddFragment(v / 10, v % 10);
    return puzzle.GetPuzzleData();
}

class DataPuzzleTest : public ProgressFixture {};

TEST_F(DataPuzzleTest, ReadsEachPuzzleTextAndLogsTheUnreadableOnes) {
    store().SetString("PuzzleData0", "3|0|28");
    // Only the first 5 survives: x is no number, 99 would be picture 9, and the second 5 is a
    // repeat. The empty item after the last bar is not an error.
    store().SetString("PuzzleData2", "x|5|99|5|");
    store().SetString("PuzzleData3", "7");  // beyond puzzleNum: not read
    mw::LogCapture log;
    Data& data = Launch(3);

    ASSERT_EQ(data.puzzleDatas.size(), 3u);
    EXPECT_EQ(data.puzzleDatas[0].GetPuzzleData(), "3|0|28");
    EXPECT_EQ(data.puzzleDatas[1].GetPuzzleData(), "");
    EXPECT_EQ(data.puzzleDatas[2].GetPuzzleData(), "5");
    // Three items were dropped from PuzzleData2, yet the text is logged once as a whole. The
    // absent PuzzleData1 reads as an empty puzzle and logs nothing.
    EXPECT_EQ(log.Count("PuzzleData"), 1);
    EXPECT_TRUE(log.Contains("PuzzleData2: \"x|5|99|5|\""));
    // Reading changes nothing in the store: the unreadable text stays until the next save.
    EXPECT_EQ(store().GetString("PuzzleData2"), "x|5|99|5|");
    EXPECT_FALSE(store().HasKey("PuzzleData1"));
}

TEST_F(DataPuzzleTest, CollectingAFragmentSavesEveryPuzzle) {
    Data& data = Launch(3);
    EXPECT_FALSE(data.HaveFragment(2, 5, 3));
    data.AddPuzzleFragment(253);  // puzzle 2, picture 5, fragment 3
    data.AddPuzzleFragment(0);
    EXPECT_TRUE(data.HaveFragment(2, 5, 3));
    EXPECT_TRUE(data.HaveFragment(0, 0, 0));
    // Picture and fragment swapped, to catch the two digits of the id being taken in the wrong
    // order.
    EXPECT_FALSE(data.HaveFragment(2, 3, 5));
    EXPECT_FALSE(data.HaveFragment(1, 5, 3));

    // The default "absent" tells a key stored with empty text from a key never written: puzzle 1
    // holds nothing but is saved all the same.
    EXPECT_EQ(store().GetString("PuzzleData0", "absent"), "0");
    EXPECT_EQ(store().GetString("PuzzleData1", "absent"), "");
    EXPECT_EQ(store().GetString("PuzzleData2", "absent"), "53");

    // Launch destroys the old scene and store, so `data` dangles from here on.
    Data& next = Launch(3);
    EXPECT_TRUE(next.HaveFragment(2, 5, 3));
    EXPECT_EQ(next.puzzleDatas[2].fragmentList6, (std::vector<int>{3}));
}

TEST_F(DataPuzzleTest, IdsThatNameNoFragmentAreLoggedAndIgnored) {
    Data& data = Launch(3);
    // With three puzzles, 300 and 1000 name puzzles 3 and 10. In puzzles that exist, 59 has
    // fragment 9, 260 has picture 6, and 99 has both out of range.
    for (int id : {-1, -253, 300, 1000, 59, 260, 99}) {
        mw::LogCapture log;
        data.AddPuzzleFragment(id);
        EXPECT_TRUE(log.Contains("Fragment id " + std::to_string(id) + " is not in the puzzle collection"));
        // Division truncates toward zero, so -1 asks for (0, 0, -1) and -253 for (-2, -5, -3); the
        // lookup has to refuse negative parts.
        EXPECT_FALSE(data.HaveFragment(id / 100, (id % 100) / 10, id % 10)) << id;
    }
    // A save writes every puzzle, so a missing PuzzleData0 shows that none of the refused ids led
    // to one.
    EXPECT_FALSE(store().HasKey("PuzzleData0"));
    EXPECT_EQ(data.puzzleDatas[2].GetPuzzleData(), "");

    for (const auto& [puzzle, pic, frag] : {std::tuple{-1, 0, 0}, {3, 0, 0}, {0, 6, 0}, {0, 0, 9}})
        EXPECT_FALSE(data.HaveFragment(puzzle, pic, frag));
}

TEST_F(DataPuzzleTest, FiftyFourthFragmentFillsThePuzzle) {
    store().SetString("PuzzleData1", TextAllBut({58}));
    Data& data = Launch(2);
    EXPECT_FALSE(data.puzzleDatas[1].IsFilled());
    data.AddPuzzleFragment(158);
    EXPECT_TRUE(data.puzzleDatas[1].IsFilled());
    // The texts match because 58 comes last in the written order, picture by picture, just as in a
    // puzzle filled from the start.
    EXPECT_EQ(store().GetString("PuzzleData1"), TextAllBut({}));
    // Collecting it again neither adds a copy nor changes the text.
    data.AddPuzzleFragment(158);
    EXPECT_EQ(data.puzzleDatas[1].Count(), 54);
}

TEST_F(DataPuzzleTest, DrawComesFromTheOpenPuzzlesOnly) {
    store().SetString("PuzzleData0", TextAllBut({}));
    store().SetString("PuzzleData1", TextAllBut({58}));
    store().SetString("PuzzleData2", TextAllBut({}));
    Data& data = Launch(3);
    EXPECT_TRUE(data.HavePuzzle());
    // One fragment is missing in all, so each draw must give 158. Drawing does not collect it,
    // which is why it can come up 20 times.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(data.GetPuzzleFragmentId(), 158);

    data.AddPuzzleFragment(158);
    EXPECT_FALSE(data.HavePuzzle());
    EXPECT_EQ(data.GetPuzzleFragmentId(), -1);
}

TEST_F(DataPuzzleTest, DrawReachesEveryMissingFragmentOfEveryPuzzle) {
    store().SetString("PuzzleData1", TextAllBut({0, 27, 58}));
    Data& data = Launch(3);
    std::set<int> seen;
    // 111 ids can come up, so 3000 draws give each about 27 on average; a reachable id is then
    // very unlikely to be missed.
    for (int i = 0; i < 3000; ++i) {
        const int id = data.GetPuzzleFragmentId();
        ASSERT_FALSE(data.HaveFragment(id / 100, (id % 100) / 10, id % 10)) << id;
        seen.insert(id);
    }
    // 54 of puzzle 0, the three gaps of puzzle 1, 54 of puzzle 2.
    EXPECT_EQ(seen.size(), 111u);
    EXPECT_TRUE(seen.count(100) && seen.count(127) && seen.count(158));
}

TEST_F(DataPuzzleTest, NoPuzzlesMeansNothingToCollect) {
    Data& data = Launch(0);
    EXPECT_TRUE(data.puzzleDatas.empty());
    EXPECT_FALSE(data.HavePuzzle());
    EXPECT_EQ(data.GetPuzzleFragmentId(), -1);
}

}  // namespace
