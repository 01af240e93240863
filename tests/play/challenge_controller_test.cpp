// The challenge's controller is one per scene: a second one is refused, and it takes nothing over
// from the first, not even once it is switched on again.
#include "board/LevelController.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "play/ChallengeController.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

TEST(ChallengeControllerInstance, ASecondOneIsRefusedAndTakesNothingOver) {
    Scene scene;
    LogCapture log;
    auto* level = scene.CreateObject("LevelController")->AddComponent<LevelController>();
    level->SetEnabled(false);
    auto* first = scene.CreateObject("a")->AddComponent<ChallengeController>();
    auto* second = scene.CreateObject("b")->AddComponent<ChallengeController>();
    first->levelController = level;
    second->levelController = level;
    scene.FlushNewBehaviours();
    EXPECT_EQ(ChallengeController::Instance, first);
    EXPECT_TRUE(first->enabled());
    EXPECT_FALSE(second->enabled());
    EXPECT_EQ(log.Count("a second challenge controller (on b) while the one on a lives"), 1);
    scene.Frame(1.0f / 60);
    EXPECT_TRUE(level->challengeBoard.onChallengeCleared) << "the first one hears its level's cleared board";

    level->challengeBoard.onChallengeCleared = nullptr;
    second->SetEnabled(true);
    scene.Frame(1.0f / 60);
    EXPECT_FALSE(level->challengeBoard.onChallengeCleared) << "the refused one, switched on, does not take the level's callback";
    EXPECT_EQ(ChallengeController::Instance, first);

    // The refused one going leaves the instance alone; the instance going clears it.
    scene.Destroy(second->gameObject());
    scene.Frame(1.0f / 60);
    EXPECT_EQ(ChallengeController::Instance, first);
    scene.Destroy(first->gameObject());
    scene.Frame(1.0f / 60);
    EXPECT_EQ(ChallengeController::Instance, nullptr);
}

}  // namespace
}  // namespace mw
