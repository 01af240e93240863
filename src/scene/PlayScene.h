// Builds the play scene: every object of the game, its fields and the references between them.
#pragma once

#include "platform/services/AnalyticsService.h"

#include <memory>

namespace mw {

class Scene;

struct ParsedCatalogue;

struct PlaySceneOptions {
    // Replaces the local analytics service (tests that read the events).
    std::unique_ptr<AnalyticsService> analytics;
    // The catalogue as the program has already read it (LevelController::LoadCatalogue).
    std::shared_ptr<ParsedCatalogue> catalogue;
};

// Creates the play scene's objects in `scene` (whose prefs, content and data folders are already
// set) and awakens them. Call once, on an empty scene.
void BuildPlayScene(Scene& scene, PlaySceneOptions options = {});

}  // namespace mw
