// A box collider: a box of `size` centred on `center`, both in its object's local space, that ray
// casts can hit. Its world pose is the object's transform: the centre goes through the full
// local-to-world matrix, the box turns with the world rotation and is stretched by the lossy scale
// (a rotated parent with non-uniform scale would shear the drawn mesh; the box stays a box).
//
// It can be hit while it is enabled and its object is active in the hierarchy. It joins the scene's
// PhysicsWorld when its object's behaviours are awakened (the scene's FlushNewBehaviours, at the
// latest at the next frame) and leaves it when its object is destroyed.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/physics/Ray.h"

#include <glm/vec3.hpp>

#include <cstddef>

namespace mw {

class PhysicsWorld;

class BoxCollider : public Behaviour {
public:
    BoxCollider() = default;
    ~BoxCollider() override;

    void Awake() override;

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    // The box in world space, recomputed only when the transform's version, the centre or the size
    // changed since the last call.
    struct WorldBox {
        glm::vec3 center{0.0f};
        glm::vec3 axes[3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // unit box axes in world space
        glm::vec3 halfExtents{0.5f};                       // along those axes, never negative
        float radius = 0.0f;                                // of the enclosing sphere
    };
    const WorldBox& worldBox() const;

    // Can ray casts see this collider now?
    bool hittable() const;

    // Where the ray first enters the box, within [0, maxDistance]. A ray that starts inside the box
    // does not hit it (so a camera inside a cube still sees the ones beyond). `normal` is the world
    // normal of the face entered.
    bool IntersectRay(const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) const;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    size_t worldIndex_ = 0;

    mutable WorldBox box_;
    mutable bool cached_ = false;
    mutable unsigned cachedVersion_ = 0;
    mutable glm::vec3 cachedCenter_{0.0f};
    mutable glm::vec3 cachedSize_{0.0f};
};

}  // namespace mw
