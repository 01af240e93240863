// The progress store in a scene with a real preference store: the first launch and the ones after
// it, the stored lists it reads back (absent, corrupt, incomplete), and the list writes.
#include "ProgressFixture.h"

#include "platform/core/Log.h"

#include <climits>

namespace {

using mw::Data;
using mw::PrefIntArray;
using mw::test::ProgressFixture;

class DataTest : public ProgressFixture {};

TEST_F(DataTest, FirstLaunchStoresBothFirstSetUps) {
    mw::LogCapture log;
    Data& data = Launch();

    // The list is 3 + 141 = 144 long and holds 0, 30 and 70 twice: once at the front and once
    // inside the run 0 to 140. The copies are part of the expected list, so don't remove them.
    const std::vector<int> unlocked = Join({{0, 30, 70}, Ids(0, 140)});
    ASSERT_EQ(unlocked.size(), 144u);
    EXPECT_EQ(data.unlockedLevels, unlocked);
    EXPECT_EQ(StoredArray("UnlockedLevels"), unlocked);
    const std::string text = store().GetString("UnlockedLevels");
    // One type byte and four bytes for each of the 144 numbers make 577. Base64 turns every three
    // bytes, the last group padded, into four characters: 193 * 4 = 772.
    EXPECT_EQ(text.size(), 772u);  // 577 bytes
    EXPECT_EQ(text.rfind("AQAAAAAeAAAARgAAAA", 0), 0u) << text.substr(0, 24);

    EXPECT_EQ(store().GetInt("FirstTimeLevel"), 1);
    EXPECT_EQ(store().GetInt("FirstTime"), 1);
    EXPECT_EQ(data.levelHavePuzzle, Ids(4, 119));
    EXPECT_EQ(StoredArray("LevelHavePuzzle"), Ids(4, 119));

    EXPECT_TRUE(data.completeLevel.empty());
    // An empty list of completed levels is not written at launch, and reading the absent key is
    // not logged as an error.
    EXPECT_FALSE(store().HasKey("CompleteLevel"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataTest, MaxLevelExtendsOnlyTheFirstSetUp) {
    // The run 0 to maxLevel takes the place of the single leading 0 of a plain first launch. A
    // limit of 3 gives 0, 1, 2, 3 before 30 and 70, and -1 gives no run at all. The fixed part
    // from 30 on is the same in each case.
    const struct {
        int maxLevel;
        std::vector<int> stored;
    } cases[] = {
        {150, Join({Ids(0, 150), {30, 70}, Ids(0, 140)})},
        {3, Join({{0, 1, 2, 3, 30, 70}, Ids(0, 140)})},
        {-1, Join({{30, 70}, Ids(0, 140)})},
        {INT_MAX, Join({Ids(0, 10000), {30, 70}, Ids(0, 140)})},  // written outside the game: capped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxLevel);
        // Removing the marker along with the list makes the next launch a first one again for the
        // unlocked levels. Without this the second case would just read back the list of the
        // first.
        for (const auto& key : {"FirstTimeLevel", "UnlockedLevels"}) store().DeleteKey(key);
        store().SetInt("MaxLevel", c.maxLevel);
        EXPECT_EQ(Launch().unlockedLevels, c.stored);
        EXPECT_EQ(StoredArray("UnlockedLevels"), c.stored);
    }
    // A later launch does not look at it any more.
    store().SetInt("MaxLevel", 400);
    // The list is still that of the last case, 0 to 10000 followed by 30, 70 and 0 to 140, because
    // its launch set the marker again.
    EXPECT_EQ(Launch().unlockedLevels.size(), 10001u + 2 + 141);
}

// The first set-up stays exactly as written: later launches add the page starts only when the list
// lacks them, so that launches that unlock a level do not pile up copies of them in the store.
TEST_F(DataTest, LaterLaunchesKeepTheFirstSetUpExactly) {
    Launch();
    const std::string storedText = store().GetString("UnlockedLevels");
    const std::string puzzleText = store().GetString("LevelHavePuzzle");

    Data& second = Launch();
    const std::vector<int> first = Join({{0, 30, 70}, Ids(0, 140)});
    EXPECT_EQ(second.unlockedLevels, first);
    EXPECT_EQ(store().GetString("UnlockedLevels"), storedText);
    EXPECT_EQ(second.levelHavePuzzle, Ids(4, 119));
    EXPECT_EQ(store().GetString("LevelHavePuzzle"), puzzleText);

    // Each round is a launch of its own, and unlocking a level stores the whole list. If launches
    // added 30 and 70 regardless, every round would save another pair; the stored list must grow
    // by exactly the 20 new levels.
    for (int level = 141; level < 161; ++level) Launch().AddUnlockedLevel(level);
    EXPECT_EQ(StoredArray("UnlockedLevels"), Join({first, Ids(141, 160)}));

    // A stored list without them (written outside the game) gets them, in memory, once each.
    PrefIntArray::SetIntArray(store(), "UnlockedLevels", std::vector<int>{70, 5});
    // 70 is already there, so only 30 is appended, at the end. The levels 0 to 140 of the first
    // set-up are not filled in again.
    EXPECT_EQ(Launch().unlockedLevels, (std::vector<int>{70, 5, 30}));
}

TEST_F(DataTest, StoredPuzzleLevelsGetTheMissingIdsInMemory) {
    // With the marker set, the launch reads the stored list instead of writing the first set-up
    // over it.
    store().SetInt("FirstTime", 1);
    PrefIntArray::SetIntArray(store(), "LevelHavePuzzle", std::vector<int>{200, 7, 4, 50, 7});
    const std::string before = store().GetString("LevelHavePuzzle");

    Data& data = Launch();
    // What was stored keeps its order, its repeated 7 and the 200 beyond the usual range. The ids
    // of 4 to 119 that it lacks follow in ascending order.
    EXPECT_EQ(data.levelHavePuzzle, Join({{200, 7, 4, 50, 7}, {5, 6}, Ids(8, 49), Ids(51, 119)}));
    EXPECT_EQ(store().GetString("LevelHavePuzzle"), before);
}

TEST_F(DataTest, TheTwoMarkersAreIndependent) {
    // Only the marker of the unlocked levels is set, so that list is read back while the puzzle
    // levels still get their first set-up.
    store().SetInt("FirstTimeLevel", 1);
    PrefIntArray::SetIntArray(store(), "UnlockedLevels", std::vector<int>{3, 9});

    Data& data = Launch();
    EXPECT_EQ(data.unlockedLevels, (std::vector<int>{3, 9, 30, 70}));
    EXPECT_EQ(StoredArray("UnlockedLevels"), (std::vector<int>{3, 9}));
    EXPECT_EQ(store().GetInt("FirstTime"), 1);
    EXPECT_EQ(StoredArray("LevelHavePuzzle"), Ids(4, 119));
}

TEST_F(DataTest, StoredListsThatCannotBeReadAreLoggedAndReadEmpty) {
    // The first text leaves three bytes after the type byte, too few for a four-byte number. The
    // second has the right length for one number but another type byte. The third is not base64 at
    // all.
    const struct {
        const char* key;
        std::string text;
        std::string logged;
    } cases[] = {
        {"CompleteLevel", "AQUAAA==", "Corrupt preference file for CompleteLevel"},  // 01 05 00 00
        {"CompleteLevel", "AAAAgD8=", "CompleteLevel is not a Int32 array"},         // 00 00 00 80 3F
        {"UnlockedLevels", "not base64", "Corrupt preference file for UnlockedLevels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Launch();  // the markers are set, so the second launch reads the lists back
        store().SetString(c.key, c.text);
        // Capture starts after the first launch, so the log holds lines of the launch that reads
        // the bad text and none from before it.
        mw::LogCapture log;
        Data& data = Launch();
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(data.completeLevel.empty());
        if (std::string(c.key) == "UnlockedLevels") {
            // The unreadable list counts as empty, and then the page starts are added as for any
            // list that lacks them.
            EXPECT_EQ(data.unlockedLevels, (std::vector<int>{30, 70}));
        }
        // Removes the bad text so that the next case starts with no other unreadable list in the
        // store.
        store().DeleteKey(c.key);
    }
}

TEST_F(DataTest, CompletedLevelsAreStoredOnceEachAndReadBack) {
    Data& data = Launch();
    data.AddCompleteLevel(5);
    data.AddCompleteLevel(2);
    data.AddCompleteLevel(5);
    // Levels stay in the order they were completed, not sorted, and the second 5 is dropped both
    // in memory and in the store.
    EXPECT_EQ(data.completeLevel, (std::vector<int>{5, 2}));
    EXPECT_EQ(StoredArray("CompleteLevel"), (std::vector<int>{5, 2}));

    mw::LogCapture log;
    EXPECT_EQ(Launch().completeLevel, (std::vector<int>{5, 2}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DataTest, UnlockedLevelIsAppendedEvenWhenPresent) {
    Data& data = Launch();
    data.AddUnlockedLevel(12);
    data.AddUnlockedLevel(12);
    // 12 is already in the run 0 to 140, so it ends up in the list three times. Unlike completed
    // levels, unlocked ones are not checked for repeats.
    const std::vector<int> expected = Join({{0, 30, 70}, Ids(0, 140), {12, 12}});
    EXPECT_EQ(data.unlockedLevels, expected);
    EXPECT_EQ(StoredArray("UnlockedLevels"), expected);
}

TEST_F(DataTest, SaveLevelHavePuzzleWritesBothLists) {
    Data& data = Launch();
    data.levelHavePuzzle = {9};
    data.unlockedLevels = {1, 2};
    // Assigning the fields changes memory only; this call stores them, and despite its name it
    // writes the unlocked levels too.
    data.SaveLevelHavePuzzle();
    EXPECT_EQ(StoredArray("LevelHavePuzzle"), (std::vector<int>{9}));
    EXPECT_EQ(StoredArray("UnlockedLevels"), (std::vector<int>{1, 2}));
}

TEST_F(DataTest, FirstDataCreatedIsTheInstanceUntilDestroyed) {
    Data& first = Launch();
    EXPECT_EQ(Data::Instance, &first);
    scene().CreateObject("Data2")->AddComponent<Data>();
    scene().Frame(1.0f / 60);
    EXPECT_EQ(Data::Instance, &first);

    scene().Destroy(first.gameObject());
    scene().Frame(1.0f / 60);
    // Instance goes back to null and does not pass to the Data created later. `first` must not be
    // used after its object is destroyed.
    EXPECT_EQ(Data::Instance, nullptr);
}

TEST(DataWithoutStore, SetsUpInMemory) {
    mw::Scene scene;
    Data* data = scene.CreateObject("Data")->AddComponent<Data>();
    // Must be set before the first frame, which starts the Data and makes its puzzles. No store is
    // attached to this scene.
    data->puzzleNum = 2;
    scene.Frame(1.0f / 60);
    EXPECT_EQ(data->unlockedLevels.size(), 144u);
    EXPECT_EQ(data->levelHavePuzzle.size(), 116u);
    EXPECT_EQ(data->puzzleDatas.size(), 2u);
    // Both calls save when there is a store; here they must change memory and do without one. 153
    // is puzzle 1, picture 5, fragment 3.
    data->AddPuzzleFragment(153);
    data->AddUnlockedLevel(3);
    EXPECT_TRUE(data->HaveFragment(1, 5, 3));
}

}  // namespace
