// A text label of the user interface. The renderer draws it with the named font; the game sets its
// text and colour.
#pragma once

#include "platform/ui/Graphic.h"

#include <glm/vec2.hpp>

#include <string>

namespace mw {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 48;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // A font resource name; empty for the game's default font.
    std::string font;
    float lineSpacing = 1.0f;
    // Never wrapped: a line wider than the rectangle is drawn at the smaller size that fits it.
    bool fitToWidth = false;
    // A text too wide or too tall for its rectangle at `fontSize` is drawn smaller, down to this
    // fraction of it (1: never smaller). The same text in a longer language shrinks rather than
    // spilling out of its button.
    float minFontScale = kDefaultMinFontScale;
    static constexpr float kDefaultMinFontScale = 0.7f;

    // Where in its rectangle a line starts, as fractions: (0, 1) upper left ... (1, 0) lower right.
    static glm::vec2 AnchorFraction(TextAnchor anchor);
};

}  // namespace mw
