// A game ended while its tray is full and the continue popup offers a continue: at the next launch
// the same tray comes back with the same offer, so the player keeps the chance to continue.
#include "PlaySceneFixture.h"
#include "session_moves.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

using test::PlaySession;

TEST(FullTrayRelaunch, TheContinueOfferComesBackWithTheFullTray) {
    test::SceneDataFolder data;
    nlohmann::json tray;
    std::vector<int> grid;
    {
        PlaySession s(data.path(), test::StartOn(10, 500));
        ASSERT_TRUE(s.WaitForPlay());
        ASSERT_TRUE(test::FillTrayWithoutTriple(s));
        ASSERT_EQ(s.Do("frames 30"), "");
        ASSERT_TRUE(s.PopupShown("PopupContinue"));
        tray = s.Tray();
        grid = s.Grid();
        ASSERT_EQ(tray.size(), 7u);
        ASSERT_EQ(s.Do("pause"), "");
        ASSERT_EQ(s.Do("quit"), "");
    }
    PlaySession s(data.path());
    for (int i = 0; i < 300 && !s.PopupShown("PopupContinue"); ++i) {
        if (PlaySession::HomePlayShown(s.Dump())) s.Do("button OnButtonContinue");
        s.Do("frames 1");
    }
    EXPECT_TRUE(s.PopupShown("PopupContinue")) << s.Popups().dump();
    EXPECT_EQ(s.Tray(), tray);
    EXPECT_EQ(s.Grid(), grid);
    // The offer works as it did: a paid continue empties the tray and play goes on.
    ASSERT_EQ(s.Do("button OnButtonContinue"), "");
    ASSERT_TRUE(s.WaitForPlay());
    EXPECT_LT(s.Tray().size(), 7u);
}

}  // namespace
}  // namespace mw
