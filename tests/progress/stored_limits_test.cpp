// Numbers from the store at the edge of the int range: they are clamped to what the game can use
// when read, and the sums they take part in (a win's coins, the stars and combo of a crush, the next
// level) never overflow.
#include "../play/PlayFixture.h"
#include "platform/core/Log.h"
#include "store/StoredLimits.h"
#include "../PlayProbe.h"

#include <gtest/gtest.h>

#include <climits>

namespace mw {
namespace {

// The play scene started on a store that holds `values`.
struct Launched {
    test::SceneDataFolder data;
    std::unique_ptr<test::PlayScene> play;
    explicit Launched(const std::vector<std::pair<const char*, int>>& ints,
                      const std::vector<std::pair<const char*, const char*>>& texts = {}) {
        {
            auto store = PrefStore::Open(data.path());
            store->SetInt("Tutorial", 1);
            for (const auto& [key, v] : ints) store->SetInt(key, v);
            for (const auto& [key, v] : texts) store->SetString(key, v);
        }
        play = std::make_unique<test::PlayScene>(data.path());
        play->Frames(3);
        play->level().tutorial.playTut = false;
    }
    GameController& game() { return play->game(); }
};

TEST(StoredLimits, CountsAtTheIntLimitStayInRangeThroughAHint) {
    Launched s({{"TotalStar", INT_MAX}, {"Coin", INT_MAX}, {"CountHint", INT_MAX}, {"CountUndo", INT_MIN}});
    EXPECT_EQ(s.game().wallet().stars(), kMaxCount);
    EXPECT_EQ(s.game().wallet().coins(), kMaxCount);
    EXPECT_EQ(s.game().wallet().undos(), 0);
    s.play->level().currentLevel = 2;
    s.play->Board(5, 1, 1, {1, 1, 2, 1, 3});
    PlayProbe::SetCombo(s.game(), INT_MAX);  // as a snapshot may hold it
    ASSERT_TRUE(s.game().flow().Select(s.play->Cell(0)));
    ASSERT_TRUE(s.game().flow().Select(s.play->Cell(1)));
    s.play->Seconds(0.5f);
    s.game().OnButtonHint();
    EXPECT_EQ(s.game().flow().combo(), kMaxCount);
    EXPECT_EQ(s.game().wallet().stars(), kMaxCount);
    EXPECT_EQ(s.play->store->GetInt("TotalStar"), kMaxCount);
    EXPECT_EQ(s.game().wallet().hints(), kMaxCount - 1);
}

// 100000 squared is past the int range: the reward is worked out wide and the balance clamped.
TEST(StoredLimits, CoinsOfAWinAtAHugeLevelNeverWrap) {
    Launched s({});
    for (const int level : {100000, 100001, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(level);
        s.play->level().currentLevel = level;
        const int before = s.game().wallet().coins();
        s.game().ShowPopupNext(false, -1, true);
        EXPECT_GE(s.game().wallet().coins(), before);
        EXPECT_LE(s.game().wallet().coins(), kMaxCount);
        EXPECT_EQ(s.play->store->GetInt("Coin"), s.game().wallet().coins());
    }
}

TEST(StoredLimits, StoredLevelAtTheIntLimitHasANextLevel) {
    Launched s({{"CurrentLevel", INT_MAX}});
    const int level = s.play->level().currentLevel;
    EXPECT_LE(level, kMaxLevelNumber);
    s.play->level().maxLevel = INT_MAX;
    s.play->level().GetNextLevel();
    EXPECT_EQ(s.play->level().currentLevel, level + 1);
}

// Sides whose product passes the int range (65536 * 65536 is 0 in 32 bits) are no snapshot.
TEST(StoredLimits, SnapshotGridWhoseSidesOverflowIsDropped) {
    for (const char* grid : {"65536|65536|1|1|1|1", "2147483647|2147483647|2147483647|1", "65536|65536|65536"}) {
        SCOPED_TRACE(grid);
        LogCapture log;
        Launched s({{"CurrentLevel", 3}, {"CachedLevel", 3}}, {{"CachedLevelData", grid}});
        EXPECT_TRUE(log.Contains("cannot be read"));
        // The fresh board that replaces it writes its own snapshot.
        EXPECT_NE(s.play->store->GetString("CachedLevelData"), grid);
        EXPECT_LT(s.play->level().xSize, 65536);
    }
}

}  // namespace
}  // namespace mw
