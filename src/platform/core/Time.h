// Frame time as the game sees it. Only the scene advances it; the game never reads a clock.
#pragma once

namespace mw {

struct Time {
    // Seconds of this frame, scaled (0 while the time scale is 0). Inside FixedUpdate: the fixed step.
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    // Seconds since the scene started, scaled and unscaled.
    double time = 0;
    double unscaledTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    // A longer real frame (a stall, a breakpoint) counts as this much.
    float maximumDeltaTime = 1.0f / 3.0f;
    long frameCount = 0;
    // True while the fixed steps run, so deltaTime reads the fixed step.
    bool inFixedStep = false;
};

}  // namespace mw
