// The play view's fit, checked in world units against the screen's shape: the turned stack's circle
// inside the width, under the top bar and above the tray; the tray whole; no more zoom than that.
#include "../scene/PlaySceneFixture.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "play/GameController.h"
#include "screens/ViewFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace mw {
namespace {

TEST(ViewFit, TheStackTheTrayAndTheTopBarFitAnyScreen) {
    struct Case {
        int width, height;
        float reach;          // the stack's, world units
        float expectedSize;   // 0: only the checks below
    };
    const Case cases[] = {
        {540, 960, 0.0f, 80.0f},     // 9:16, no board: the layout's own view
        {540, 960, 30.0f, 80.0f},    // a board that fits as it is
        {540, 960, 44.5f, 0.0f},     // wider than the view: zoomed out to the width
        {540, 1170, 30.0f, 97.5f},   // 19.5:9: the same width as 9:16, more height
        {540, 1170, 44.0f, 97.5f},
        {540, 1170, 50.0f, 0.0f},
        {1080, 2400, 43.0f, 100.0f},  // 20:9
        {720, 960, 43.0f, 80.0f},    // 3:4: the same height as 9:16, more width
        {720, 960, 60.0f, 0.0f},     // too tall for it: zoomed out to the height
        {1280, 720, 70.0f, 0.0f},    // landscape
        {540, 960, 400.0f, 0.0f},    // far beyond any board
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " reach " << c.reach);
        const glm::vec2 screen{static_cast<float>(c.width), static_cast<float>(c.height)};
        ViewFitInput in;
        in.screen = screen;
        in.canvasScale = std::min(screen.x / 1080.0f, screen.y / 1920.0f);
        in.stackReach = c.reach;
        // A bar over the top 300 canvas units, as wide as the screen.
        const float barBottom = screen.y - 300.0f * in.canvasScale;
        in.keepClear = {{{0.0f, barBottom}, screen}};
        const ViewFitResult fit = FitView(in);

        const float size = fit.orthographicSize;
        const float aspect = screen.x / screen.y;
        const float ppu = screen.y / (2.0f * size);
        const float base = std::max(80.0f, 45.0f / aspect);
        EXPECT_GE(size, base - 1e-3f);
        if (c.expectedSize > 0.0f) {
            EXPECT_NEAR(size, c.expectedSize, 0.01f);
        } else {
            EXPECT_GT(size, base + 0.01f) << "this board needs the view zoomed out";
        }
        // The tray keeps its height above the bottom edge in canvas units.
        EXPECT_NEAR((fit.trayY + size) * ppu, in.trayAboveBottom * in.canvasScale, 0.01f);
        // Room left by each check, world units; none below zero.
        const float r = c.reach + kViewMargin;
        const float halfWidth = size * aspect;
        const float trayTop = fit.trayY + 0.5f * in.trayHeight;
        const float barBottomWorld = (barBottom - 0.5f * screen.y) / ppu;
        std::vector<float> room = {halfWidth - 0.5f * in.trayWidth - kViewMargin};
        if (c.reach > 0.0f) {
            room.insert(room.end(), {halfWidth - r, size - r, -trayTop - r, barBottomWorld - r});
        }
        for (const float left : room) EXPECT_GE(left, -0.01f);
        // Zoomed out only as far as one of them needs.
        if (size > base + 0.01f) {
            EXPECT_LT(*std::min_element(room.begin(), room.end()), 0.05f);
        }
    }
    EXPECT_EQ(FitView(ViewFitInput{{0.0f, 0.0f}}).orthographicSize, 80.0f) << "a minimised window";
}

// In the game: a phone taller than 9:16 shows the widest stack and the whole tray, and a window
// resized during play fits again.
TEST(ViewFit, ThePlaySceneFitsItsViewToTheScreenAndToANewBoard) {
    test::SceneDataFolder data;
    test::PlaySession s(
        data.path(),
        [](PrefStore& p) {
            p.SetInt("CurrentLevel", 506);
            p.SetInt("Tutorial", 1);
        },
        {540, 1170});
    ASSERT_TRUE(s.WaitForPlay());
    Camera* camera = Camera::main(s.scene);
    auto screenX = [&](const glm::vec3& world) { return camera->WorldToScreenPoint(world).x; };
    auto trayOnScreen = [&] {
        const auto& slots = GameController::Instance->flow().tray().PositionSelect;
        const float half = 0.5f * slots.front()->localScale().x;
        return screenX(slots.front()->position() - glm::vec3(half, 0, 0)) > 0.0f &&
               screenX(slots.back()->position() + glm::vec3(half, 0, 0)) < static_cast<float>(s.scene.screen().width);
    };
    EXPECT_NEAR(camera->orthographicSize, 97.5f, 0.01f);
    EXPECT_TRUE(trayOnScreen());

    s.backend.SetScreenSize(540, 960);
    ASSERT_EQ(s.Do("frames 2"), "");
    EXPECT_NEAR(camera->orthographicSize, 80.0f, 0.5f);
    EXPECT_TRUE(trayOnScreen());
    s.backend.SetScreenSize(540, 1300);
    ASSERT_EQ(s.Do("frames 2"), "");
    EXPECT_NEAR(camera->orthographicSize, 45.0f * 1300.0f / 540.0f, 0.01f);
    EXPECT_TRUE(trayOnScreen());

    // A small board after the widest: the 9:16 view again.
    s.backend.SetScreenSize(540, 960);
    ASSERT_EQ(s.Do("level 2"), "");
    ASSERT_TRUE(s.WaitForPlay());
    EXPECT_EQ(camera->orthographicSize, 80.0f);
}

}  // namespace
}  // namespace mw
