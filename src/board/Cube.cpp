// Cube: the board's side of a cube, and its fly-in onto the board.
#include "board/Cube.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace mw {

namespace {

// Turns the direction of `from` toward `to` by `t` of the angle between them while the length
// moves linearly.
glm::vec3 SlerpVector(const glm::vec3& from, const glm::vec3& to, float t) {
    const float la = glm::length(from);
    const float lb = glm::length(to);
    if (la < 1e-6f || lb < 1e-6f) return from + (to - from) * t;
    const glm::vec3 a = from / la;
    const glm::vec3 b = to / lb;
    const float cosAngle = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    const float length = la + (lb - la) * t;
    if (angle < 1e-5f) return glm::normalize(a + (b - a) * t) * length;
    glm::vec3 axis = glm::cross(a, b);
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: any axis across the vector will do.
        axis = glm::cross(a, std::abs(a.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    }
    const glm::quat turn = glm::angleAxis(angle * t, glm::normalize(axis));
    return (turn * a) * length;
}

}  // namespace

void Cube::ResetBlock() {
    StopFlyIn();
    transform()->SetLocalEulerAngles({45, 0, 45});
    transform()->SetLocalScale(glm::vec3(kNormalScale));
    PositionSelect = -1;
}

void Cube::StopFlyIn() {
    movingToPos1 = false;
    delayTime = 0;
}

float Cube::GetDelayTime(int sizeX, int sizeY, int heightZ, float x, float y, float z) {
    auto axis = [](int size, float v) { return size % 2 == 0 && v >= 0 ? std::abs(v + 1) : std::abs(v); };
    const float d = (axis(sizeX, x) + axis(sizeY, y) + axis(heightZ, z)) * 0.15f / 10.0f;
    return d == 0.0f ? 0.01f : d;
}

void Cube::StartFlyIn(float delay) {
    // A cube from the pool (a restart, the next level) stood settled on the last board: until it
    // lands on this one it cannot be taken, and the board does not open.
    canInteract = false;
    delayTime = delay;
    SetIdle(false);
}

void Cube::StepFlyIn(float dt) {
    if (delayTime > 0) {
        delayTime -= dt;
        if (delayTime <= 0) {
            movingToPos1 = true;
            movingToPosSpeed = 4;
        }
    }
    if (!movingToPos1) return;
    Transform* t = transform();
    movingToPosSpeed += 2 * dt;
    const float f = std::clamp(movingToPosSpeed * dt, 0.0f, 1.0f);
    t->SetLocalPosition(SlerpVector(t->localPosition(), targetPos, f));
    t->SetLocalRotation(glm::slerp(t->localRotation(), EulerToQuat(targetRot), f));
    const glm::vec3 d = glm::abs(t->localPosition() - targetPos);
    const float tolerance = 0.02f * t->localScale().x;
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) {
        t->SetLocalPosition(targetPos);
        t->SetLocalEulerAngles(targetRot);
        movingToPos1 = false;
        canInteract = true;
    }
}

void Cube::Update() {
    StepFlyIn(time().deltaTime);
    // A cube at rest leaves the frame loop until its fly-in is started again.
    if (!flyInPending()) SetIdle(true);
}

void Cube::OnDisable() { StopFlyIn(); }

}  // namespace mw
