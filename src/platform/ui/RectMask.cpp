/*
 * Rectangle arithmetic that carries a mask's visible part down the hierarchy: the window is
 * intersected with a mask's rectangle, tested against a child's rectangle in the parent's space,
 * then shifted into the child's space.
 */
#include "platform/ui/RectMask.h"

#include "platform/core/Transform.h"

#include <algorithm>

namespace mw {

namespace {

// Moved only: neither turned nor scaled against its parent.
bool PlainMove(const Transform* t) {
    return t->localRotation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && t->localScale() == glm::vec3(1.0f);
}

}  // namespace

ClipWindow ClipWindow::ClippedBy(const Rect& mine) const {
    if (!active) return {true, mine};
    const glm::vec2 lo = glm::max(rect.min(), mine.min());
    // Raising the upper corner to at least the lower one keeps rectangles that don't meet from
    // giving a negative size: spans 0..10 and 20..30 give lo 20, hi 20, width 0.
    const glm::vec2 hi = glm::max(lo, glm::min(rect.max(), mine.max()));
    return {true, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}};
}

bool ClipWindow::Excludes(const Transform* child, const Rect& childRect) const {
    if (!active || !PlainMove(child)) return false;
    const glm::vec2 at(child->localPosition());
    const glm::vec2 lo = childRect.min() + at, hi = childRect.max() + at;
    // Touching an edge shows nothing of it.
    return hi.x <= rect.x || lo.x >= rect.x + rect.width || hi.y <= rect.y || lo.y >= rect.y + rect.height;
}

ClipWindow ClipWindow::Into(const Transform* child) const {
    if (!active || !PlainMove(child)) return {};
    const glm::vec2 at(child->localPosition());
    return {true, {rect.x - at.x, rect.y - at.y, rect.width, rect.height}};
}

}  // namespace mw
