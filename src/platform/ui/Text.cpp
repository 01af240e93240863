/*
 * Turns a text anchor into fractions of its rectangle.
 */
#include "platform/ui/Text.h"

namespace mw {

glm::vec2 Text::AnchorFraction(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    // MiddleRight is 5: column 2, row 1, so (1, 0.5).
    return {0.5f * static_cast<float>(i % 3), 1.0f - 0.5f * static_cast<float>(i / 3)};
}

}  // namespace mw
