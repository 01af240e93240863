/*
 * Answers are worked out on each call, so changes to groups or parents show at once. IsVisible
 * tests the cheap switches first and climbs the hierarchy for alpha only when they pass.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace mw {

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->canvas() : nullptr;
}

float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::EffectiveAlpha(gameObject()); }

bool Graphic::IsVisible() const {
    return enabled() && gameObject()->activeInHierarchy() && EffectiveAlpha() > 0.0f;
}

}  // namespace mw
