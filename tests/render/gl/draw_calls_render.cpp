// Draw calls of whole frames of the real game, offscreen: the play screen, the home screen over the
// board and a popup over play each cost a few draws, however many pictures and labels they show.
// The count does not depend on the machine.
#include "PlaySceneDraw.h"

#include <cstdio>
#include <string>

namespace mw::testing {
namespace {

using mw::test::PlaySession;
using mw::test::SceneDataFolder;

constexpr int kMostDrawsAScreen = 8;

class DrawCallsTest : public PlaySceneDrawTest {
protected:
    static std::unique_ptr<PlaySession> Returning(const SceneDataFolder& data) {
        return std::make_unique<PlaySession>(data.path(), [](PrefStore& prefs) {
            prefs.SetInt("CurrentLevel", 3);
            prefs.SetInt("Tutorial", 1);
            prefs.SetInt("RemoveAds", 1);
        });
    }
    // The draws of the frame as it stands, with its picture for a person.
    static int DrawsOf(PlaySession& s, const std::string& picture) {
        Draw(s, picture);
        return gl().stats().drawCalls;
    }
};

TEST_F(DrawCallsTest, EveryScreenIsAFewDraws) {
    SceneDataFolder data;
    auto s = Returning(data);
    ASSERT_EQ(s->Do("frames 40"), "");
    ASSERT_TRUE(PlaySession::HomeShown(s->Dump())) << "a returning player starts on the home screen";
    const int home = DrawsOf(*s, "draws_home.png");
    EXPECT_LE(home, kMostDrawsAScreen) << "the home screen";

    ASSERT_GE(s->LeaveHome(), 0);
    ASSERT_TRUE(s->WaitForPlay());
    ASSERT_EQ(s->Do("frames 60"), "");
    const int play = DrawsOf(*s, "draws_play.png");
    EXPECT_LE(play, kMostDrawsAScreen) << "the play screen";

    ASSERT_EQ(s->Do("button ShowPopupSetting"), "");
    ASSERT_EQ(s->Do("frames 40"), "");
    ASSERT_TRUE(s->PopupShown("PopupSetting"));
    const int popup = DrawsOf(*s, "draws_settings.png");
    EXPECT_LE(popup, kMostDrawsAScreen) << "the settings popup over play";
    RecordProperty("draws", "home " + std::to_string(home) + ", play " + std::to_string(play) + ", settings " +
                                std::to_string(popup));
    std::printf("draws a frame: home %d, play %d, settings %d\n", home, play, popup);
}

}  // namespace
}  // namespace mw::testing
