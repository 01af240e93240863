/*
 * Turns anchors, pivot, size and anchored position into a rectangle, and writes the pivot's place
 * into the Transform. Rectangles are worked out on demand, going up the parents to a root canvas
 * or a break in the chain, whereas positions are stored, so a world pose is current only after a
 * layout. Setters take in an outside move, change their fields, then lay out the element and what
 * lies below it. Place remembers the position, reference and parent it used, and later reads
 * compare the Transform with these to tell an outside move from its own.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"

namespace mw {

namespace {

// The root canvas on this element's object, if the object is one.
Canvas* RootCanvasOn(const RectTransform* rt) {
    Canvas* c = rt->parts().canvas;
    return c && c->isRootCanvas() ? c : nullptr;
}

}  // namespace

const RectTransform::Parts& RectTransform::parts() const {
    const auto& components = gameObject()->components();
    // Only the count is compared, so swapping one component for another would leave stale pointers
    // here. An object with no components matches the initial 0 and gets the empty Parts.
    if (components.size() == partsSeen_) return parts_;
    partsSeen_ = components.size();
    parts_ = {};
    for (const auto& c : components) {
        Component* raw = c.get();
        if (!parts_.graphic) parts_.graphic = dynamic_cast<Graphic*>(raw);
        if (!parts_.group) parts_.group = dynamic_cast<CanvasGroup*>(raw);
        if (!parts_.canvas) parts_.canvas = dynamic_cast<Canvas*>(raw);
        if (!parts_.button) parts_.button = dynamic_cast<Button*>(raw);
        if (!parts_.mask) parts_.mask = dynamic_cast<RectMask*>(raw);
    }
    return parts_;
}

RectTransform* RectTransform::parentRect() const {
    const Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) return c;
    return nullptr;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* p = parentRect();
    // With no rectangle directly above, the parent counts as an empty one at the origin: anchors
    // then add nothing and the size is sizeDelta_ alone.
    return p ? p->rect() : Rect{};
}

// The size is the span between the anchors plus sizeDelta_. In a parent 200 wide, anchors 0 and 1
// with a sizeDelta_ of -20 give 180; a pivot of 0.5 then puts the left edge at -90.
Rect RectTransform::RectIn(const Rect& parent) const {
    const glm::vec2 lo = parent.min() + anchorMin_ * parent.size();
    const glm::vec2 hi = parent.min() + anchorMax_ * parent.size();
    const glm::vec2 size = hi - lo + sizeDelta_;
    const glm::vec2 origin = -pivot_ * size;
    return {origin.x, origin.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
    const glm::vec2 lo = parent.min() + anchorMin_ * parent.size();
    const glm::vec2 hi = parent.min() + anchorMax_ * parent.size();
    // The pivot picks the point between the two anchors; when they coincide, it has no effect.
    return lo + (hi - lo) * pivot_;
}

Rect RectTransform::rect() const {
    if (const Canvas* c = RootCanvasOn(this)) {
        const glm::vec2 size = c->size();
        return {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    }
    return RectIn(ParentRect());
}

// Works out the offset without storing it. If the last layout wrote 60 from a reference of 50 and
// a tween has since moved the Transform to 75, the result is 25. Before the first layout there is
// nothing to compare with, so the stored value stands.
glm::vec2 RectTransform::CurrentAnchoredPosition(const Rect& parent) const {
    if (!placed_) return anchoredPosition_;
    const Transform* t = transform();
    const glm::vec2 now(t->localPosition());
    if (now == writtenPosition_) return anchoredPosition_;
    // Moved from outside. Under a new parent the world pose was kept, so measure from the new
    // anchor; otherwise from the anchor the last layout used.
    if (t->parent() != writtenParent_) return now - AnchorReference(parent);
    return now - writtenReference_;
}

glm::vec2 RectTransform::sizeDelta() const {
    if (const Canvas* c = RootCanvasOn(this)) return c->size();
    return sizeDelta_;
}

glm::vec2 RectTransform::anchoredPosition() const { return CurrentAnchoredPosition(ParentRect()); }

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

void RectTransform::Place(const Rect& parent) {
    // Must run before the written fields are replaced below, since it measures an outside move
    // from the old reference. If the parent was merely resized, the offset is kept and the element
    // follows its new reference.
    anchoredPosition_ = CurrentAnchoredPosition(parent);
    const glm::vec2 reference = AnchorReference(parent);
    Transform* t = transform();
    const glm::vec3 local = t->localPosition();
    // Depth is not part of the layout, so z is carried over as it is.
    const glm::vec3 want(reference + anchoredPosition_, local.z);
    if (want != local) t->SetLocalPosition(want);
    placed_ = true;
    writtenPosition_ = glm::vec2(want);
    writtenReference_ = reference;
    writtenParent_ = t->parent();
}

void RectTransform::PlaceChildren(const Transform* t, const Rect& mine, const ClipWindow& window) {
    for (Transform* child : t->children()) {
        // A switched-off branch (a hidden popup) is neither drawn nor hit; it is placed again by
        // the first layout pass after it is switched on, before it is drawn.
        if (!child->gameObject()->activeSelf()) continue;
        if (RectTransform* rt = child->gameObject()->GetComponent<RectTransform>()) {
            // Comes before the window test because Excludes and Into read the local position that
            // this writes.
            rt->Place(mine);
            const Rect childRect = rt->RectIn(mine);
            // Out of a mask's sight: laid out again once it scrolls into view, before it is drawn.
            if (window.Excludes(child, childRect)) continue;
            ClipWindow inner = window.Into(child);
            if (rt->parts().mask) inner = inner.ClippedBy(childRect);
            rt->PlaceChildren(child, childRect, inner);
        } else {
            PlaceChildren(child, Rect{}, window.Into(child));
        }
    }
}

// Leaves the Transforms above untouched, and starts with no window from masks above: only a mask
// on this element or below it causes skipping.
void RectTransform::LayoutSubtree() {
    if (Canvas* c = RootCanvasOn(this)) {
        c->PlaceRoot();
        PlaceChildren(transform(), rect(), ClipWindow{});
        return;
    }
    const Rect parent = ParentRect();
    Place(parent);
    const Rect mine = RectIn(parent);
    PlaceChildren(transform(), mine, parts().mask ? ClipWindow{}.ClippedBy(mine) : ClipWindow{});
}

// Places just the ancestors and this element, top first; siblings and children keep the positions
// they had.
void RectTransform::LayoutChain() {
    // The nearest rectangle above, through plain objects, is laid out first.
    for (const Transform* t = transform()->parent(); t; t = t->parent()) {
        if (RectTransform* above = t->gameObject()->GetComponent<RectTransform>()) {
            above->LayoutChain();
            break;
        }
    }
    if (Canvas* c = RootCanvasOn(this)) {
        c->PlaceRoot();
        return;
    }
    Place(ParentRect());
}

void RectTransform::Relayout() { LayoutSubtree(); }

// Setters call this before changing a field, because after a change of parent the offset is
// measured with the anchors and pivot still in force.
void RectTransform::Adopt() {
    // Takes in an outside move now and marks the Transform as ours, so that a value set next is not
    // mistaken for another outside move.
    anchoredPosition_ = anchoredPosition();
    if (!placed_) return;
    writtenPosition_ = glm::vec2(transform()->localPosition());
    writtenParent_ = transform()->parent();
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    Adopt();
    anchorMin_ = v;
    Relayout();
}

void RectTransform::SetAnchorMax(glm::vec2 v) {
    Adopt();
    anchorMax_ = v;
    Relayout();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    Adopt();
    anchorMin_ = min;
    anchorMax_ = max;
    Relayout();
}

void RectTransform::SetPivot(glm::vec2 v) {
    Adopt();
    pivot_ = v;
    Relayout();
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
    Adopt();
    sizeDelta_ = v;
    Relayout();
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    Adopt();
    anchoredPosition_ = v;
    Relayout();
}

// Moves the lower-left corner and keeps the upper-right one. With size 100, pivot 0.5 and position
// 0, the offsets are -50 and 50; setting the lower one to -30 shifts by 20, so the size becomes 80
// and the position 10, and the upper offset is still 10 + 40 = 50.
void RectTransform::SetOffsetMin(glm::vec2 v) {
    Adopt();
    const glm::vec2 ap = anchoredPosition_;
    const glm::vec2 shift = v - (ap - sizeDelta_ * pivot_);
    sizeDelta_ -= shift;
    anchoredPosition_ = ap + shift * (glm::vec2(1.0f) - pivot_);
    Relayout();
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    Adopt();
    const glm::vec2 ap = anchoredPosition_;
    const glm::vec2 shift = v - (ap + sizeDelta_ * (glm::vec2(1.0f) - pivot_));
    sizeDelta_ += shift;
    // The pivot's share of the growth keeps the lower-left corner still: growing by 20 with pivot
    // 0.5 moves the position by 10.
    anchoredPosition_ = ap + shift * pivot_;
    Relayout();
}

void RectTransform::Stretch() {
    Adopt();
    anchorMin_ = {0.0f, 0.0f};
    anchorMax_ = {1.0f, 1.0f};
    sizeDelta_ = {0.0f, 0.0f};
    anchoredPosition_ = {0.0f, 0.0f};
    Relayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Adopt();
    const int i = static_cast<int>(axis);
    // Subtracts what the anchors already span: in a parent 400 long, anchors 0.25 and 0.75 span
    // 200, so a wanted size of 150 needs a sizeDelta_ of -50.
    const float spanned = ParentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
    sizeDelta_[i] = size - spanned;
    Relayout();
}

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {glm::vec3(r.x, r.y, 0.0f), glm::vec3(r.x, r.y + r.height, 0.0f),
            glm::vec3(r.x + r.width, r.y + r.height, 0.0f), glm::vec3(r.x + r.width, r.y, 0.0f)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() {
    // The corners themselves need no layout, but TransformPoint reads the positions of this
    // element and its ancestors, which may be out of date.
    LayoutChain();
    std::array<glm::vec3, 4> corners = GetLocalCorners();
    for (glm::vec3& c : corners) c = transform()->TransformPoint(c);
    return corners;
}

glm::vec3 RectTransform::WorldCenter() {
    LayoutChain();
    return transform()->TransformPoint(glm::vec3(rect().center(), 0.0f));
}

}  // namespace mw
