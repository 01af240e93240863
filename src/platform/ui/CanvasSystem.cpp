/*
 * Keeps the canvases laid out and flattens them into a draw list. CollectDrawList picks the
 * canvases that sort on their own, orders them, and has Collect walk each tree with the group
 * state and clip window gathered so far. Both are handed down by value or as new objects, so one
 * branch cannot affect its siblings.
 */
#include "platform/ui/CanvasSystem.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace mw {

void CanvasSystem::Add(Canvas* canvas) {
    // A canvas listed twice would be laid out and drawn twice.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void CanvasSystem::Remove(Canvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

void CanvasSystem::LayoutAll() {
    for (Canvas* c : canvases_)
        if (c->gameObject()->activeInHierarchy() && c->isRootCanvas()) c->rectTransform()->LayoutSubtree();
}

void CanvasSystem::CollectDrawList(std::vector<UIDrawItem>& out) {
    out.clear();
    drawOrder_.clear();
    for (Canvas* c : canvases_)
        if (c->gameObject()->activeInHierarchy() && c->enabled() && (c->isRootCanvas() || c->overrideSorting))
            drawOrder_.push_back(c);
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer. There are few canvases.
    for (size_t i = 1; i < drawOrder_.size(); ++i) {
        Canvas* c = drawOrder_[i];
        const int order = c->renderOrder();
        size_t j = i;
        // Strictly greater, so equal orders never pass each other: orders 2, 0, 2 become 0 and
        // then both 2s in their awakened order.
        for (; j > 0 && drawOrder_[j - 1]->renderOrder() > order; --j) drawOrder_[j] = drawOrder_[j - 1];
        drawOrder_[j] = c;
    }
    for (Canvas* c : drawOrder_) {
        RectTransform* root = c->rectTransform();
        // World corners are read from the Transforms, so layout has to run before Collect.
        root->LayoutChain();
        root->LayoutSubtree();
        // Starts at the parent because Collect folds in the canvas's own group; starting at the
        // canvas would count an alpha of 0.5 twice, giving 0.25.
        const Transform* above = c->transform()->parent();
        const CanvasGroup::State groups = above ? CanvasGroup::StateOf(above->gameObject()) : CanvasGroup::State{};
        Collect(c->transform(), root, root->rect(), c, groups, ClipWindow{}, out);
    }
}

void CanvasSystem::Collect(Transform* t, RectTransform* rt, const Rect& rect, Canvas* canvas,
                           CanvasGroup::State groups, const ClipWindow& window, std::vector<UIDrawItem>& out) {
    if (!t->gameObject()->activeInHierarchy()) return;
    const CanvasGroup* group = rt ? rt->parts().group : t->gameObject()->GetComponent<CanvasGroup>();
    if (group) groups = groups.Under(*group);
    const float alpha = groups.alpha;
    // Meant for the children: a mask does not clip the graphic on its own object.
    const ClipWindow shown = rt && rt->parts().mask ? window.ClippedBy(rect) : window;
    if (rt) {
        const RectTransform::Parts& parts = rt->parts();
        Graphic* g = parts.graphic;
        // Only this graphic is dropped. Its colour alpha does not pass to its children, so they
        // are still walked.
        if (g && g->enabled() && alpha * g->color.a > 0.0f) {
            UIDrawItem item;
            item.graphic = g;
            item.canvas = canvas;
            item.alpha = alpha * g->color.a;
            if (parts.button && parts.button->targetGraphic == g) item.tint = parts.button->TintUnder(groups.interactable);
            const glm::vec3 local[4] = {{rect.x, rect.y, 0.0f}, {rect.x, rect.y + rect.height, 0.0f},
                                        {rect.x + rect.width, rect.y + rect.height, 0.0f},
                                        {rect.x + rect.width, rect.y, 0.0f}};
            for (int i = 0; i < 4; ++i) item.corners[static_cast<size_t>(i)] = t->TransformPoint(local[i]);
            out.push_back(item);
        }
    }
    for (Transform* child : t->children()) {
        RectTransform* childRect = child->gameObject()->GetComponent<RectTransform>();
        // An overriding canvas has its own place in drawOrder_; descending into it here would list
        // its graphics twice.
        if (childRect && childRect->parts().canvas && childRect->parts().canvas->overrideSorting) continue;
        const Rect r = childRect ? childRect->RectIn(rt ? rect : Rect{}) : Rect{};
        // An excluded child takes its subtree with it, including descendants whose rectangles
        // reach back into the mask.
        if (childRect && shown.Excludes(child, r)) continue;
        Collect(child, childRect, r, canvas, groups, shown.Into(child), out);
    }
}

}  // namespace mw
