// How canvas units become screen pixels: a constant factor, or scaled with the screen against a
// reference resolution, matching its width, its height or a logarithmic blend of the two.
#pragma once

#include "platform/core/Behaviour.h"

#include <glm/vec2.hpp>

namespace mw {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize only
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height; between them the factors blend in log space, so that 0.5
    // on a screen twice as wide and half as tall as the reference gives 1.
    float matchWidthOrHeight = 0.0f;

    // Pixels per canvas unit on a screen of that size; 1 when the screen or the reference is empty.
    float ScaleFactorFor(glm::vec2 screenSize) const;
    // The same for the scene's screen.
    float CurrentScaleFactor() const;
};

}  // namespace mw
