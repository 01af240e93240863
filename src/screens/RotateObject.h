// RotateObject: a decorative spin about the object's local axes, in scaled time, so it stops while
// the game's time scale is 0, and stands still while the player asks for less motion or has done
// nothing for a while.
#pragma once

#include "platform/core/Behaviour.h"

#include <glm/vec3.hpp>

namespace mw {

class RotateObject : public Behaviour {
public:
    glm::vec3 rotateSpeed{0.0f};  // degrees per second about local x, y and z

    void Update() override;
};

}  // namespace mw
