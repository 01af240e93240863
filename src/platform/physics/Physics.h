// Ray casts against the scene's box colliders, filtered by a mask over the objects' layers.
#pragma once

#include "platform/physics/Ray.h"

#include <glm/vec3.hpp>

#include <limits>
#include <vector>

namespace mw {

class Scene;
class SceneObject;
class Transform;
class BoxCollider;

struct RaycastHit {
    BoxCollider* collider = nullptr;
    SceneObject* gameObject = nullptr;
    Transform* transform = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // world normal of the face the ray entered
    float distance = 0.0f;   // from the ray's origin, in world units
};

namespace Physics {

inline constexpr int AllLayers = ~0;

// Bit n of the mask selects layer n (0..31); objects on other layers are never hit.
inline bool LayerInMask(int layer, int layerMask) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

// The nearest hit within maxDistance; `hit` is left untouched when nothing is hit.
bool Raycast(Scene& scene, const Ray& ray, RaycastHit& hit,
             float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = AllLayers);
bool Raycast(Scene& scene, const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
             int layerMask = AllLayers);
// Every hit within maxDistance, nearest first.
std::vector<RaycastHit> RaycastAll(Scene& scene, const Ray& ray,
                                   float maxDistance = std::numeric_limits<float>::infinity(),
                                   int layerMask = AllLayers);

}  // namespace Physics
}  // namespace mw
