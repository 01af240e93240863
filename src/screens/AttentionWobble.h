// AttentionWobble: a button's call for attention. Every `period` seconds it rocks about its local z
// axis for `shakeSeconds` (a damped swing of up to `degrees`), then stands still until the next
// call; while the player asks for less motion it stands straight. Once the player has done nothing
// for a while it stands still after its shake until they do something again. Switching the component off
// leaves the object where it is; whoever switches it off also stands the object straight.
#pragma once

#include "platform/core/Behaviour.h"

namespace mw {

class AttentionWobble : public Behaviour {
public:
    float degrees = 12.0f;
    float shakeSeconds = 0.6f;
    float period = 2.0f;
    float swingsPerSecond = 5.0f;

    void Update() override;
    // The angle about z at `t` seconds since the wobble began.
    float AngleAt(double t) const;

private:
    double elapsed_ = 0;
    float shown_ = 0;
};

}  // namespace mw
