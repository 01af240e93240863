// The arrow challenge through the driver, as a player meets it: the list opened from the home
// screen, a stage cleared with taps in an order the level check finds, its reward paid once and
// stored; five blocked taps losing a stage and the retry playing it again; the normal level in
// progress waiting under the stage and played on afterwards.
#include "../scene/PlaySceneFixture.h"
#include "../scene/session_moves.h"
#include "levelgen/LevelCheck.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

using test::PlaySession;

LevelLine StageLevel(const nlohmann::json& challenge, const std::vector<int>& grid, const nlohmann::json& level) {
    LevelLine l;
    l.xSize = level["xSize"].get<int>();
    l.ySize = level["ySize"].get<int>();
    l.height = level["height"].get<int>();
    l.cells = grid;
    (void)challenge;
    return l;
}

// Taps free cubes until the board is empty, as a player would: any free cube the camera sees, the
// stack turned a little when none is in sight. False when the taps run out.
bool ClearByFreeTaps(PlaySession& s, int limit = 400) {
    for (int attempt = 0; attempt < limit; ++attempt) {
        const nlohmann::json d = s.Dump();
        const std::vector<int> grid = s.Grid();
        const LevelLine level = StageLevel(d["challenge"], grid, d["level"]);
        bool any = false, tapped = false;
        for (int cell = 0; cell < level.CellCount() && !tapped; ++cell) {
            const int v = grid[static_cast<size_t>(cell)];
            if (!IsArrow(v)) continue;
            any = true;
            if (FreeToMove(grid, level.xSize, level.ySize, level.height, cell, v))
                tapped = s.Do("tap-cube " + std::to_string(cell)).empty();
        }
        if (!any) return true;
        if (!tapped) s.Do("drag 270 480 330 470 0.2");
        s.Do("frames 2");
    }
    return false;
}

struct ChallengeGame : ::testing::Test {
    test::SceneDataFolder data;
    std::unique_ptr<PlaySession> s;

    void SetUp() override {
        s = std::make_unique<PlaySession>(data.path(), test::StartOn(12));
        ASSERT_EQ(s->Do("frames 60"), "");
        ASSERT_TRUE(PlaySession::HomePlayShown(s->Dump()));
    }
    // From the home screen: the list, then the stage's entry; frames until it can be played.
    void OpenStage(int number) {
        ASSERT_EQ(s->Do("button OnButtonChallenge"), "");
        ASSERT_EQ(s->Do("frames 30"), "");
        ASSERT_TRUE(s->PopupShown("PopupChallenge"));
        ASSERT_EQ(s->Do("button STAGE " + std::to_string(number)), "");
        ASSERT_TRUE(s->WaitForPlay());
        ASSERT_EQ(s->Dump()["challenge"]["stage"], number);
    }
    nlohmann::json Challenge() { return s->Dump()["challenge"]; }
};

TEST_F(ChallengeGame, AStageClearedByFreeTapsPaysItsRewardOnce) {
    // A move in level 12 first: a cube in the tray.
    ASSERT_EQ(s->Do("button OnButtonContinue"), "");
    ASSERT_TRUE(s->WaitForPlay());
    int taken = -1;
    for (int value = 1; value < 100 && taken < 0; ++value) taken = s->TakeCube(value);
    ASSERT_GE(taken, 0);
    const std::vector<int> normalGrid = s->Grid();
    const nlohmann::json normalTray = s->Tray();
    ASSERT_EQ(normalTray.size(), 1u);
    ASSERT_EQ(s->Do("button ButtonChallengeTop"), "");  // the top bar's button this time
    ASSERT_EQ(s->Do("frames 30"), "");
    ASSERT_EQ(s->Do("button STAGE 1"), "");
    ASSERT_TRUE(s->WaitForPlay());
    EXPECT_EQ(s->Tray().size(), 0u);
    const nlohmann::json d = s->Dump();
    const LevelLine level = StageLevel(d["challenge"], s->Grid(), d["level"]);
    ASSERT_TRUE(FindEscapeOrder(level).cleared);
    const int coins = d["counters"]["coin"].get<int>();
    ASSERT_TRUE(ClearByFreeTaps(*s));
    ASSERT_EQ(s->Do("frames 90"), "");
    EXPECT_EQ(Challenge()["wrongMoves"], 0);
    EXPECT_EQ(Challenge()["won"], true);
    EXPECT_TRUE(s->PopupShown("PopupComplete"));
    const nlohmann::json after = s->Dump();
    EXPECT_EQ(after["counters"]["coin"].get<int>(), coins + 20);
    EXPECT_EQ(after["prefs"]["ChallengeClaimed"]["value"], nlohmann::json::array({0}));
    EXPECT_EQ(after["challenge"]["claimed"], nlohmann::json::array({0}));

    // The card's continue: back to level 12 as it was left.
    // The win's interstitial over the card is closed as a player closes it.
    ASSERT_EQ(s->Dump()["ads"].value("showing", ""), "interstitial");
    bool closed = false;
    for (int i = 0; i < 600 && !closed; ++i) closed = s->Do("button OnButtonCloseAd").empty() || !s->Do("frames 1").empty();
    ASSERT_TRUE(closed);
    ASSERT_EQ(s->Do("frames 120"), "");
    ASSERT_EQ(s->Do("button OnButtonContinue"), "") << s->Dump()["popups"] << s->Dump()["ads"];
    ASSERT_TRUE(s->WaitForPlay());
    EXPECT_EQ(s->Dump()["challenge"]["stage"], nullptr);
    EXPECT_EQ(s->Dump()["level"]["number"], 12);
    EXPECT_EQ(s->Dump()["level"]["label"], "Level 12");
    EXPECT_EQ(s->Grid(), normalGrid);
    EXPECT_EQ(s->Tray(), normalTray);

    // The same stage again pays nothing (once the card has faded).
    ASSERT_EQ(s->Do("frames 60"), "");
    ASSERT_EQ(s->Do("button ButtonChallengeTop"), "") << s->Dump()["popups"] << s->Dump()["ads"]["showing"];
    ASSERT_EQ(s->Do("frames 30"), "");
    ASSERT_EQ(s->Do("button STAGE 1"), "");
    ASSERT_TRUE(s->WaitForPlay());
    const int coinsBefore = s->Dump()["counters"]["coin"].get<int>();
    ASSERT_TRUE(ClearByFreeTaps(*s));
    ASSERT_EQ(s->Do("frames 90"), "");
    EXPECT_EQ(s->Dump()["counters"]["coin"].get<int>(), coinsBefore);
}

TEST_F(ChallengeGame, FiveBlockedTapsLoseTheStageAndRetryPlaysItAgain) {
    OpenStage(2);
    const nlohmann::json d = s->Dump();
    const LevelLine level = StageLevel(d["challenge"], s->Grid(), d["level"]);
    int blocked = -1;
    for (int cell = 0; cell < level.CellCount() && blocked < 0; ++cell) {
        const int v = level.cells[static_cast<size_t>(cell)];
        if (IsArrow(v) && !FreeToMove(level.cells, level.xSize, level.ySize, level.height, cell, v) &&
            s->Do("tap-cube " + std::to_string(cell)).empty())
            blocked = cell;
    }
    ASSERT_GE(blocked, 0) << "no blocked cube can be tapped";
    ASSERT_EQ(s->Do("frames 30"), "");
    EXPECT_EQ(Challenge()["wrongMoves"], 1);
    EXPECT_EQ(Challenge()["cubesLeft"], d["challenge"]["cubesLeft"]);  // the bounce takes nothing
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(s->Do("tap-cube " + std::to_string(blocked)), "");
        ASSERT_EQ(s->Do("frames 30"), "");
    }
    EXPECT_EQ(Challenge()["wrongMoves"], 5);
    EXPECT_EQ(Challenge()["lost"], true);
    ASSERT_EQ(s->Do("frames 60"), "");
    EXPECT_TRUE(s->PopupShown("PopupComplete"));
    EXPECT_FALSE(s->Dump()["level"]["started"].get<bool>());

    ASSERT_EQ(s->Do("button OnButtonRetry"), "");
    ASSERT_TRUE(s->WaitForPlay());
    EXPECT_EQ(Challenge()["stage"], 2);
    EXPECT_EQ(Challenge()["wrongMoves"], 0);
    EXPECT_EQ(Challenge()["lost"], false);
    EXPECT_EQ(Challenge()["cubesLeft"], d["challenge"]["cubesLeft"]);
}

TEST_F(ChallengeGame, RestartInAStageOffersAnAdAndDoesNotRestart) {
    OpenStage(1);
    ASSERT_EQ(s->Do("button ButtonChallengeTop"), "");  // the list over the stage
    ASSERT_EQ(s->Do("frames 30"), "");
    EXPECT_TRUE(s->PopupShown("PopupChallenge"));
    ASSERT_EQ(s->Do("button OnButtonBack"), "");
    ASSERT_EQ(s->Do("frames 30"), "");
    const std::vector<int> grid = s->Grid();
    ASSERT_EQ(s->Do("tap-cube " + std::to_string(FindEscapeOrder(StageLevel({}, grid, s->Dump()["level"])).order[0])), "");
    ASSERT_EQ(s->Do("frames 30"), "");
    const std::vector<int> oneGone = s->Grid();
    ASSERT_EQ(s->Do("button OnButtonRestart"), "");
    ASSERT_EQ(s->Do("frames 30"), "");
    EXPECT_EQ(s->Grid(), oneGone);
    EXPECT_EQ(Challenge()["stage"], 1);
}

TEST_F(ChallengeGame, TheEscapeBoosterLetsThreeFreeCubesLeaveAfterARewardedAd) {
    OpenStage(7);
    const int before = Challenge()["cubesLeft"].get<int>();
    const int undos = s->Dump()["counters"]["CountUndo"].get<int>();
    ASSERT_EQ(s->Do("button OnButtonEscape"), "");
    ASSERT_EQ(s->Dump()["ads"].value("showing", ""), "rewarded");
    bool closed = false;
    for (int i = 0; i < 1200 && !closed; ++i) closed = s->Do("button OnButtonCloseAd").empty() || !s->Do("frames 1").empty();
    ASSERT_TRUE(closed);
    ASSERT_EQ(s->Do("frames 60"), "");
    EXPECT_EQ(Challenge()["cubesLeft"].get<int>(), before - 3);
    EXPECT_EQ(Challenge()["wrongMoves"], 0);
    EXPECT_EQ(s->Dump()["counters"]["CountUndo"].get<int>(), undos) << "the undos are not the stage's to spend";
}

}  // namespace
}  // namespace mw
