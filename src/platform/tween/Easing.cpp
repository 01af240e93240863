/*
 * Turns a linear time fraction into an eased one and translates curves to and from their text
 * names. Evaluate pins both ends before it picks a formula, so no formula has to hit 0 or 1
 * exactly. The two name lookups scan one shared table, so a name found there converts back to the
 * same text. Nothing here keeps state between calls.
 */
#include "platform/tween/Easing.h"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace mw {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

// Four parabolas that meet at height 1. n is d squared, so the first reaches 7.5625 * (1 / 2.75)^2
// = 1 at t = 1 / d. The second has its low point of 0.75 at 1.5 / d and is back at 0.25 + 0.75 = 1
// at 2 / d.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A new Ease needs a row here and a larger array length, besides its case in Evaluate.
constexpr std::array<std::pair<Ease, std::string_view>, 18> kNames{{
    {Ease::Linear, "linear"},
    {Ease::EaseOutExpo, "easeOutExpo"},
    {Ease::EaseInExpo, "easeInExpo"},
    {Ease::EaseInOutExpo, "easeInOutExpo"},
    {Ease::EaseInQuad, "easeInQuad"},
    {Ease::EaseOutQuad, "easeOutQuad"},
    {Ease::EaseInOutQuad, "easeInOutQuad"},
    {Ease::EaseInCubic, "easeInCubic"},
    {Ease::EaseOutCubic, "easeOutCubic"},
    {Ease::EaseInOutCubic, "easeInOutCubic"},
    {Ease::EaseInSine, "easeInSine"},
    {Ease::EaseOutSine, "easeOutSine"},
    {Ease::EaseInOutSine, "easeInOutSine"},
    {Ease::EaseInBack, "easeInBack"},
    {Ease::EaseOutBack, "easeOutBack"},
    {Ease::EaseInOutBack, "easeInOutBack"},
    {Ease::EaseOutBounce, "easeOutBounce"},
    {Ease::EaseOutElastic, "easeOutElastic"},
}};

}  // namespace

float Evaluate(Ease ease, float t) {
    // Without these two lines some curves would miss their ends: easeOutExpo at 1 computes 1 -
    // 2^-10, about 0.999.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::EaseOutExpo: return 1 - std::pow(2.0f, -10 * t);
        case Ease::EaseInExpo: return std::pow(2.0f, 10 * t - 10);
        case Ease::EaseInOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::EaseInQuad: return t * t;
        case Ease::EaseOutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::EaseInOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::EaseInCubic: return t * t * t;
        case Ease::EaseOutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::EaseInOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::EaseInSine: return 1 - std::cos(t * kPi / 2);
        case Ease::EaseOutSine: return std::sin(t * kPi / 2);
        case Ease::EaseInOutSine: return -(std::cos(kPi * t) - 1) / 2;
        // Dips below 0 first: t = 0.5 gives about 0.338 - 0.425 = -0.088, so callers must accept
        // values outside 0 to 1.
        case Ease::EaseInBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::EaseOutBack: {
            const float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::EaseInOutBack: {
            const float c = kBack * 1.525f;
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        case Ease::EaseOutBounce: return OutBounce(t);
        case Ease::EaseOutElastic:
            // The sine repeats every 0.3 of t while the power shrinks it: about 1.354 at t = 0.15,
            // then 0.875 at t = 0.3.
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    }
    return t;
}

// The match is exact, including case.
std::optional<Ease> EaseFromName(std::string_view name) {
    for (const auto& [e, n] : kNames)
        if (n == name) return e;
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    for (const auto& [e, n] : kNames)
        if (e == ease) return n;
    return "linear";
}

}  // namespace mw
