// The scene's lists of bodies and colliders, and the fixed-step loop over the bodies.
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

namespace mw {

// Swap-remove keeps removal O(1) for a pool of a thousand cubes; each element knows its index.
template <typename T>
void PhysicsWorld::AddTo(std::vector<T*>& list, T* item, PhysicsWorld* world) {
    if (item->world_ == world) return;
    item->world_ = world;
    item->worldIndex_ = list.size();
    list.push_back(item);
}

template <typename T>
void PhysicsWorld::RemoveFrom(std::vector<T*>& list, T* item, const PhysicsWorld* world) {
    if (item->world_ != world) return;
    const size_t i = item->worldIndex_;
    if (i < list.size() && list[i] == item) {
        list[i] = list.back();
        list[i]->worldIndex_ = i;
        list.pop_back();
    }
    item->world_ = nullptr;
}

PhysicsWorld::~PhysicsWorld() {
    // The scene frees objects before systems, so this only matters for a world torn down by hand.
    for (RigidBody* b : bodies_) b->world_ = nullptr;
    for (BoxCollider* c : colliders_) c->world_ = nullptr;
}

void PhysicsWorld::Add(RigidBody* body) { AddTo(bodies_, body, this); }
void PhysicsWorld::Remove(RigidBody* body) { RemoveFrom(bodies_, body, this); }
void PhysicsWorld::Add(BoxCollider* collider) { AddTo(colliders_, collider, this); }
void PhysicsWorld::Remove(BoxCollider* collider) { RemoveFrom(colliders_, collider, this); }

void PhysicsWorld::FixedStep(float dt) {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        RigidBody* b = bodies_[i];
        if (b->isActiveAndEnabled()) b->Step(dt);
    }
}

void PhysicsWorld::ObjectDestroyed(SceneObject* object) {
    for (const auto& c : object->components()) {
        if (auto* body = dynamic_cast<RigidBody*>(c.get())) Remove(body);
        else if (auto* collider = dynamic_cast<BoxCollider*>(c.get())) Remove(collider);
    }
}

}  // namespace mw
