// The play screen's canvas: its buttons reach their handlers through the pointer, its labels stand
// inside the screen, and the tutorial hand points at the cubes it asks the player to tap.
#include "PlaySceneFixture.h"
#include "board/LevelController.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/Block.h"
#include "play/GameController.h"

#include <gtest/gtest.h>

#include <array>
#include <glm/geometric.hpp>

namespace mw {
namespace {

// Looks the object up by name and uses the result at once, so the play scene must already be
// loaded. The same holds for Level below.
GameController* Game(Scene& scene) { return scene.Find("GameController")->GetComponent<GameController>(); }
LevelController* Level(Scene& scene) { return scene.Find("LevelController")->GetComponent<LevelController>(); }

TEST(PlayScreen, BoosterAndRestartButtonsAreReachableAndHintPressUsesAHint) {
    test::SceneDataFolder data;
    // Past the tutorial, where a hint is refused.
    test::PlaySession s(data.path(), [](PrefStore& store) {
        store.SetInt("Tutorial", 1);
        store.SetInt("CurrentLevel", 4);
    });
    ASSERT_TRUE(s.WaitForPlay());
    EventSystem& events = s.scene.System<EventSystem>();
    for (const char* handler : {"OnButtonUndo", "OnButtonHint", "OnButtonRestart"}) {
        Button* button = events.FindButton(handler);
        ASSERT_NE(button, nullptr) << handler;
        glm::vec2 point{0.0f};
        EXPECT_TRUE(events.IsReachable(button, point)) << handler << " is covered";
    }

    GameController* game = Game(s.scene);
    const int before = game->wallet().hints();
    ASSERT_GT(before, 0);
    const auto press = events.Press(events.FindButton("OnButtonHint"));
    EXPECT_EQ(press.outcome, EventSystem::PressOutcome::Tapped);
    ASSERT_EQ(s.Do("frames 2"), "");
    EXPECT_EQ(game->wallet().hints(), before - 1);
}

TEST(PlayScreen, LabelsAndButtonsStandInsideTheScreen) {
    test::SceneDataFolder data;
    test::PlaySession s(data.path());
    ASSERT_TRUE(s.WaitForPlay());
    const Camera* camera = Camera::main(s.scene);
    ASSERT_NE(camera, nullptr);
    const float w = static_cast<float>(camera->pixelWidth());
    const float h = static_cast<float>(camera->pixelHeight());
    GameController* game = Game(s.scene);
    LevelController* level = Level(s.scene);
    const std::array<SceneObject*, 9> parts{game->parts().levelLabel->gameObject(), game->parts().clock->gameObject(),
                                            game->parts().starCount->gameObject(),  game->parts().hintCount->gameObject(),
                                            game->parts().undoCount->gameObject(),  game->parts().comboLabel->gameObject(),
                                            level->tutorial.TextTutorial->gameObject(),
                                            s.scene.System<EventSystem>().FindButton("OnButtonRestart")->gameObject(),
                                            s.scene.Find("TrayPanel")};
    for (SceneObject* part : parts) {
        auto* rt = part->GetComponent<RectTransform>();
        ASSERT_NE(rt, nullptr) << part->name();
        for (const glm::vec3& corner : rt->GetWorldCorners()) {
            const glm::vec3 p = camera->WorldToScreenPoint(corner);
            EXPECT_TRUE(p.x >= -0.5f && p.x <= w + 0.5f && p.y >= -0.5f && p.y <= h + 0.5f)
                << part->name() << " corner at " << p.x << ", " << p.y << " on a " << w << "x" << h << " screen";
        }
    }
}

TEST(PlayScreen, TutorialHandPointsAtTheCubesItAsksFor) {
    test::SceneDataFolder data;
    test::PlaySession s(data.path());
    ASSERT_TRUE(s.WaitForPlay());
    ASSERT_EQ(s.Do("frames 2"), "");
    LevelController* level = Level(s.scene);
    ASSERT_TRUE(level->tutorial.HandTutorial->activeInHierarchy()) << "a fresh player starts with the tutorial";
    const Camera* camera = Camera::main(s.scene);
    const std::array<int, 3> cells{2, 0, 1};
    const std::array<glm::vec3, 3> handAt{{{-75, 70, 0}, {-75, -23, 0}, {28, -23, 0}}};
    for (size_t step = 0; step < cells.size(); ++step) {
        Block* cube = nullptr;
        for (const auto& object : s.scene.objects()) {
            Block* b = object->GetComponent<Block>();
            if (b != nullptr && object->activeInHierarchy() && b->id == cells[step] && b->PositionSelect < 0) cube = b;
        }
        ASSERT_NE(cube, nullptr) << "cell " << cells[step];
        // Where the hand stands for this step, then where it is drawn.
        level->tutorial.HandTutorial->transform()->SetLocalPosition(handAt[step]);
        auto* hand = level->tutorial.HandTutorial->GetComponent<RectTransform>();
        ASSERT_NE(hand, nullptr);
        // The hand hangs from its fingertip: its pivot is the point it touches.
        const glm::vec3 at = camera->WorldToScreenPoint(level->tutorial.HandTutorial->transform()->position());
        const glm::vec3 want = camera->WorldToScreenPoint(cube->transform()->position());
        EXPECT_LT(glm::distance(glm::vec2(at), glm::vec2(want)), 12.0f) << "step " << step << " cell " << cells[step];
    }
}

}  // namespace
}  // namespace mw
