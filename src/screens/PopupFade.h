// The fade the popups show and hide by: a value tweened linearly from one end to the other over
// 0.3 s (the popup's canvas-group alpha), one fade at a time: a second hide restarts the fade-out,
// so its outcome runs once.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/tween/Tween.h"

#include <functional>

namespace mw {

class PopupFade {
public:
    static constexpr float kSeconds = 0.3f;

    // Stops a running fade, applies `from` through `step` at once, then tweens to `to` on the
    // owner's object, calling `step` on every value and `done` (when set) at the end.
    void Start(Behaviour& owner, float from, float to, std::function<void(float)> step, std::function<void()> done);

private:
    TweenId id_ = 0;
};

}  // namespace mw
