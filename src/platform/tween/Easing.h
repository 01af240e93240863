// Easing curves of the tween facility, by enum and by name ("linear", "easeOutExpo", ...).
#pragma once

#include <optional>
#include <string_view>

namespace mw {

enum class Ease {
    Linear,
    EaseOutExpo,  // the default of scale and move tweens that name no easing
    EaseInExpo,
    EaseInOutExpo,
    EaseInQuad,
    EaseOutQuad,
    EaseInOutQuad,
    EaseInCubic,
    EaseOutCubic,
    EaseInOutCubic,
    EaseInSine,
    EaseOutSine,
    EaseInOutSine,
    EaseInBack,
    EaseOutBack,
    EaseInOutBack,
    EaseOutBounce,
    EaseOutElastic,
};

// The eased fraction for a time fraction t in [0, 1]; every curve gives exactly 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace mw
