// FadingObject: recording a cube's renderers and materials for its fade.
#include "play/FadingObject.h"

#include "platform/core/SceneObject.h"
#include "platform/render/RenderComponents.h"

#include <functional>

namespace mw {

void FadingObject::Awake() {
    Position = transform()->position();
    // A list preset before this call is kept as it is; only an empty one is filled from the object
    // and its children.
    if (Renderers.empty()) gameObject()->GetComponentsInChildren<RenderComponent>(Renderers, true);
    GatherMaterials();
}

// Unlike Awake, this drops a preset list too. Position is left alone, so equality and Hash stay
// the same after a regather.
void FadingObject::ResetRenderer() {
    Renderers.clear();
    gameObject()->GetComponentsInChildren<RenderComponent>(Renderers, true);
    GatherMaterials();
}

void FadingObject::GatherMaterials() {
    Materials.clear();
    for (RenderComponent* r : Renderers)
        for (const MaterialPtr& m : r->materials()) Materials.push_back(m);
    // Only the first material's alpha is taken, as it stands at this call; with no materials it is
    // 1.
    InitialAlpha = Materials.empty() ? 1.0f : Materials.front()->color().a;
}

std::size_t FadingObject::Hash() const {
    const std::hash<float> h;
    std::size_t seed = h(Position.x);
    // Mixing in the running seed makes the order of the coordinates count.
    seed ^= h(Position.y) + 0x9e3779b9 + (seed << 6) + (seed >> 2);
    seed ^= h(Position.z) + 0x9e3779b9 + (seed << 6) + (seed >> 2);
    return seed;
}

}  // namespace mw
