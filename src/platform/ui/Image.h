// A picture of the user interface: a sprite by resource name (the renderer loads it), tinted by its
// colour, drawn whole, nine-sliced, or filled part way for bars and radial timers.
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

#include <glm/vec2.hpp>

#include <string>

namespace mw {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values, by method.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    // A resource name such as "UI/ButtonUndo"; empty draws a plain rectangle in the colour.
    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    // 0 shows nothing of a filled image, 1 all of it; values outside are taken as the nearest end.
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    // Fit the sprite inside the rectangle without stretching it.
    bool preserveAspect = false;

    // Whether a point of the image, in 0..1 over its rectangle ((0, 0) lower left), is shown by
    // the fill; every point is shown unless the image is filled.
    bool FillShows(glm::vec2 uv) const;
    // The part of `rect` the sprite covers: the whole rectangle, or with preserveAspect the largest
    // one of the sprite's shape inside it, its spare room shared out as the pivot says (0 all on the
    // far side, 0.5 even, 1 all on the near side).
    Rect DrawRect(const Rect& rect, glm::vec2 pivot, glm::vec2 spriteSize) const;
};

}  // namespace mw
