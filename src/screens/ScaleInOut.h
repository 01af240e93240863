// ScaleInOut: a decorative pulse between two local scales. It steps in unscaled time, so it keeps
// pulsing while the game is frozen (a popup over a paused level); it stands still while the player
// asks for less motion or has done nothing for a while.
#pragma once

#include "platform/core/Behaviour.h"

#include <glm/vec3.hpp>

namespace mw {

class ScaleInOut : public Behaviour {
public:
    glm::vec3 maxScale{1.0f};
    glm::vec3 minScale{1.0f};
    float speed = 1.0f;  // scale units per second
    bool up = false;     // false: the first movement goes toward minScale

    void Update() override;
};

}  // namespace mw
