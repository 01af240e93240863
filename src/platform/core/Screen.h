// The screen the game is drawn on: its size in pixels and the part of it that is safe to use.
#pragma once

#include <glm/vec4.hpp>

#include <algorithm>

namespace mw {

struct Screen {
    int width = 540;
    int height = 960;
    // x, y, width, height in pixels, origin at the bottom left (as pointer positions are).
    glm::vec4 safeArea{0, 0, 540, 960};
    float dpi = 160;

    void SetSize(int w, int h) {
        width = w;
        height = h;
        safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
};

// The safe area of a screen of w x h pixels with `inset` (left, top, right, bottom) kept free: x, y,
// width, height from the bottom left, never outside the screen (an inset larger than the screen
// leaves an empty area at its edge).
inline glm::vec4 SafeAreaInside(int w, int h, const glm::vec4& inset) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float left = std::clamp(inset.x, 0.0f, fw), bottom = std::clamp(inset.w, 0.0f, fh);
    const float right = std::clamp(inset.z, 0.0f, fw - left), top = std::clamp(inset.y, 0.0f, fh - bottom);
    return {left, bottom, fw - left - right, fh - bottom - top};
}

// The part of a window that the game is drawn in. The game is laid out for a portrait phone: a
// window wider than 9:16 shows it in a centred 9:16 column with bands at the sides (a taller one
// uses all of it). Both backends give the scene this column as its screen, so pointer positions and
// a script's taps are the column's pixels, whatever the window.
struct PlayArea {
    int x = 0, y = 0, width = 0, height = 0;
};
inline constexpr int kPlayAspectWidth = 9, kPlayAspectHeight = 16;
inline PlayArea PlayAreaIn(int windowWidth, int windowHeight) {
    PlayArea a{0, 0, windowWidth, windowHeight};
    if (windowHeight <= 0) return a;
    // Integer arithmetic: a 9:16 window keeps every pixel.
    const long widest = static_cast<long>(windowHeight) * kPlayAspectWidth / kPlayAspectHeight;
    if (windowWidth > widest && widest > 0) {
        a.width = static_cast<int>(widest);
        a.x = (windowWidth - a.width) / 2;
    }
    return a;
}

// The safe area of the play column `area` of a window of w x h pixels whose edges keep `inset`
// (left, top, right, bottom) free, from the column's bottom left: the window's safe area cut to the
// column, so that a notch beside a column (a phone turned, the game between bands) takes nothing
// from it.
inline glm::vec4 SafeAreaInColumn(const PlayArea& area, int w, int h, const glm::vec4& inset) {
    const glm::vec4 safe = SafeAreaInside(w, h, inset);
    const float left = static_cast<float>(area.x), bottom = static_cast<float>(area.y);
    const float x0 = std::max(safe.x, left), y0 = std::max(safe.y, bottom);
    const float x1 = std::min(safe.x + safe.z, left + static_cast<float>(area.width));
    const float y1 = std::min(safe.y + safe.w, bottom + static_cast<float>(area.height));
    return {x0 - left, y0 - bottom, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

}  // namespace mw
