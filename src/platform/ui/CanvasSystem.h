// The scene's list of canvases, in the order they were awakened; the per-frame layout pass that
// keeps every element's Transform where its rectangle says (after the tweens, so that a moved
// element keeps its new place); and the list of what the user-interface pass draws.
#pragma once

#include "platform/core/Scene.h"
#include "platform/ui/CanvasGroup.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <vector>

namespace mw {

class Canvas;
class Graphic;
class RectTransform;
class Transform;
struct ClipWindow;
struct Rect;

// One graphic as the renderer draws it.
struct UIDrawItem {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    // The graphic's colour alpha times every canvas group above it.
    float alpha = 1.0f;
    // Multiplied into the colour: a button's state tint on its target graphic, else white.
    glm::vec4 tint{1.0f, 1.0f, 1.0f, 1.0f};
    // World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> corners{};
};

class CanvasSystem : public SceneSystem {
public:
    explicit CanvasSystem(Scene& scene) : scene_(scene) {}

    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // Lays out every active root canvas.
    void LayoutAll();
    void LateStep() override { LayoutAll(); }

    // Every graphic that shows, in drawing order: canvases by rising order (the one made first
    // first among equals), within a canvas in hierarchy order. Fully faded, switched-off and
    // inactive graphics are left out, and so are elements wholly outside a mask's rectangle. `out` is cleared first; keeping it between frames keeps
    // the pass free of allocations.
    void CollectDrawList(std::vector<UIDrawItem>& out);

    Scene& scene() const { return scene_; }

private:
    void Collect(Transform* t, RectTransform* rt, const Rect& rect, Canvas* canvas, CanvasGroup::State groups,
                 const ClipWindow& window, std::vector<UIDrawItem>& out);

    Scene& scene_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> drawOrder_;
};

}  // namespace mw
