// Ray casts: a plain loop over the registered colliders, each with its cached world box.
#include "platform/physics/Physics.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace mw::Physics {

namespace {

// `ray` must have a unit (or zero) direction; the public entry points make sure it has.
template <typename OnHit>
void ForEachHit(Scene& scene, const Ray& ray, float maxDistance, int layerMask, OnHit&& onHit) {
    const PhysicsWorld* world = scene.FindSystem<PhysicsWorld>();
    if (!world) return;
    for (BoxCollider* c : world->colliders()) {
        // The mask is tested first, so a collider on an unselected layer is dropped before its box
        // is looked at: with a mask of 4 just layer 2 passes, and layer 3 is skipped.
        if (!LayerInMask(c->gameObject()->layer, layerMask) || !c->hittable()) continue;
        float distance = 0.0f;
        glm::vec3 normal(0.0f);
        if (c->IntersectRay(ray, maxDistance, distance, normal)) onHit(c, distance, normal);
    }
}

// The point is computed from `ray`, so this must be the same normalised ray the distance was
// measured along. The pointers are borrowed: a hit kept after its object is destroyed dangles.
RaycastHit MakeHit(BoxCollider* c, const Ray& ray, float distance, const glm::vec3& normal) {
    RaycastHit h;
    h.collider = c;
    h.gameObject = c->gameObject();
    h.transform = c->transform();
    h.point = ray.GetPoint(distance);
    h.normal = normal;
    h.distance = distance;
    return h;
}

}  // namespace

bool Raycast(Scene& scene, const Ray& given, RaycastHit& hit, float maxDistance, int layerMask) {
    const Ray ray(given.origin, given.direction);  // a direction set by hand may not be unit length
    BoxCollider* best = nullptr;
    float bestDistance = 0.0f;
    glm::vec3 bestNormal(0.0f);
    ForEachHit(scene, ray, maxDistance, layerMask, [&](BoxCollider* c, float d, const glm::vec3& n) {
        // The test on `best` lets the first hit in, as bestDistance starts at 0. After that a hit
        // must be strictly nearer: with distances 5, 3, 3 the second wins and the third is
        // dropped, so a tie goes to the collider listed first.
        if (best && d >= bestDistance) return;
        best = c;
        bestDistance = d;
        bestNormal = n;
    });
    if (!best) return false;
    hit = MakeHit(best, ray, bestDistance, bestNormal);
    return true;
}

bool Raycast(Scene& scene, const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit ignored;
    return Raycast(scene, ray, ignored, maxDistance, layerMask);
}

std::vector<RaycastHit> RaycastAll(Scene& scene, const Ray& given, float maxDistance, int layerMask) {
    const Ray ray(given.origin, given.direction);
    std::vector<RaycastHit> hits;
    ForEachHit(scene, ray, maxDistance, layerMask, [&](BoxCollider* c, float d, const glm::vec3& n) {
        hits.push_back(MakeHit(c, ray, d, n));
    });
    // A stable sort keeps equally distant hits in the world's list order, so the front element is
    // the collider Raycast would pick for the same arguments.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace mw::Physics
