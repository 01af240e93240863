/*
 * Drives both points of a line from two counters, one for the head and one for the tail. Update
 * first settles which points run, then moves those by one shared step.
 */
#include "screens/RunningLight.h"

#include "board/PlayChoices.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/render/RenderComponents.h"

namespace mw {

void RunningLight::Start() {
    lineRender = gameObject()->GetComponent<LineRenderer>();
    if (lineRender == nullptr) Log::Warning("RunningLight: no line renderer on " + gameObject()->name());
    startTail1 = true;
}

void RunningLight::SetPoint(int index, float x) {
    if (lineRender != nullptr) lineRender->SetPosition(index, {x, 0.0f, 0.0f});
}

void RunningLight::Update() {
    // Less motion: the decoration stands still where it is.
    if (PlayChoices::lessMotion) return;
    // Tested before the reset below, so a long frame that carries the head past both marks still
    // starts the tail.
    if (currentX1 >= static_cast<float>(midX)) startTail2 = true;
    if (currentX1 >= static_cast<float>(endX)) {
        startTail1 = false;
        // Resets the counter alone; the drawn head stays put until both points return to the
        // origin.
        currentX1 = 0.0f;
    }
    if (currentX2 >= static_cast<float>(endX)) {
        currentX2 = 0.0f;
        startTail2 = false;
        startTail1 = true;
        SetPoint(0, 0.0f);
        SetPoint(1, 0.0f);
    }
    const float step = moveSpeed * time().deltaTime;
    if (startTail1) {
        currentX1 += step;
        SetPoint(0, currentX1);
    }
    if (startTail2) {
        currentX2 += step;
        SetPoint(1, currentX2);
    }
}

}  // namespace mw
