// RotateTut: the drag hint's pointer, running round a path of points at a constant speed for as
// long as its object is active, so the player sees a finger swipe across the stack.
#pragma once

#include "platform/core/Behaviour.h"

#include <vector>

namespace mw {

class Transform;

class RotateTut : public Behaviour {
public:
    std::vector<Transform*> points;  // the path, in the pointer's parent's space
    Transform* pointerObj = nullptr;
    float speed = 100.0f;  // units per second

    void Start() override;
    void Update() override;

    int currentPoint() const { return currentPoint_; }

private:
    int currentPoint_ = 0;
};

}  // namespace mw
