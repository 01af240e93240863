// An element that clips what lies below it to its own rectangle: drawn (the renderer scissors it),
// pressed and laid out. An element wholly outside the visible part is skipped together with
// everything below it, so a long list costs only what shows of it. A scroll view's viewport has one.
//
// The visible part is carried down the hierarchy as a ClipWindow in each element's own space. It
// follows plain moves only: below an element that is turned or scaled against its parent the
// window is dropped (nothing is skipped; the renderer's scissor still clips what is drawn).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Rect.h"

namespace mw {

class Transform;

class RectMask : public Component {};

struct ClipWindow {
    bool active = false;
    Rect rect;  // in the current element's own space (pivot at the origin)

    // The window after an element with this rectangle clips it (a mask's element).
    ClipWindow ClippedBy(const Rect& mine) const;
    // Whether an element with `childRect` in its own space, placed as `child` is, lies wholly
    // outside the window (in its parent's space); never when the window is off.
    bool Excludes(const Transform* child, const Rect& childRect) const;
    // The window in the child's own space.
    ClipWindow Into(const Transform* child) const;
};

}  // namespace mw
