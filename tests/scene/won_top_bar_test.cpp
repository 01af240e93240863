// From a level's last crush to its victory popup the level is won: the top bar's buttons (restart,
// settings, skins, challenges) are held, so that nothing opens under the popup; the next board
// frees them.
#include "PlaySceneFixture.h"
#include "session_moves.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

using test::PlaySession;

TEST(WonTopBar, HeldFromTheLastCrushToTheNextBoard) {
    test::SceneDataFolder data;
    PlaySession s(data.path(), test::WithHints(test::StartOn(4)));
    ASSERT_TRUE(s.WaitForPlay());
    ASSERT_EQ(test::FinishWithHints(s, 1), "");
    ASSERT_FALSE(s.PopupShown("PopupVictory")) << "the popup comes a moment later";
    for (const char* button : {"OnButtonSkin", "OnButtonRestart", "ShowPopupSetting", "OnButtonChallenge"})
        EXPECT_NE(s.Do(std::string("button ") + button), "") << button << " was pressed under the coming victory";
    ASSERT_EQ(s.Do("frames 120"), "");
    EXPECT_TRUE(s.PopupShown("PopupVictory"));
    EXPECT_FALSE(s.Dump()["shop"]["shown"].get<bool>());
    EXPECT_FALSE(s.PopupShown("PopupSetting"));
    EXPECT_EQ(s.Dump()["level"]["number"], 4) << "no restart either";
    ASSERT_EQ(test::NextLevelAfterWin(s), "");
    EXPECT_EQ(s.Do("button OnButtonSkin"), "") << "free again on the next board";
}

}  // namespace
}  // namespace mw
