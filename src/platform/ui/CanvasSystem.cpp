#include "platform/ui/CanvasSystem.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace mw {

void CanvasSystem::Add(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void CanvasSystem::Remove(Canvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
}

void CanvasSystem::LayoutAll() {
    for (Canvas* c : canvases_)
        if (c->gameObject()->activeInHierarchy() && c->isRootCanvas()) c->rectTransform()->LayoutSubtree();
}

}  // namespace mw
