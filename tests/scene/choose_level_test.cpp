// Choosing another level in the level selection while an attempt is in progress asks first: "Stay"
// keeps the attempt as it is, "Leave" plays the chosen level. Without progress it plays at once.
#include "PlaySceneFixture.h"
#include "session_moves.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

using test::PlaySession;

int LevelNumber(const PlaySession& s) { return s.Dump()["level"]["number"].get<int>(); }

void OpenLevelSelection(PlaySession& s) {
    ASSERT_EQ(s.Do("button ShowPopupSetting"), "");
    ASSERT_EQ(s.Do("frames 30"), "");
    ASSERT_EQ(s.Do("button OnButtonHome"), "");
    ASSERT_EQ(s.Do("frames 60"), "");
    ASSERT_EQ(s.Do("button OnButtonLevels"), "");
    ASSERT_EQ(s.Do("frames 60"), "");
    ASSERT_TRUE(s.PopupShown("PopupLevel"));
}

TEST(ChooseLevel, AnotherLevelMidAttemptAsksFirst) {
    test::SceneDataFolder data;
    PlaySession s(data.path(), test::StartOn(12));
    ASSERT_TRUE(s.WaitForPlay());
    for (int v = 1; v < 100 && s.Tray().size() < 2; ++v) s.TakeCube(v);
    ASSERT_EQ(s.Tray().size(), 2u);
    const nlohmann::json tray = s.Tray();
    OpenLevelSelection(s);
    if (HasFatalFailure()) return;

    ASSERT_EQ(s.Do("button LEVEL 5"), "");
    ASSERT_EQ(s.Do("frames 10"), "");
    EXPECT_TRUE(s.PopupShown("PopupConfirm"));
    EXPECT_EQ(LevelNumber(s), 12) << "nothing left yet";
    EXPECT_EQ(s.store->GetString("CachedLevelSelect").empty(), false);
    ASSERT_EQ(s.Do("button OnButtonNo"), "");
    ASSERT_EQ(s.Do("frames 10"), "");
    EXPECT_FALSE(s.PopupShown("PopupConfirm"));
    EXPECT_TRUE(s.PopupShown("PopupLevel")) << "the selection stays";
    EXPECT_EQ(LevelNumber(s), 12);
    EXPECT_EQ(s.Tray(), tray);

    ASSERT_EQ(s.Do("button LEVEL 5"), "");
    ASSERT_EQ(s.Do("frames 10"), "");
    ASSERT_EQ(s.Do("button OnButtonYes"), "");
    ASSERT_TRUE(s.WaitForPlay());
    EXPECT_EQ(LevelNumber(s), 5);
    EXPECT_TRUE(s.Tray().empty());
    EXPECT_FALSE(s.PopupShown("PopupConfirm"));
}

TEST(ChooseLevel, WithoutProgressTheChosenLevelPlaysAtOnce) {
    test::SceneDataFolder data;
    PlaySession s(data.path(), test::StartOn(12));
    ASSERT_TRUE(s.WaitForPlay());
    OpenLevelSelection(s);
    if (HasFatalFailure()) return;
    ASSERT_EQ(s.Do("button LEVEL 5"), "");
    ASSERT_EQ(s.Do("frames 10"), "");
    EXPECT_FALSE(s.PopupShown("PopupConfirm"));
    ASSERT_TRUE(s.WaitForPlay());
    EXPECT_EQ(LevelNumber(s), 5);
}

}  // namespace
}  // namespace mw
