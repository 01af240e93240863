// The first component of type T on any object of the scene, active or not, or null: how the driver's
// commands reach the game's controllers without holding pointers into a scene that a command may
// rebuild.
#pragma once

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "services/PlayContext.h"

namespace mw {

template <typename T>
T* FindComponent(const Scene& scene) {
    for (const auto& object : scene.objects())
        if (auto* c = object->GetComponent<T>()) return c;
    return nullptr;
}

// The play scene's context (what its behaviours reach each other through), or one with every entry
// empty.
inline const PlayContext& ContextOf(const Scene& scene) {
    static const PlayContext kNone;
    const PlayContext* context = scene.FindSystem<PlayContext>();
    return context != nullptr ? *context : kNone;
}

}  // namespace mw
