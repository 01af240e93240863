// The level-complete card fades out whole: half way through its hide, its lines are still at full
// size on it and fade with it, instead of vanishing before the card.
#include "../scene/PlaySceneFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "play/GameController.h"
#include "screens/PopupComplete.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

TEST(FadeOrder, TheCompleteCardKeepsItsLinesUntilItHasFaded) {
    test::SceneDataFolder data;
    // Level 2, past the tutorial.
    test::PlaySession s(data.path(), [](PrefStore& p) { p.SetInt("CurrentLevel", 2), p.SetInt("Tutorial", 1); });
    ASSERT_TRUE(s.WaitForPlay());
    PopupComplete* card = GameController::Instance->screens().popups().complete;
    ASSERT_NE(card->Group, nullptr);
    card->ShowFx(102, false);
    ASSERT_EQ(s.Do("frames 90"), "");
    card->HideFx();
    ASSERT_EQ(s.Do("frames 10"), "");  // about half of the hide
    EXPECT_GT(card->Group->alpha, 0.2f);
    EXPECT_LT(card->Group->alpha, 0.8f);
    for (const SceneObject* line : card->textList) {
        EXPECT_TRUE(line->activeSelf());
        EXPECT_FLOAT_EQ(line->transform()->localScale().x, 1.0f) << line->name() << " shrank before the card went";
    }
    ASSERT_EQ(s.Do("frames 30"), "");
    EXPECT_FALSE(card->gameObject()->activeSelf());
    EXPECT_EQ(card->Group->alpha, 1.0f) << "ready for the next card";
}

}  // namespace
}  // namespace mw
