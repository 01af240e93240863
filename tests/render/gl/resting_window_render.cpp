// A window that rests: once the board has settled and the decorations stand still, the frames run
// on (the game's time goes on) but none is drawn or shown, and the scene asks for no frame soon, so
// the frame loop may sleep; a tap on the board is drawn in the very frame that takes it.
#include "PlaySceneDraw.h"

#include "app/FrameLoop.h"

#include <string>

namespace mw::testing {
namespace {

using mw::test::PlaySession;
using mw::test::SceneDataFolder;

TEST_F(PlaySceneDrawTest, AResting215ShowsNothingForASecondAndATapIsShownInTheFrameThatTakesIt) {
    SceneDataFolder data;
    PlaySession s(data.path(), [](PrefStore& p) {
        p.SetInt("CurrentLevel", 215);
        p.SetInt("Tutorial", 1);
    });
    ASSERT_TRUE(s.WaitForPlay());
    // Long enough for the decorations to come to rest.
    ASSERT_EQ(s.Do("frames " + std::to_string(static_cast<int>(Scene::kDecorationsRestSeconds * 60) + 120)), "");
    SdlBackend& window = backend();
    window.ReadScreen(s.scene.screen());
    FrameLoop loop(s.scene, window);
    ASSERT_TRUE(loop.Step(1.0f / 60));
    EXPECT_TRUE(loop.lastShown()) << "a scene new to the window is drawn";

    const long shown = window.presents();
    const long frame = s.scene.time().frameCount;
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(loop.Step(1.0f / 60));
        EXPECT_FALSE(loop.lastShown()) << "frame " << i;
    }
    EXPECT_EQ(window.presents(), shown);
    EXPECT_EQ(s.scene.time().frameCount, frame + 60) << "the game's frames still ran";
    EXPECT_GT(s.scene.SecondsUntilWantedFrame(), 1.0 / 60) << "the loop may sleep";

    // A tap in the middle of the board, on its front cube: pressed, then released.
    const glm::vec2 middle(270, 480);
    ASSERT_TRUE(loop.Step(1.0f / 60, [&](Scene& scene) { scene.input().PointerDown(middle); }));
    ASSERT_TRUE(loop.Step(1.0f / 60, [&](Scene& scene) { scene.input().PointerUp(middle); }));
    EXPECT_TRUE(loop.lastShown()) << "the tap's frame is shown";
    EXPECT_EQ(s.Dump()["tray"].size(), 1u) << "the tap took a cube";
    EXPECT_GT(window.presents(), shown);
}

}  // namespace
}  // namespace mw::testing
