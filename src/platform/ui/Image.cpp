/*
 * Decides which points of a filled image show and how a sprite fits its rectangle, by arithmetic
 * alone and without changing the image.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mw {

bool Image::FillShows(glm::vec2 uv) const {
    if (type != Type::Filled) return true;
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    // Settled early because the comparisons below include their edge: at 0, a point with uv.x of 0
    // would still show.
    if (amount <= 0.0f) return false;
    if (amount >= 1.0f) return true;
    switch (fillMethod) {
        case FillMethod::Horizontal: return fillOrigin == Right ? uv.x >= 1.0f - amount : uv.x <= amount;
        case FillMethod::Vertical: return fillOrigin == Top ? uv.y >= 1.0f - amount : uv.y <= amount;
        case FillMethod::Radial360: break;
    }
    // The sweep starts at the origin's edge midpoint, seen from the centre, and turns the chosen way.
    static constexpr float kStart[4] = {270.0f, 0.0f, 90.0f, 180.0f};
    const float start = kStart[std::clamp(fillOrigin, 0, 3)];
    const glm::vec2 d = uv - glm::vec2(0.5f);
    // The exact centre has no direction, so it shows for any amount above 0.
    if (d.x == 0.0f && d.y == 0.0f) return true;
    float angle = std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
    // Clockwise from the bottom, the left edge's midpoint lies at 180 degrees and is swept after
    // 270 - 180 = 90, so it shows from an amount of 0.25.
    float swept = fillClockwise ? start - angle : angle - start;
    swept = std::fmod(swept, 360.0f);
    if (swept < 0.0f) swept += 360.0f;
    return swept <= amount * 360.0f;
}

Rect Image::DrawRect(const Rect& rect, glm::vec2 pivot, glm::vec2 spriteSize) const {
    if (!preserveAspect || spriteSize.x <= 0 || spriteSize.y <= 0 || rect.width <= 0 || rect.height <= 0)
        return rect;
    const float spriteRatio = spriteSize.x / spriteSize.y;
    const float rectRatio = rect.width / rect.height;
    Rect r = rect;
    // A 2:1 sprite in a 100x100 rectangle gets height 50, and a pivot of 0.5 raises it by 25.
    if (spriteRatio > rectRatio) {
        r.height = rect.width / spriteRatio;
        r.y += (rect.height - r.height) * pivot.y;
    } else {
        r.width = rect.height * spriteRatio;
        r.x += (rect.width - r.width) * pivot.x;
    }
    return r;
}

}  // namespace mw
