// Box colliders: the cached world box and the ray-versus-oriented-box test.
#include "platform/physics/BoxCollider.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>
#include <limits>

namespace mw {

BoxCollider::~BoxCollider() {
    if (world_) world_->Remove(this);
}

void BoxCollider::Awake() { scene().System<PhysicsWorld>().Add(this); }

bool BoxCollider::hittable() const { return isActiveAndEnabled() && !gameObject()->destroyed(); }

const BoxCollider::WorldBox& BoxCollider::worldBox() const {
    const Transform* t = transform();
    const unsigned version = t->version();
    if (cached_ && version == cachedVersion_ && center == cachedCenter_ && size == cachedSize_) return box_;
    box_.center = t->TransformPoint(center);
    const glm::mat3 r = glm::mat3_cast(t->rotation());
    for (int i = 0; i < 3; ++i) box_.axes[i] = glm::normalize(r[i]);
    box_.halfExtents = glm::abs(t->lossyScale() * size) * 0.5f;
    box_.radius = glm::length(box_.halfExtents);
    cached_ = true;
    cachedVersion_ = version;
    cachedCenter_ = center;
    cachedSize_ = size;
    return box_;
}

bool BoxCollider::IntersectRay(const Ray& ray, float maxDistance, float& distance, glm::vec3& normal) const {
    if (ray.direction == glm::vec3(0.0f) || !(maxDistance >= 0.0f)) return false;
    const WorldBox& b = worldBox();
    const glm::vec3 toCenter = b.center - ray.origin;

    // Cheap rejection by the enclosing sphere: most of a thousand cubes end here.
    const float along = glm::dot(toCenter, ray.direction);
    const glm::vec3 offAxis = toCenter - ray.direction * along;
    if (glm::dot(offAxis, offAxis) > b.radius * b.radius * 1.0001f + 1e-6f) return false;
    if (along + b.radius < 0.0f || along - b.radius > maxDistance) return false;

    // Slabs along the box's own axes; e is the centre's and -e the origin's coordinate on an axis.
    float tEnter = -std::numeric_limits<float>::infinity();
    float tExit = std::numeric_limits<float>::infinity();
    glm::vec3 enterNormal(0.0f);
    for (int i = 0; i < 3; ++i) {
        const float e = glm::dot(b.axes[i], toCenter);
        const float f = glm::dot(b.axes[i], ray.direction);
        const float h = b.halfExtents[i];
        if (std::fabs(f) > 1e-9f) {
            float t1 = (e - h) / f;
            float t2 = (e + h) / f;
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > tEnter) {
                tEnter = t1;
                enterNormal = f > 0.0f ? -b.axes[i] : b.axes[i];
            }
            if (t2 < tExit) tExit = t2;
            if (tEnter > tExit) return false;
        } else if (std::fabs(e) > h) {
            return false;  // parallel to this slab and outside it
        }
    }
    // tEnter < 0: the box is behind the origin, or the origin is inside it.
    if (tEnter < 0.0f || tEnter > maxDistance) return false;
    distance = tEnter;
    normal = enterNormal;
    return true;
}

}  // namespace mw
