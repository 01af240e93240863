// Screen points and rectangles: where a pointer position falls in an element's own space, and
// whether it falls inside the element. The camera is the one pointer positions go through (null:
// screen pixels are world units); the shorter forms take the element's canvas's camera.
#pragma once

#include "platform/physics/Ray.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace mw {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The point in the rectangle's space (pivot at the origin) where the line through the screen
    // point meets the rectangle's plane; false when the line runs along the plane or the element is
    // flattened to nothing (scaled to 0).
    static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, glm::vec2 screen, const Camera* camera,
                                                   glm::vec2& local);
    static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, glm::vec2 screen, glm::vec2& local);

    static bool RectangleContainsScreenPoint(RectTransform* rect, glm::vec2 screen, const Camera* camera);
    static bool RectangleContainsScreenPoint(RectTransform* rect, glm::vec2 screen);

    static glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world);
    static Ray ScreenPointToRay(const Camera* camera, glm::vec2 screen);

    // The same for a line already made. The elements are laid out first.
    static bool RayToLocalPointInRectangle(RectTransform* rect, const Ray& ray, glm::vec2& local);
    // The plain geometry, for a caller that has laid out the whole tree once: the point in the
    // x-y plane of `localToWorld` where the line meets it.
    static bool RayToPlanePoint(const glm::mat4& localToWorld, const Ray& ray, glm::vec2& local);
};

}  // namespace mw
