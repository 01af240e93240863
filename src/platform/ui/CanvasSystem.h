// The scene's list of canvases, in the order they were awakened, and the per-frame layout pass that
// keeps every element's Transform where its rectangle says (after the tweens, so that a moved
// element keeps its new place).
#pragma once

#include "platform/core/Scene.h"

#include <vector>

namespace mw {

class Canvas;

class CanvasSystem : public SceneSystem {
public:
    explicit CanvasSystem(Scene& scene) : scene_(scene) {}

    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // Lays out every active root canvas.
    void LayoutAll();
    void LateStep() override { LayoutAll(); }

    Scene& scene() const { return scene_; }

private:
    Scene& scene_;
    std::vector<Canvas*> canvases_;
};

}  // namespace mw
