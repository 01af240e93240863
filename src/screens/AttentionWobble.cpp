#include "screens/AttentionWobble.h"

#include "board/PlayChoices.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <cmath>
#include <numbers>

namespace mw {

float AttentionWobble::AngleAt(double t) const {
    if (period <= 0.0f || shakeSeconds <= 0.0f) return 0.0f;
    const double into = std::fmod(t, static_cast<double>(period));
    if (into >= shakeSeconds) return 0.0f;
    const double u = into / shakeSeconds;  // 0 .. 1 through one shake
    const double swing = std::sin(2.0 * std::numbers::pi * swingsPerSecond * into);
    return static_cast<float>(degrees * swing * (1.0 - u));
}

void AttentionWobble::Update() {
    // Less motion: the button stands straight and still.
    if (PlayChoices::lessMotion) {
        if (shown_ != 0.0f) transform()->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
        shown_ = 0.0f;
        return;
    }
    // Between shakes, once the player has done nothing for a while, the button waits for them.
    if (shown_ == 0.0f && scene().DecorationsResting()) return;
    elapsed_ += time().unscaledDeltaTime;
    const float angle = AngleAt(elapsed_);
    // The next shake is to be seen when it begins.
    if (angle == 0.0f && period > 0.0f)
        scene().WantFrameWithin(static_cast<double>(period) - std::fmod(elapsed_, static_cast<double>(period)));
    // Still between shakes: an unchanged rotation is not set again (a change lays the branch out).
    if (angle == shown_) return;
    shown_ = angle;
    transform()->SetLocalEulerAngles({0.0f, 0.0f, angle});
}

}  // namespace mw
