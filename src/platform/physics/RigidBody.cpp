// Rigid-body integration of one fixed step; the law is written out in RigidBody.h.
#include "platform/physics/RigidBody.h"

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace mw {

namespace {

// Gathers torques and forces in one slot per ForceMode and spends them in Step, which turns the
// sums into velocities and the velocities into a new pose. Index maps a mode to its slot, so the
// arrays of four depend on the enum's order and size. Awake registers the body with the scene's
// PhysicsWorld, whose fixed step drives Step, and the destructor takes it out again.
int Index(ForceMode mode) { return static_cast<int>(mode); }

// A zero component stays zero instead of becoming infinite: (2, 0, 4) gives (0.5, 0, 0.25).
glm::vec3 Reciprocal(const glm::vec3& v) {
    return {v.x != 0.0f ? 1.0f / v.x : 0.0f, v.y != 0.0f ? 1.0f / v.y : 0.0f, v.z != 0.0f ? 1.0f / v.z : 0.0f};
}

}  // namespace

// world_ is null for a body that was never awakened or that the world has already released;
// otherwise the world's list would keep a dangling pointer.
RigidBody::~RigidBody() {
    if (world_) world_->Remove(this);
}

void RigidBody::Awake() { scene().System<PhysicsWorld>().Add(this); }

// Calls between steps add up per mode. Even a zero torque sets the flag, which holds off the sleep
// test for one step.
void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    torques_[Index(mode)] += torque;
    pendingTorque_ = true;
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    forces_[Index(mode)] += force;
    pendingForce_ = true;
}

void RigidBody::Step(float dt) {
    // The sums are taken and cleared before the kinematic exit, so what was added to a kinematic
    // body cannot burst out once it is switched back.
    const bool hadTorque = pendingTorque_;
    const bool hadForce = pendingForce_;
    glm::vec3 torque[4];
    glm::vec3 force[4];
    for (int i = 0; i < 4; ++i) {
        torque[i] = torques_[i];
        force[i] = forces_[i];
        torques_[i] = glm::vec3(0.0f);
        forces_[i] = glm::vec3(0.0f);
    }
    pendingTorque_ = pendingForce_ = false;
    if (isKinematic) return;

    Transform* t = transform();
    glm::quat rotation = t->rotation();

    // Angular.
    if (hadTorque) {
        // I^-1 in world axes: R * diag(1 / I) * R^T.
        const glm::mat3 r = glm::mat3_cast(rotation);
        const glm::vec3 inv = Reciprocal(inertiaTensor);
        auto applyInverseInertia = [&](const glm::vec3& v) {
            // The transpose of a rotation is its inverse, so this brings the vector into body
            // axes, where the inertia is a plain diagonal.
            const glm::vec3 local = glm::transpose(r) * v;
            return r * (local * inv);
        };
        // With an inertia of 2 and dt = 0.02, a torque of 10 adds 0.1 as Force but 5 as Impulse,
        // which takes no dt.
        angularVelocity += applyInverseInertia(torque[Index(ForceMode::Force)]) * dt;
        angularVelocity += torque[Index(ForceMode::Acceleration)] * dt;
        angularVelocity += applyInverseInertia(torque[Index(ForceMode::Impulse)]);
        angularVelocity += torque[Index(ForceMode::VelocityChange)];
    }
    if (angularDrag > 0.0f) angularVelocity *= 1.0f / (1.0f + dt * angularDrag);
    float speed = glm::length(angularVelocity);
    if (speed > maxAngularVelocity) {
        angularVelocity *= maxAngularVelocity / speed;
        speed = maxAngularVelocity;
    }
    if (!hadTorque && speed < sleepAngularVelocity) {
        angularVelocity = glm::vec3(0.0f);
        speed = 0.0f;
    }
    if (speed > 0.0f) {
        // The speed test above keeps this division from meeting a zero axis. `turn` stands on the
        // left because the spin is in world axes, and normalising stops rounding errors from
        // building up over many steps.
        const glm::quat turn = glm::angleAxis(speed * dt, angularVelocity / speed);
        t->SetRotation(glm::normalize(turn * rotation));
    }

    // Linear.
    if (hadForce) {
        // A mass of zero or less ignores Force and Impulse, while Acceleration and VelocityChange
        // still act.
        const float invMass = mass > 0.0f ? 1.0f / mass : 0.0f;
        velocity += force[Index(ForceMode::Force)] * invMass * dt;
        velocity += force[Index(ForceMode::Acceleration)] * dt;
        velocity += force[Index(ForceMode::Impulse)] * invMass;
        velocity += force[Index(ForceMode::VelocityChange)];
    }
    if (drag > 0.0f) velocity *= 1.0f / (1.0f + dt * drag);
    if (!hadForce && glm::length(velocity) < sleepVelocity) velocity = glm::vec3(0.0f);
    if (velocity != glm::vec3(0.0f)) t->SetPosition(t->position() + velocity * dt);
}

}  // namespace mw
