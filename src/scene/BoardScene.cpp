// Builds the board's objects of the play scene and wires their references.
#include "scene/BoardScene.h"

#include "board/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/services/AnalyticsService.h"
#include "platform/ui/Text.h"
#include "play/GameController.h"
#include "services/AnalyticsController.h"


namespace mw {

BoardSceneObjects AddBoardObjects(Scene& scene, std::unique_ptr<AnalyticsService> analytics) {
    BoardSceneObjects out;

    out.camera = scene.CreateObject("Main Camera");
    out.camera->tag = "MainCamera";
    // Behind the stack, looking along +z at its centre; far enough for the largest box.
    out.camera->transform()->SetLocalPosition({0.0f, 0.0f, -1000.0f});
    Camera* camera = out.camera->AddComponent<Camera>();
    camera->farClipPlane = 3000.0f;
    // A soft sky behind the stack; the renderer shades it into a gentle gradient.
    camera->backgroundColor = {0.80f, 0.88f, 0.97f, 1.0f};

    SceneObject* game = scene.CreateObject("GameController");
    out.gameController = game->AddComponent<GameController>();
    out.levelTxt = scene.CreateObject("LevelText", game->transform())->AddComponent<Text>();
    out.textTime = scene.CreateObject("TextTime", game->transform())->AddComponent<Text>();
    out.gameController->parts().levelLabel = out.levelTxt;
    out.gameController->parts().clock = out.textTime;

    SceneObject* level = scene.CreateObject("LevelController");
    out.levelController = level->AddComponent<LevelController>();
    out.gameController->UseLevel(out.levelController);

    SceneObject* logger = scene.CreateObject("AnalyticsController");
    out.analytics = logger->AddComponent<AnalyticsController>();
    out.analytics->service = std::move(analytics);
    return out;
}

}  // namespace mw
