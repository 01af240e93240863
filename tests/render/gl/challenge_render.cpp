// The arrow challenge drawn in the real scene: the challenge list with a claimed stage's tick, a
// stage's arrow cubes from two sides of the stack, a cube flying off along its arrow, and a blocked
// cube's bounce with the wrong-move mark lit. The pictures go to <build>/render-pictures/.
#include "PlaySceneDraw.h"

#include "../../scene/session_moves.h"

#include "board/LevelController.h"
#include "levelgen/LevelCheck.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "play/Block.h"
#include "play/ChallengeController.h"
#include "play/GameController.h"
#include "progress/PopupChallenge.h"
#include "../../PlayProbe.h"

#include <string>
#include <vector>

namespace mw::testing {
namespace {

using mw::test::PlaySession;
using mw::test::SceneDataFolder;

// The arrow's blue, as the picture is drawn.
const glm::vec3 kArrowBlue{36 / 255.0f, 72 / 255.0f, 168 / 255.0f};

// Adds pixel counting and stage entry to the play scene drawing. The counts compare colours by
// distance with a tolerance rather than exactly, so shading and blended edges don't decide a test.
class ChallengeRenderTest : public PlaySceneDrawTest {
protected:
    // Each comparison adds 0 or 1. Channels run from 0 to 1, so a tolerance of 0.12 lets a single
    // channel be off by 30 of 255 if the other two match.
    static int PixelsNear(const ImageRgba& img, glm::vec3 colour, float within) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                n += Distance(At(img, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), colour) < within;
        return n;
    }
    // Counts pixels that changed visibly between two frames: a change of 12 of 255 in one channel
    // is ignored, 13 counts. The loops follow a's size, so both pictures should have the same
    // size; At would clamp to the edge of a smaller b.
    static int Differ(const ImageRgba& a, const ImageRgba& b) {
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                n += Distance(At(a, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f),
                              At(b, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) > 0.05f;
        return n;
    }
    // Dereferences the game controller unchecked, so call it only once a session is in play.
    static LevelController& Level() { return *GameController::Instance->levelController; }
    // A failed ASSERT returns from this helper only, not from the test, so callers must check
    // HasFatalFailure before they go on.
    static void PlayStage(PlaySession& s, int index) {
        ASSERT_EQ(s.Do("frames 60"), "");
        ASSERT_EQ(s.Do("button OnButtonContinue"), "");  // the home screen's play
        ChallengeController::Instance->PlayStage(index);
        ASSERT_TRUE(s.WaitForPlay());
    }
};

TEST_F(ChallengeRenderTest, TheListShowsEveryStageWithItsRewardAndTheClaimedTick) {
    SceneDataFolder data;
    PlaySession s(data.path(), mw::test::StartOn(12));
    ASSERT_EQ(s.Do("frames 60"), "");
    PlayProbe::SetClaimedChallenges(*GameController::Instance, {0});
    ASSERT_EQ(s.Do("button OnButtonChallenge"), "");
    ASSERT_EQ(s.Do("frames 30"), "");
    ASSERT_TRUE(s.PopupShown("PopupChallenge"));
    const ImageRgba img = Draw(s, "challenge_list.png");
    PopupChallenge* popup = nullptr;
    for (const auto& o : s.scene.objects())
        if (auto* p = o->GetComponent<PopupChallenge>()) popup = p;
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->ticks.size(), ChallengeController::Instance->stages().size());
    EXPECT_TRUE(popup->ticks[0]->activeInHierarchy());
    EXPECT_FALSE(popup->ticks[1]->activeInHierarchy());
    // The view is 0.75 of the canvas height, and whole on the screen.
    const PixelBox view = ScreenBox(s, *popup->scrollView);
    EXPECT_NEAR((view.max.y - view.min.y) / static_cast<float>(img.height), 0.75f, 0.02f);
    EXPECT_GE(view.min.y, 0.0f);
    EXPECT_LE(view.max.y, static_cast<float>(img.height));
    // The first stage's tick is drawn in green.
    const PixelBox tick = ScreenBox(s, *popup->ticks[0]->GetComponent<RectTransform>());
    int green = 0;
    for (int y = static_cast<int>(tick.min.y); y < static_cast<int>(tick.max.y); ++y)
        for (int x = static_cast<int>(tick.min.x); x < static_cast<int>(tick.max.x); ++x)
            green += Distance(At(img, static_cast<float>(x), static_cast<float>(y)), {0.30f, 0.74f, 0.42f}) < 0.1f;
    EXPECT_GT(green, 20);
}

TEST_F(ChallengeRenderTest, ArrowCubesReadFromTwoSidesOfTheStack) {
    SceneDataFolder data;
    PlaySession s(data.path(), mw::test::StartOn(12));
    PlayStage(s, 6);
    if (HasFatalFailure()) return;
    const ImageRgba front = Draw(s, "challenge_stage_front.png");
    ASSERT_EQ(s.Do("drag 200 500 420 430 0.3"), "");
    ASSERT_EQ(s.Do("frames 120"), "");
    const ImageRgba turned = Draw(s, "challenge_stage_turned.png");
    EXPECT_GT(PixelsNear(front, kArrowBlue, 0.12f), 2000);
    EXPECT_GT(PixelsNear(turned, kArrowBlue, 0.12f), 2000);
    // Without this check a drag that turned nothing would still pass both blue counts.
    EXPECT_GT(Differ(front, turned), 10000);
}

TEST_F(ChallengeRenderTest, AFreeCubeLeavesAndABlockedOneBouncesWithItsMark) {
    SceneDataFolder data;
    PlaySession s(data.path(), mw::test::StartOn(12));
    PlayStage(s, 6);
    if (HasFatalFailure()) return;
    LevelController& level = Level();
    int freeCell = -1, blockedCell = -1;
    for (int cell = 0; cell < static_cast<int>(level.blocks.size()); ++cell) {
        const int v = level.blocks[static_cast<size_t>(cell)];
        if (!IsArrow(v)) continue;
        const bool free = FreeToMove(level.blocks, level.xSize, level.ySize, level.height, cell, v);
        if (free && freeCell < 0 && s.Do("tap-cube " + std::to_string(cell)).empty()) freeCell = cell;
    }
    ASSERT_GE(freeCell, 0);
    ASSERT_EQ(s.Do("frames 6"), "");
    const ImageRgba leaving = Draw(s, "challenge_cube_leaving.png");
    Block* leaver = nullptr;
    for (SceneObject* o : level.blockList)
        if (Block* b = o->GetComponent<Block>(); b != nullptr && b->id == freeCell) leaver = b;
    ASSERT_NE(leaver, nullptr);
    EXPECT_TRUE(leaver->flyingAway());
    ASSERT_EQ(s.Do("frames 120"), "");

    const ImageRgba before = Draw(s);
    for (int cell = 0; cell < static_cast<int>(level.blocks.size()) && blockedCell < 0; ++cell) {
        const int v = level.blocks[static_cast<size_t>(cell)];
        if (IsArrow(v) && !FreeToMove(level.blocks, level.xSize, level.ySize, level.height, cell, v) &&
            s.Do("tap-cube " + std::to_string(cell)).empty())
            blockedCell = cell;
    }
    ASSERT_GE(blockedCell, 0);
    ASSERT_EQ(s.Do("frames 4"), "");
    const ImageRgba bounce = Draw(s, "challenge_wrong_move.png");
    EXPECT_EQ(level.challengeBoard.WrongMoves(), 1);
    // The last mark is lit in red.
    SceneObject* mark = level.challengeBoard.wrongMoveTracks[4];
    ASSERT_TRUE(mark->activeInHierarchy());
    const PixelBox box = ScreenBox(s, *mark->GetComponent<RectTransform>());
    int red = 0;
    for (int y = static_cast<int>(box.min.y); y < static_cast<int>(box.max.y); ++y)
        for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max.x); ++x)
            red += Distance(At(bounce, static_cast<float>(x), static_cast<float>(y)), {0.95f, 0.40f, 0.45f}) < 0.1f;
    EXPECT_GT(red, 20);
    EXPECT_GT(Differ(before, bounce), 100);
    (void)leaving;
}

}  // namespace
}  // namespace mw::testing
