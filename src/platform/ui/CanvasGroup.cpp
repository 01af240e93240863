/*
 * Reduces nested groups to one state from either direction: StateOf climbs from an object to the
 * top of its hierarchy, while Under folds in one group for walks going down, and the two must
 * agree.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/SceneObject.h"

#include <algorithm>

namespace mw {

CanvasGroup::State CanvasGroup::State::Under(const CanvasGroup& group) const {
    const float a = std::clamp(group.alpha, 0.0f, 1.0f);
    if (group.ignoreParentGroups) return {a, group.interactable, group.blocksRaycasts};
    return {alpha * a, interactable && group.interactable, blocksRaycasts && group.blocksRaycasts};
}

CanvasGroup::State CanvasGroup::StateOf(const SceneObject* object) {
    State s;
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        const CanvasGroup* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (!g) continue;
        s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        // Tested after folding, so this group's own values still count: 0.5 here below 0.5 above
        // gives 0.5, not 0.25.
        if (g->ignoreParentGroups) break;
    }
    return s;
}

}  // namespace mw
