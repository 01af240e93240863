// The motion of the slide-in screens (the level selection, the challenge list, the skin shop, the
// puzzle collection): in from the left to (0, 0, 0), out to (-800, 0, 0), 0.2 s each way with the
// tween default ease-out, after which the screen hides itself. One slide at a time: a new one
// replaces a running one, so a hide that is cut short by a show never switches the screen off.
#pragma once

#include "platform/tween/Tween.h"

#include <glm/vec3.hpp>

#include <functional>

namespace mw {

class Behaviour;

class SlideMotion {
public:
    static constexpr float kSeconds = 0.2f;
    static constexpr glm::vec3 kShown{0.0f, 0.0f, 0.0f};
    static constexpr glm::vec3 kAway{-800.0f, 0.0f, 0.0f};

    // Switches the owner's object on and slides it to kShown.
    void In(Behaviour& owner);
    // Slides the owner's object to kAway, then calls `hide` (which switches it off).
    void Out(Behaviour& owner, std::function<void()> hide);
    bool sliding() const { return id_ != 0; }

private:
    void Stop(Behaviour& owner);
    TweenId id_ = 0;
};

}  // namespace mw
