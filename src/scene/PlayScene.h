// Builds the play scene: every object of the game, its fields and the references between them.
#pragma once

namespace mw {

class Scene;

// Creates the play scene's objects in `scene` (whose prefs, content and data folders are already
// set) and awakens them. Call once, on an empty scene.
void BuildPlayScene(Scene& scene);

}  // namespace mw
