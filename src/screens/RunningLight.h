// RunningLight: a streak of light along a two-point line. The head point runs from the origin to
// endX; once it has passed midX the tail follows; the head waits at endX until the tail arrives, and
// then both start again from the origin. It stands still while the player asks for less motion.
#pragma once

#include "platform/core/Behaviour.h"

namespace mw {

class LineRenderer;

class RunningLight : public Behaviour {
public:
    LineRenderer* lineRender = nullptr;  // taken from the object at scene start
    int endX = 0;
    int midX = 0;
    bool startTail2 = false;
    bool startTail1 = false;
    float currentX1 = 0.0f;
    float currentX2 = 0.0f;
    float moveSpeed = 0.0f;  // units per second

    void Start() override;
    void Update() override;

private:
    void SetPoint(int index, float x);
};

}  // namespace mw
