// The scene's physics: the registered rigid bodies and box colliders. Bodies integrate in every fixed
// step (after the FixedUpdates of that step); colliders answer the ray casts of Physics.h.
#pragma once

#include "platform/core/Scene.h"

#include <vector>

namespace mw {

class RigidBody;
class BoxCollider;

class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene) : scene_(scene) {}
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float dt) override;
    void ObjectDestroyed(SceneObject* object) override;

    // Called by the components themselves; adding twice or removing an unknown one is harmless.
    void Add(RigidBody* body);
    void Remove(RigidBody* body);
    void Add(BoxCollider* collider);
    void Remove(BoxCollider* collider);

    const std::vector<BoxCollider*>& colliders() const { return colliders_; }
    const std::vector<RigidBody*>& bodies() const { return bodies_; }
    Scene& scene() const { return scene_; }

private:
    template <typename T>
    static void AddTo(std::vector<T*>& list, T* item, PhysicsWorld* world);
    template <typename T>
    static void RemoveFrom(std::vector<T*>& list, T* item, const PhysicsWorld* world);

    Scene& scene_;
    std::vector<RigidBody*> bodies_;
    std::vector<BoxCollider*> colliders_;
};

}  // namespace mw
