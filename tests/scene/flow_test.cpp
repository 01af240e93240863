// The flow around a won level in the real play scene: a replay from the victory popup pays nothing
// and shows no card, and the restart button of endless mode only shows the confirmation panel.
#include "PlaySceneFixture.h"
#include "platform/core/SceneObject.h"
#include "play/GameController.h"
#include "screens/PopupComplete.h"
#include "screens/PopupVictory.h"
#include "session_moves.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

using test::PlaySession;
using test::StoredInt;

TEST(Flow, VictoryReplayPaysNothingAndShowsNoCard) {
    test::SceneDataFolder data;
    PlaySession s(data.path(), test::StartOn(4));
    ASSERT_TRUE(s.HasPlayLoop());
    ASSERT_TRUE(s.WaitForPlay());
    auto* victory = s.scene.Find("PopupVictory")->GetComponent<PopupVictory>();
    auto* card = s.scene.Find("PopupComplete")->GetComponent<PopupComplete>();
    ASSERT_TRUE(victory && card);
    ASSERT_TRUE(victory->onNext) << "the scene leads a win's next through the card";

    victory->Show();
    ASSERT_EQ(s.Do("frames 20"), "");
    ASSERT_EQ(s.Do("button OnButtonRestart"), "");
    ASSERT_EQ(s.Do("frames 40"), "");
    const nlohmann::json d = s.Dump();
    EXPECT_FALSE(s.PopupShown("PopupVictory"));
    EXPECT_FALSE(card->gameObject()->activeInHierarchy());
    EXPECT_EQ(d["counters"]["coin"], 0);
    EXPECT_EQ(StoredInt(d, "Coin", -1), -1);
    EXPECT_EQ(d["level"]["number"], 4);
    ASSERT_TRUE(s.WaitForPlay());
    EXPECT_EQ(std::count(s.events.begin(), s.events.end(), "Start_level_4"), 2) << "replayed";
}

TEST(Flow, EndlessRestartButtonShowsTheConfirmationAndKeepsTheLevel) {
    test::SceneDataFolder data;
    PlaySession s(data.path(), test::StartOn(4));
    ASSERT_TRUE(s.HasPlayLoop());
    ASSERT_TRUE(s.WaitForPlay());
    ASSERT_NE(GameController::Instance, nullptr);
    GameController::Instance->SetEndlessMode(true);
    // One cube in the tray: a restart would bring it back to the board.
    bool took = false;
    for (int v : s.Grid())
        if (!took && v >= 1) took = s.TakeCube(v) >= 0;
    ASSERT_TRUE(took);
    ASSERT_EQ(s.Tray().size(), 1u);
    const std::vector<int> grid = s.Grid();

    ASSERT_EQ(s.Do("button OnButtonRestart"), "");
    ASSERT_EQ(s.Do("frames 30"), "");
    EXPECT_TRUE(s.PopupShown("PopupConfirm"));
    EXPECT_EQ(s.Grid(), grid) << "no restart in endless mode";
    ASSERT_EQ(s.Do("button OnButtonYes"), "");
    ASSERT_EQ(s.Do("frames 30"), "");
    EXPECT_FALSE(s.PopupShown("PopupConfirm"));
    EXPECT_EQ(s.Grid(), grid);
    EXPECT_EQ(s.Tray().size(), 1u);
    EXPECT_EQ(std::count(s.events.begin(), s.events.end(), "Start_level_4"), 1);
}

}  // namespace
}  // namespace mw
