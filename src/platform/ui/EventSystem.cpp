/*
 * Turns pointer input into button clicks by searching canvases from the top down and, inside the
 * first one that is hit, keeping the last matching graphic. Process handles the frame's press and
 * release and updates the pressed, held and selected state; the calls that read or change that
 * state run it first. A release queues a click only if it resolves to the button that was pressed,
 * and LateStep delivers it. The automation calls use the same Raycast, so their idea of reachable
 * matches what a real press would find.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

#include <algorithm>

namespace mw {

namespace {

// A canvas sorted on its own: a root, or a nested one that overrides its root's order.
bool SortsOnItsOwn(Canvas* c) { return c->isRootCanvas() || c->overrideSorting; }

// The button that takes a press on this object: the nearest live one at or above it.
Button* HandlerOf(SceneObject* object) {
    // Only enabled() is asked, so a disabled button is passed over for one higher up, while a
    // non-interactable one still takes the press.
    for (Transform* t = object->transform(); t; t = t->parent()) {
        Button* b = t->gameObject()->GetComponent<Button>();
        if (b && b->enabled()) return b;
    }
    return nullptr;
}

// Lists a parent before its children and siblings in order; FindButton relies on this to settle
// ties.
void CollectButtons(Transform* t, std::vector<Button*>& out) {
    SceneObject* o = t->gameObject();
    if (!o->activeInHierarchy()) return;
    if (Button* b = o->GetComponent<Button>(); b && b->enabled()) out.push_back(b);
    for (Transform* c : t->children()) CollectButtons(c, out);
}

}  // namespace

void EventSystem::CollectCanvases() {
    order_.clear();
    const CanvasSystem* system = scene_.FindSystem<CanvasSystem>();
    if (!system) return;
    const auto& all = system->canvases();
    for (size_t i = 0; i < all.size(); ++i) {
        Canvas* c = all[i];
        if (c->gameObject()->activeInHierarchy() && c->enabled() && SortsOnItsOwn(c))
            order_.push_back({c, c->renderOrder(), static_cast<int>(i)});
    }
    // Top first: the higher order, then the one drawn later (awakened later).
    std::sort(order_.begin(), order_.end(), [](const Ordered& a, const Ordered& b) {
        // std::sort is not stable, so the index has to decide between equals: orders 0, 5, 5 at
        // indices 0, 1, 2 are searched as 2, 1, 0.
        return a.order != b.order ? a.order > b.order : a.index > b.index;
    });
}

void EventSystem::Search(Transform* t, RectTransform* rt, const Rect& rect, Canvas* canvas, const Ray& ray,
                         const CanvasGroup::State& groups, const ClipWindow& window, Hit& best) {
    if (!t->gameObject()->activeInHierarchy()) return;
    CanvasGroup::State state = groups;
    ClipWindow shown = window;
    if (rt) {
        const RectTransform::Parts& parts = rt->parts();
        if (parts.group) state = state.Under(*parts.group);
        if (parts.mask) shown = shown.ClippedBy(rect);
        // Rules out this object's graphic only. The children are still searched, because a group
        // further down with ignoreParentGroups can take presses again.
        const bool skipped = !state.blocksRaycasts || (state.alpha <= 0.0f && !state.interactable);
        Graphic* graphic = parts.graphic;
        glm::vec2 local;
        // Hierarchy order is drawing order: a later hit lies on top of an earlier one.
        if (!skipped && graphic && graphic->raycastTarget && graphic->enabled() &&
            RectTransformUtility::RayToPlanePoint(t->localToWorldMatrix(), ray, local) && rect.Contains(local) &&
            (!shown.active || shown.rect.Contains(local)))
            best = {graphic, canvas, nullptr};
    } else if (const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>()) {
        // A plain object has no cached parts, but a group on it still counts for everything below.
        state = state.Under(*g);
    }
    for (Transform* child : t->children()) {
        RectTransform* childRect = child->gameObject()->GetComponent<RectTransform>();
        if (childRect && childRect->parts().canvas && childRect->parts().canvas->overrideSorting)
            continue;  // searched as a canvas of its own
        // A plain object in between gives the elements below it an empty rectangle at its origin.
        const Rect r = childRect ? childRect->RectIn(rt ? rect : Rect{}) : Rect{};
        if (childRect && shown.Excludes(child, r)) continue;  // scrolled out of its mask's sight
        Search(child, childRect, r, canvas, ray, state, shown.Into(child), best);
    }
}

EventSystem::Hit EventSystem::Raycast(glm::vec2 screen) {
    CollectCanvases();
    for (const Ordered& entry : order_) {
        Canvas* c = entry.canvas;
        RectTransform* root = c->rectTransform();
        // A question can come before the frame's layout pass, so the canvas is laid out here
        // before its rectangles are tested.
        root->LayoutChain();
        root->LayoutSubtree();
        const Ray ray = c->ScreenPointToRay(screen);
        // Groups above the canvas are gathered here; Search adds the canvas's own, which must not
        // be folded in twice.
        const Transform* above = c->transform()->parent();
        const CanvasGroup::State groups =
            above ? CanvasGroup::StateOf(above->gameObject()) : CanvasGroup::State{};
        Hit best;
        Search(c->transform(), root, root->rect(), c, ray, groups, ClipWindow{}, best);
        // The first canvas with a hit ends the search, so a graphic without a button still shields
        // the canvases beneath it.
        if (best) {
            best.button = HandlerOf(best.graphic->gameObject());
            return best;
        }
    }
    return {};
}

void EventSystem::Process() {
    // Without this guard a second call in a frame would handle the same press and release again
    // and could queue another click.
    if (processedFrame_ == scene_.time().frameCount) return;
    processedFrame_ = scene_.time().frameCount;
    const Input& in = scene_.input();
    if (in.GetMouseButtonDown(0)) {
        // A press whose release never arrived is let go first, or its button would stay marked as
        // pressed.
        if (pressedButton_) pressedButton_->pressed_ = false;
        const Hit hit = Raycast(in.mousePosition());
        pressedButton_ = hit.button;
        if (pressedButton_) pressedButton_->pressed_ = true;
        selected_ = hit.button ? hit.button->gameObject() : hit ? hit.graphic->gameObject() : nullptr;
        held_ = selected_;
    }
    // Comes after the press branch, so a tap that goes down and up within one frame passes through
    // both.
    if (in.GetMouseButtonUp(0) && pressedButton_) {
        Button* pressed = pressedButton_;
        pressedButton_ = nullptr;
        pressed->pressed_ = false;
        // The pointer may have moved since the press: sliding off the button before letting go
        // gives no click.
        if (Raycast(in.mousePosition()).button == pressed && pressed->IsLive()) pendingClick_ = pressed;
    }
    if (!in.GetMouseButtonDown(0) && !in.GetMouseButton(0)) held_ = nullptr;
}

SceneObject* EventSystem::pressedObject() {
    Process();
    return held_;
}

void EventSystem::CancelPress() {
    // This frame's release has to be handled first; otherwise a later Process call could still
    // queue the click being cancelled.
    Process();
    if (pressedButton_) pressedButton_->pressed_ = false;
    pressedButton_ = nullptr;
    // A click is only ever pending between this frame's release and its delivery after the
    // behaviours: it belongs to the press being taken over.
    pendingClick_ = nullptr;
}

SceneObject* EventSystem::currentSelectedGameObject() {
    Process();
    return selected_;
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    // Handles the frame's press before assigning, so that it cannot overwrite this choice later in
    // the frame.
    Process();
    selected_ = object;
}

// Casts afresh instead of using the press state, and counts graphics that have no button.
bool EventSystem::IsPointerOverGameObject() { return static_cast<bool>(Raycast(scene_.input().mousePosition())); }

void EventSystem::LateStep() {
    Process();
    if (Button* b = pendingClick_) {
        // Cleared before the handlers run, so the click is no longer pending during them and is
        // not delivered again.
        pendingClick_ = nullptr;
        b->Click();
    }
}

// These are plain pointers kept across frames, so each one that refers to the dying object must be
// dropped here.
void EventSystem::ObjectDestroyed(SceneObject* object) {
    if (selected_ == object) selected_ = nullptr;
    if (held_ == object) held_ = nullptr;
    if (pressedButton_ && pressedButton_->gameObject() == object) pressedButton_ = nullptr;
    if (pendingClick_ && pendingClick_->gameObject() == object) pendingClick_ = nullptr;
}

bool EventSystem::IsReachable(Button* button, glm::vec2& point) {
    RectTransform* rt = button ? button->gameObject()->GetComponent<RectTransform>() : nullptr;
    Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas) return false;
    // Filled in before the screen test, so the caller gets the point even when it lies off screen;
    // without a canvas it is left untouched.
    point = canvas->WorldToScreenPoint(rt->WorldCenter());
    const Screen& s = scene_.screen();
    if (point.x < 0 || point.y < 0 || point.x > static_cast<float>(s.width) || point.y > static_cast<float>(s.height))
        return false;
    return Raycast(point).button == button;
}

Button* EventSystem::FindButton(std::string_view name) {
    const CanvasSystem* system = scene_.FindSystem<CanvasSystem>();
    if (!system) return nullptr;
    std::vector<Button*> buttons;
    // Starts from roots only, since CollectButtons descends into nested canvases and would list
    // their buttons again.
    for (Canvas* c : system->canvases())
        if (c->isRootCanvas()) CollectButtons(c->transform(), buttons);
    Button* best = nullptr;
    int bestScore = -1;
    for (Button* b : buttons) {
        if (b->gameObject()->name() != name && !b->onClick.HasListener(std::string(name))) continue;
        glm::vec2 point;
        const bool visible = CanvasGroup::EffectiveAlpha(b->gameObject()) > 0.0f &&
                             (!b->targetGraphic || b->targetGraphic->IsVisible());
        // The weights rank the tests strictly: a visible button that fails the other two scores 4
        // and beats a hidden one that passes both with 3.
        const int score = (visible ? 4 : 0) + (IsReachable(b, point) ? 2 : 0) + (b->IsInteractable() ? 1 : 0);
        // Strictly greater, so the first of equal buttons is kept.
        if (score > bestScore) {
            best = b;
            bestScore = score;
        }
    }
    return best;
}

EventSystem::PressResult EventSystem::Press(Button* button) {
    PressResult result;
    if (!button || !button->IsLive()) return result;
    // The tap goes into the input and takes the normal press path, which is why no handler is
    // called here.
    if (IsReachable(button, result.point)) {
        scene_.input().PointerDown(result.point);
        scene_.input().PointerUp(result.point);
        result.outcome = PressOutcome::Tapped;
        return result;
    }
    // The point may still be set in this case, as IsReachable writes it before failing.
    button->Click();
    result.outcome = PressOutcome::Clicked;
    return result;
}

}  // namespace mw
