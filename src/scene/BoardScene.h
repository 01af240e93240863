// The board's share of the play scene: the main camera, the level controller, the gameplay
// controller with its level label and clock, and the analytics logger.
#pragma once

#include "platform/services/AnalyticsService.h"

#include <memory>

namespace mw {

class Scene;
class SceneObject;
class LevelController;
class GameController;
class AnalyticsController;
class Text;

struct BoardSceneObjects {
    SceneObject* camera = nullptr;  // tagged "MainCamera"
    LevelController* levelController = nullptr;
    GameController* gameController = nullptr;
    Text* levelTxt = nullptr;
    Text* textTime = nullptr;
    AnalyticsController* analytics = nullptr;
};

// Adds the objects to `scene`; content, data folder and preferences are the scene's. `analytics`
// replaces the local analytics service (tests).
BoardSceneObjects AddBoardObjects(Scene& scene, std::unique_ptr<AnalyticsService> analytics = nullptr);

}  // namespace mw
