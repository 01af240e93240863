#include "platform/ui/ScrollView.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace mw {

namespace {

// How far content dragged `over` units past an end moves: less and less, never a whole viewport.
float Rubber(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target`, reaching it in about `smoothTime` seconds.
float SpringTowards(float current, float target, float& velocity, float smoothTime, float dt) {
    const float omega = 2.0f / std::max(smoothTime, 1e-4f);
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0) == (out > target)) {  // overshot: land on it
        out = target;
        velocity = 0;
    }
    return out;
}

// Below this speed (canvas units per second) coasting stops; within this distance of an end the
// spring lands on it.
constexpr float kStopSpeed = 1.0f;
constexpr float kLandDistance = 0.1f;

}  // namespace

RectTransform* ScrollView::viewport() const { return gameObject()->GetComponent<RectTransform>(); }

glm::vec2 ScrollView::offset() const {
    const RectTransform* view = viewport();
    if (!content || !view) return {0, 0};
    const Rect v = view->rect(), c = content->rect();
    // The Transform, not the anchored position: it already holds a move made this frame.
    const glm::vec2 at(content->transform()->localPosition());
    return {v.x - (at.x + c.x), (at.y + c.y + c.height) - (v.y + v.height)};
}

glm::vec2 ScrollView::maxOffset() const {
    const RectTransform* view = viewport();
    if (!content || !view) return {0, 0};
    return glm::max(content->rect().size() - view->rect().size(), glm::vec2(0.0f));
}

void ScrollView::MoveTo(glm::vec2 to) {
    const glm::vec2 d = to - offset();
    if (d == glm::vec2(0.0f)) return;
    // Moving the Transform lets the frame's layout pass place the content, skipping what is out of
    // sight; setting the anchored position would lay out the whole list at once.
    Transform* t = content->transform();
    t->SetLocalPosition(t->localPosition() + glm::vec3(-d.x, d.y, 0.0f));
}

void ScrollView::SetOffset(glm::vec2 to) {
    if (!content) return;
    StopMovement();
    MoveTo(glm::clamp(to, glm::vec2(0.0f), maxOffset()));
}

glm::vec2 ScrollView::normalizedPosition() const {
    const glm::vec2 o = offset(), m = maxOffset();
    return {m.x > 0 ? o.x / m.x : 0.0f, m.y > 0 ? o.y / m.y : 0.0f};
}

void ScrollView::SetNormalizedPosition(glm::vec2 position) { SetOffset(position * maxOffset()); }

void ScrollView::StopMovement() {
    velocity_ = {0, 0};
    moving_ = false;
}

bool ScrollView::PointerLocal(glm::vec2& local) const {
    return RectTransformUtility::ScreenPointToLocalPointInRectangle(viewport(), input().mousePosition(), local);
}

bool ScrollView::TakesPress() {
    EventSystem* events = scene().FindSystem<EventSystem>();
    SceneObject* target = events ? events->pressedObject() : nullptr;
    // Ours when the nearest scroll view at or above what was pressed is this one.
    for (Transform* t = target ? target->transform() : nullptr; t; t = t->parent())
        if (ScrollView* s = t->gameObject()->GetComponent<ScrollView>(); s && s->enabled()) return s == this;
    return false;
}

bool ScrollView::UnderPointer() {
    EventSystem& events = scene().System<EventSystem>();
    const EventSystem::Hit hit = events.Raycast(input().mousePosition());
    for (Transform* t = hit ? hit.graphic->transform() : nullptr; t; t = t->parent())
        if (ScrollView* s = t->gameObject()->GetComponent<ScrollView>(); s && s->enabled()) return s == this;
    return false;
}

void ScrollView::Wheel(glm::vec2 notches) {
    StopMovement();
    const glm::vec2 end = maxOffset();
    glm::vec2 to = offset() + glm::vec2(notches.x, -notches.y) * wheelStep;
    to = glm::clamp(to, glm::vec2(0.0f), end);
    if (!horizontal) to.x = offset().x;
    if (!vertical) to.y = offset().y;
    MoveTo(to);
}

void ScrollView::Update() {
    if (!content) return;
    const Input& in = input();
    const float dt = time().unscaledDeltaTime;
    if (const glm::vec2 wheel = in.mouseScrollDelta(); !held_ && (wheel.x != 0 || wheel.y != 0) && UnderPointer()) Wheel(wheel);
    if (in.GetMouseButtonDown(0) && TakesPress() && PointerLocal(pressPoint_)) {
        held_ = true;
        offsetAtPress_ = offset();
        // A press on a moving list catches it: that is a drag, never a click.
        dragging_ = pressBecameDrag_ = moving_;
        if (moving_) scene().System<EventSystem>().CancelPress();
        StopMovement();
    }
    if (held_) {
        if (in.GetMouseButton(0)) {
            Drag(dt);
            return;
        }
        held_ = false;
        moving_ = dragging_;
        dragging_ = false;
    }
    if (moving_) Coast(dt);
}

void ScrollView::Drag(float dt) {
    glm::vec2 local;
    if (!PointerLocal(local)) return;
    const glm::vec2 axes(horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f);
    const glm::vec2 moved = (local - pressPoint_) * axes;
    if (!dragging_) {
        if (glm::length(moved) < dragThreshold) return;
        dragging_ = pressBecameDrag_ = true;
        scene().System<EventSystem>().CancelPress();
        pressPoint_ = local;  // the list starts moving from here, without a jump
        return;
    }
    const glm::vec2 view = viewport()->rect().size(), end = maxOffset();
    glm::vec2 to = offsetAtPress_ + glm::vec2(-moved.x, moved.y);
    for (int i = 0; i < 2; ++i) {
        if (axes[i] == 0) continue;
        if (to[i] < 0) to[i] = Rubber(to[i], view[i]);
        else if (to[i] > end[i]) to[i] = end[i] + Rubber(to[i] - end[i], view[i]);
    }
    const glm::vec2 from = offset();
    MoveTo(to);
    if (dt > 0) velocity_ = glm::mix(velocity_, (to - from) / dt, std::min(dt * 10.0f, 1.0f)) * axes;
}

void ScrollView::Coast(float dt) {
    if (dt <= 0) return;
    glm::vec2 at = offset();
    const glm::vec2 end = maxOffset();
    bool still = true;
    for (int i = 0; i < 2; ++i) {
        if (!(i == 0 ? horizontal : vertical)) {
            velocity_[i] = 0;
            continue;
        }
        const float target = std::clamp(at[i], 0.0f, end[i]);
        if (at[i] != target) {
            at[i] = SpringTowards(at[i], target, velocity_[i], elasticity, dt);
            if (std::abs(at[i] - target) < kLandDistance) {
                at[i] = target;
                velocity_[i] = 0;
            }
        } else {
            velocity_[i] *= std::pow(decelerationRate, dt);
            if (std::abs(velocity_[i]) < kStopSpeed) velocity_[i] = 0;
            at[i] += velocity_[i] * dt;
        }
        if (velocity_[i] != 0 || at[i] < 0 || at[i] > end[i]) still = false;
    }
    MoveTo(at);
    moving_ = !still;
}

void ScrollView::OnDisable() {
    // Switched off mid-motion: it comes back at rest, within its ends.
    if (held_ || moving_) {
        held_ = dragging_ = false;
        SetOffset(offset());
    }
}

}  // namespace mw
