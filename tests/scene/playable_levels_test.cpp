// Levels that must stay winnable whatever the player does and whenever: a restart in the middle of
// a crush, taps on cubes that are already on their way to a crush, an untimed level after a timed
// one, a rewarded continue after the clock ran out. Played through the driver as a script would.
#include "PlaySceneFixture.h"
#include "app/PlayDriver.h"
#include "board/LevelController.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "play/Block.h"
#include "play/GameController.h"
#include "session_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace mw {
namespace {

using test::FinishWithHints;
using test::PlaySession;
using test::StartOn;
using test::WithHints;

std::function<void(PrefStore&)> NoInterstitials(int level) {
    return WithHints([level](PrefStore& store) {
        StartOn(level)(store);
        store.SetInt("RemoveAds", 1);
    });
}

// The script point where a tap would take the cube of `cell` now; empty when none would.
std::string TapLineFor(PlaySession& s, int cell) {
    const LevelController* level = GameController::Instance->levelController;
    for (SceneObject* object : level->pool.PoolBlockObject()) {
        const Block* b = object->GetComponent<Block>();
        if (!object->activeInHierarchy() || b->id != cell || b->PositionSelect >= 0) continue;
        std::string why;
        const auto point = TapPointOf(s.scene, *Camera::main(s.scene), object, why);
        if (!point) return {};
        const glm::vec2 p = InputToScript(s.scene, *point);
        return "tap " + std::to_string(p.x) + " " + std::to_string(p.y);
    }
    return {};
}

std::set<int> Taken(const std::vector<int>& before, const std::vector<int>& after) {
    std::set<int> cells;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i] >= 1 && after[i] < 1) cells.insert(static_cast<int>(i));
    return cells;
}

// A restart 1 to 10 frames after a hint's crush: the crush's shrink must not reach the cubes that the
// new board takes from the pool, or their cells keep pictures with no cube to clear.
TEST(PlayableLevels, RestartDuringACrushLeavesABoardThatHintsClear) {
    for (int frames : {1, 2, 5, 10}) {
        SCOPED_TRACE("restart " + std::to_string(frames) + " frames after the hint");
        test::SceneDataFolder data;
        PlaySession s(data.path(), NoInterstitials(12));
        ASSERT_TRUE(s.WaitForPlay());
        ASSERT_EQ(s.Do("button OnButtonHint"), "");
        ASSERT_EQ(s.Do("frames " + std::to_string(frames)), "");
        ASSERT_EQ(s.Do("button OnButtonRestart"), "");
        ASSERT_EQ(s.Do("frames 150"), "");
        ASSERT_TRUE(s.WaitForPlay());
        EXPECT_EQ(FinishWithHints(s), "");
    }
}

// Cubes that a hint is crushing on the board cannot be taken into the tray, where they would wait
// for partners that are gone.
TEST(PlayableLevels, CubesOnTheirWayToACrushCannotBeTaken) {
    test::SceneDataFolder data;
    PlaySession s(data.path(), NoInterstitials(12));
    ASSERT_TRUE(s.WaitForPlay());

    const std::vector<int> before = s.Grid();
    ASSERT_EQ(s.Do("button OnButtonHint"), "");
    const std::set<int> crushed = Taken(before, s.Grid());
    ASSERT_EQ(crushed.size(), 3u);
    int tapped = 0;
    for (int cell : crushed) {
        const std::string tap = TapLineFor(s, cell);
        if (tap.empty()) continue;
        ++tapped;
        ASSERT_EQ(s.Do(tap), "");
    }
    ASSERT_GT(tapped, 0) << "no crushed cube could be tapped";
    ASSERT_EQ(s.Do("frames 30"), "");
    for (const auto& c : s.Tray()) EXPECT_EQ(crushed.count(c["id"].get<int>()), 0u) << "cell " << c["id"];

}

// Level 10 has a clock, level 11 none: after winning 10 and going on, 11 shows no clock and
// never runs out of time.
TEST(PlayableLevels, AnUntimedLevelAfterATimedOneHasNoClock) {
    test::SceneDataFolder data;
    PlaySession s(data.path(), NoInterstitials(10));
    ASSERT_TRUE(s.WaitForPlay());
    ASSERT_GE(s.Counters()["MaxTime"].get<int>(), 1) << "level 10 is timed";
    ASSERT_EQ(FinishWithHints(s), "");
    ASSERT_EQ(test::NextLevelAfterWin(s), "");
    nlohmann::json d = s.Dump();
    ASSERT_EQ(d["level"]["number"], 11);
    EXPECT_EQ(d["counters"]["MaxTime"], 0);
    EXPECT_EQ(d["level"]["clock"], "");
    ASSERT_EQ(s.Do("wait 200"), "");
    EXPECT_FALSE(s.PopupShown("PopupContinue")) << "an untimed level never runs out of time";
    EXPECT_TRUE(s.Started());
    EXPECT_EQ(s.Dump()["level"]["clock"], "");
}

// The clock of a timed level ran out; a rewarded video watched to the end continues the level with a
// minute more, like the continue for stars, instead of bringing the popup straight back at 00:00.
TEST(PlayableLevels, AVideoWatchedAfterTheClockRanOutGivesAMinuteMore) {
    test::SceneDataFolder data;
    PlaySession s(data.path(), StartOn(6));
    ASSERT_TRUE(s.WaitForPlay());
    const int limit = s.Counters()["MaxTime"].get<int>();
    ASSERT_GE(limit, 1) << "level 6 is timed";
    ASSERT_EQ(s.Do("wait " + std::to_string(limit + 1)), "");
    ASSERT_TRUE(s.PopupShown("PopupContinue"));
    ASSERT_EQ(s.Do("frames 20"), "");
    ASSERT_EQ(s.Do("button OnButtonWatch"), "");
    ASSERT_EQ(s.Do("frames 2"), "");
    ASSERT_EQ(s.Dump()["ads"]["showing"], "rewarded");
    ASSERT_EQ(s.Do("wait 5.5"), "");
    ASSERT_EQ(s.Do("button OnButtonCloseAd"), "");
    ASSERT_EQ(s.Do("frames 40"), "");
    const nlohmann::json c = s.Counters();
    EXPECT_FALSE(s.PopupShown("PopupContinue"));
    EXPECT_TRUE(s.Started());
    const float left = static_cast<float>(c["MaxTime"].get<int>()) - c["TimePush"].get<float>();
    EXPECT_GT(left, 50.0f);
    EXPECT_LE(left, 60.0f);
}

// After the last level of the content (718) the levels start again from level 1: the player is never
// left on an empty board with no popup.
TEST(PlayableLevels, AfterTheLastLevelTheLevelsStartAgain) {
    test::SceneDataFolder data;
    PlaySession s(data.path(), NoInterstitials(718));
    ASSERT_TRUE(s.WaitForPlay());
    ASSERT_EQ(FinishWithHints(s), "");
    ASSERT_EQ(test::NextLevelAfterWin(s), "");
    const nlohmann::json d = s.Dump();
    EXPECT_EQ(d["level"]["number"], 1);
    EXPECT_EQ(d["level"]["label"], "Level 1");
    EXPECT_GT(s.CubesOnBoard(), 0);
    EXPECT_EQ(test::StoredInt(d, "CurrentLevel", -1), 1);
}

// A stored level that cannot be built falls back to level 1 (and says so in the log) instead of a
// blank board with no way forward.
TEST(PlayableLevels, ALevelThatCannotBeBuiltFallsBackToLevelOne) {
    for (int stored : {0, -7}) {
        SCOPED_TRACE("CurrentLevel " + std::to_string(stored));
        test::SceneDataFolder data;
        PlaySession s(data.path(), [stored](PrefStore& store) {
            StartOn(4)(store);
            store.SetInt("CurrentLevel", stored);
        });
        ASSERT_TRUE(s.WaitForPlay());
        const nlohmann::json d = s.Dump();
        EXPECT_EQ(d["level"]["number"], 1);
        EXPECT_EQ(d["level"]["label"], "Level 1");
        EXPECT_GT(s.CubesOnBoard(), 0);
    }
}

}  // namespace
}  // namespace mw
