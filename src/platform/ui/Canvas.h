// The root of a user-interface tree. In screen-space-camera mode the canvas is a plane
// `planeDistance` in front of its camera, exactly covering the camera's view, so that every element
// has a world position; without a camera (or in overlay mode) world units are screen pixels. One
// canvas unit is scaleFactor pixels, the factor coming from a CanvasScaler on the same object.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/physics/Ray.h"
#include "platform/ui/Rect.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace mw {

class Camera;
class RectTransform;

class Canvas : public Behaviour {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    Camera* worldCamera = nullptr;
    float planeDistance = 100.0f;
    // Higher orders are drawn later and take pointer presses first.
    int sortingOrder = 0;
    // A nested canvas sorts by its own order instead of its root's.
    bool overrideSorting = false;

    void Awake() override;
    void OnDestroy() override;

    // No canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The order this canvas is sorted by: its own when root or overriding, else its parent canvas's.
    int renderOrder();

    float scaleFactor() const;
    // Canvas units: the screen divided by the scale factor.
    glm::vec2 size() const;
    // The screen pixels the canvas covers (all of the screen).
    Rect pixelRect() const;
    // Its rectangle transform, added on first use.
    RectTransform* rectTransform();

    // The camera that pointer positions go through; null when screen pixels are world units.
    Camera* eventCamera() const;
    // The line through a screen point into the canvas, in world space.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    glm::vec2 WorldToScreenPoint(const glm::vec3& world) const;

    // Puts a root canvas's Transform in front of its camera (or over the screen) at the right scale.
    void PlaceRoot();
};

}  // namespace mw
