// FadingObject: the fade record of a cube - its renderers, their own material copies and the alpha
// they started with - so that the cube can be faded out without touching shared materials.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/render/Material.h"

#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

namespace mw {

class RenderComponent;

class FadingObject : public Behaviour {
public:
    std::vector<RenderComponent*> Renderers;  // may be preset; filled from the object otherwise
    glm::vec3 Position{0.0f};
    std::vector<MaterialPtr> Materials;  // every own material of every renderer, in renderer order
    float InitialAlpha = 1.0f;

    void Awake() override;
    // Gathers the renderers of the object and its children again, then their materials.
    void ResetRenderer();

    // Records compare and hash by the position they were made at.
    bool operator==(const FadingObject& other) const { return Position == other.Position; }
    std::size_t Hash() const;

private:
    void GatherMaterials();
};

}  // namespace mw
