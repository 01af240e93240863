// The rectangle of a user-interface element, beside its object's Transform: anchors in the parent's
// rectangle, a pivot, a size and a position, in canvas units. It places the Transform (the pivot's
// local position in the parent's space), so every element has a world position that the rest of the
// game can read, and it follows when the Transform is moved from outside (a move tween).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Rect.h"

#include <array>
#include <cstddef>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace mw {

class Button;
class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;
struct ClipWindow;

class RectTransform : public Component {
public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    // On a root canvas: the canvas's size, which the canvas drives.
    glm::vec2 sizeDelta() const;
    // The pivot's offset from the anchor reference point. Reads a move made on the Transform.
    glm::vec2 anchoredPosition() const;
    // Lower-left corner from the lower-left anchor, and upper-right corner from the upper-right one.
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;

    // Each setter lays out this element and everything below it at once.
    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Anchors at the parent's corners and no offsets: the element fills its parent.
    void Stretch();
    enum class Axis { Horizontal = 0, Vertical = 1 };
    // Makes the rectangle `size` long along the axis, whatever its anchors span there.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // In this element's own space: the pivot is the origin.
    Rect rect() const;
    // Corners in world space, in the order bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners();
    std::array<glm::vec3, 4> GetLocalCorners() const;
    // The world point of the rectangle's centre (not of the pivot).
    glm::vec3 WorldCenter();

    // The nearest rectangle transform above (null at a root); a plain object in between breaks the
    // chain, and elements below it are laid out in an empty rectangle at its origin.
    RectTransform* parentRect() const;
    // The canvas this element belongs to: the first one at or above it.
    Canvas* canvas() const;

    // The other user-interface components on this object, looked up once: components are only
    // ever added, so the lookup is repeated only when the object has gained one.
    struct Parts {
        Graphic* graphic = nullptr;
        CanvasGroup* group = nullptr;
        Canvas* canvas = nullptr;
        Button* button = nullptr;
        RectMask* mask = nullptr;
    };
    const Parts& parts() const;
    // The rectangle this element gets inside a parent rectangle (its own space, pivot at origin).
    Rect RectIn(const Rect& parent) const;

    // Lays out this element and all below it (the canvas's per-frame pass uses this).
    void LayoutSubtree();
    // Lays out the chain from the root down to this element, so that its world pose is current.
    void LayoutChain();

private:
    glm::vec2 AnchorReference(const Rect& parent) const;
    Rect ParentRect() const;
    // Adopts a move made on the Transform since the last layout, then writes the Transform.
    void Place(const Rect& parent);
    // `window` is what shows of `t`'s rectangle below a mask, in t's space: children wholly outside
    // it are placed but what lies below them is not.
    void PlaceChildren(const Transform* t, const Rect& mine, const ClipWindow& window);
    void Relayout();
    void Adopt();
    glm::vec2 CurrentAnchoredPosition(const Rect& parent) const;

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    glm::vec2 anchoredPosition_{0.0f, 0.0f};

    mutable Parts parts_;
    mutable size_t partsSeen_ = 0;

    // What the last layout wrote, to tell a move from outside.
    bool placed_ = false;
    glm::vec2 writtenPosition_{0.0f};
    glm::vec2 writtenReference_{0.0f};
    const Transform* writtenParent_ = nullptr;
};

}  // namespace mw
