/*
 * Turns a screen size into one scale factor from its width and height ratios to the reference,
 * falling back to 1 when a size or the constant factor is not positive.
 */
#include "platform/ui/CanvasScaler.h"

#include "platform/core/Scene.h"

#include <algorithm>
#include <cmath>

namespace mw {

float CanvasScaler::ScaleFactorFor(glm::vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // A minimised window or an unset reference would give a factor of 0 or infinity.
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    const float w = screen.x / referenceResolution.x;
    const float h = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        // A 1080x2400 screen against 1080x1920 has ratios 1 and 1.25: Expand takes 1, Shrink 1.25.
        case ScreenMatchMode::Expand: return std::min(w, h);
        case ScreenMatchMode::Shrink: return std::max(w, h);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Ratios 1 and 4 at a match of 0.5 average to 1 in log2, a factor of 2 where a linear blend
    // would give 2.5.
    return std::exp2(std::log2(w) * (1.0f - m) + std::log2(h) * m);
}

float CanvasScaler::CurrentScaleFactor() const {
    const Screen& s = scene().screen();
    return ScaleFactorFor({static_cast<float>(s.width), static_cast<float>(s.height)});
}

}  // namespace mw
