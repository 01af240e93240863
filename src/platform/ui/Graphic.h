// What the user-interface pass draws: an element with a colour on a rectangle transform. A graphic
// that is a raycast target takes pointer presses at its rectangle; the others let them through.
#pragma once

#include "platform/core/Behaviour.h"

#include <glm/vec4.hpp>

namespace mw {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Its own alpha times the canvas groups above it: what the renderer blends with.
    float EffectiveAlpha() const;
    // Drawn at all: switched on, its object active, and not faded out entirely.
    bool IsVisible() const;
};

}  // namespace mw
