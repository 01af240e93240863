// A rigid body: turns (and, if asked, moves) its object in the fixed steps from its velocities and
// the torques and forces added since the last step. There is no gravity and no contact: the game only
// spins the cube stack with torque and lets drag slow it down.
//
// One fixed step of dt seconds, in this order:
//   1. pending torques change the angular velocity w (world axes, radians per second):
//        Force           w += I^-1 * torque * dt      Acceleration   w += torque * dt
//        Impulse         w += I^-1 * torque           VelocityChange w += torque
//      I is the inertia tensor, a diagonal in the body's own axes (its current world rotation turns
//      it into world axes); a zero entry means that axis does not respond to torque.
//   2. damping: w *= 1 / (1 + dt * angularDrag). Stable for any drag >= 0, never reverses the spin;
//      a drag of 4 at 50 steps per second takes 7.4% off per step.
//   3. clamp: |w| <= maxAngularVelocity.
//   4. a spin slower than sleepAngularVelocity with nothing pending stops (w = 0), so that a stack
//      at rest stops rewriting its transform (and with it every cube's cached pose).
//   5. the world rotation becomes Rotation(|w| * dt about w / |w|) * rotation, about the object's own
//      position.
// Linear motion follows the same pattern with forces, mass, drag and velocity.
// A kinematic body ignores its velocities and drops what was added; a body on an inactive object or
// a disabled one does not step (what was added waits).
//
// The body joins the scene's PhysicsWorld when its object's behaviours are awakened (the scene's
// FlushNewBehaviours, at the latest at the next frame).
#pragma once

#include "platform/core/Behaviour.h"

#include <glm/vec3.hpp>

namespace mw {

class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class RigidBody : public Behaviour {
public:
    RigidBody() = default;
    ~RigidBody() override;

    void Awake() override;

    glm::vec3 angularVelocity{0.0f};
    float angularDrag = 0.05f;
    float maxAngularVelocity = 7.0f;
    glm::vec3 inertiaTensor{1.0f};
    float sleepAngularVelocity = 0.001f;

    glm::vec3 velocity{0.0f};
    float drag = 0.0f;
    float mass = 1.0f;
    float sleepVelocity = 0.001f;

    bool isKinematic = false;

    // Torque and force in world axes, applied at the next fixed step.
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    // One step of dt seconds; the world calls it.
    void Step(float dt);

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    size_t worldIndex_ = 0;

    // Pending per mode: [Force, Acceleration, Impulse, VelocityChange].
    glm::vec3 torques_[4]{glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f)};
    glm::vec3 forces_[4]{glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f)};
    bool pendingTorque_ = false;
    bool pendingForce_ = false;
};

}  // namespace mw
