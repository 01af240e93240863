// PlayContext: handing the scene's context to the behaviours that use one.
#include "services/PlayContext.h"

#include "platform/core/SceneObject.h"

namespace mw {

void HandOutPlayContext(Scene& scene, const PlayContext& context) {
    for (const auto& object : scene.objects())
        for (const auto& component : object->components())
            if (auto* user = dynamic_cast<PlayContextUser*>(component.get())) user->context = &context;
}

}  // namespace mw
