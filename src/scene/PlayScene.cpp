// The play scene, built in code one step at a time. Each subsystem adds a step here that creates its
// objects; references between objects are wired in the last step, once every object exists.
#include "scene/PlayScene.h"

#include "platform/core/Scene.h"

namespace mw {

void BuildPlayScene(Scene& scene) {
    // Steps, in order (each a function of its own as it arrives):
    //   1. camera and stack pivot, 2. board and level controller, 3. gameplay controller and tray,
    //   4. canvases, screens and popups, 5. services, 6. references between them.
    // None of the game's objects exist yet.

    // Every behaviour above wakes now, with its fields set, before the first frame.
    scene.FlushNewBehaviours();
}

}  // namespace mw
