// The play scene, built in code one step at a time. Each subsystem adds a step here that creates its
// objects and wires what it owns; a step may use the objects of the steps before it.
#include "scene/PlayScene.h"

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "scene/BoardScene.h"
#include "scene/PopupScene.h"

namespace mw {

void BuildPlayScene(Scene& scene, PlaySceneOptions options) {
    // 1. The camera, the level and gameplay controllers with their labels, the analytics logger.
    AddBoardObjects(scene, std::move(options.analytics));
    // 2. The result popups on their canvas above the play screen, hidden.
    AddPopupObjects(scene, Camera::main(scene));

    // Every behaviour above wakes now, with its fields set, before the first frame.
    scene.FlushNewBehaviours();
}

}  // namespace mw
