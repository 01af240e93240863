/*
 * Walks a pointer along a closed loop of points, one bounded step per frame. Start puts it on the
 * first point, and Update turns to the next point on arrival.
 */
#include "screens/RotateTut.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <glm/geometric.hpp>

namespace mw {

void RotateTut::Start() {
    if (pointerObj != nullptr && !points.empty() && points[0] != nullptr)
        pointerObj->SetLocalPosition(points[0]->localPosition());
}

void RotateTut::Update() {
    if (pointerObj == nullptr || points.empty()) return;
    // The public list may have shrunk since the last frame.
    if (currentPoint_ >= static_cast<int>(points.size())) currentPoint_ = 0;
    const Transform* target = points[static_cast<size_t>(currentPoint_)];
    if (target == nullptr) return;
    const glm::vec3 from = pointerObj->localPosition();
    const glm::vec3 to = target->localPosition();
    const glm::vec3 delta = to - from;
    const float step = speed * time().deltaTime;
    const float distance = glm::length(delta);
    // A step of 2 lands on a point 1.5 away, but covers a quarter of a distance of 8.
    if (distance <= step) {
        pointerObj->SetLocalPosition(to);
        currentPoint_ = (currentPoint_ + 1) % static_cast<int>(points.size());
    } else {
        pointerObj->SetLocalPosition(from + delta * (step / distance));
    }
}

}  // namespace mw
