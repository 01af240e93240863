// The screen the game is drawn on: its size in pixels and the part of it that is safe to use.
#pragma once

#include <glm/vec4.hpp>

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

}  // namespace mw
