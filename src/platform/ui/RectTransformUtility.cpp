/*
 * Finds where a screen point falls on an element: it makes a ray from the point, lays out the
 * element and its ancestors, and meets the ray with the plane of the element's world matrix. The
 * result is in the element's own units, so it can be compared with rect() directly.
 */
#include "platform/ui/RectTransformUtility.h"

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace mw {

namespace {

const Camera* CameraOf(const RectTransform* rect) {
    const Canvas* c = rect->canvas();
    return c ? c->eventCamera() : nullptr;
}

}  // namespace

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, glm::vec2 screen) {
    if (camera) return camera->ScreenPointToRay(screen);
    return Ray(glm::vec3(screen, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
}

glm::vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const glm::vec3& world) {
    if (camera) return glm::vec2(camera->WorldToScreenPoint(world));
    return glm::vec2(world);
}

bool RectTransformUtility::RayToLocalPointInRectangle(RectTransform* rect, const Ray& ray, glm::vec2& local) {
    rect->LayoutChain();
    return RayToPlanePoint(rect->transform()->localToWorldMatrix(), ray, local);
}

bool RectTransformUtility::RayToPlanePoint(const glm::mat4& m, const Ray& ray, glm::vec2& local) {
    const glm::vec3 origin(m[3]);
    const glm::vec3 x(m[0]);
    const glm::vec3 y(m[1]);
    const float xx = glm::dot(x, x);
    const float yy = glm::dot(y, y);
    const float xy = glm::dot(x, y);
    // The plane's axes, scale included: a zero or collapsed axis leaves no plane to hit.
    const float det = xx * yy - xy * xy;
    // The limit is relative to the axes' lengths, so a small but well-formed element still passes
    // while nearly parallel axes fail. Written as a negated test, it turns away NaN lengths too.
    if (!(xx > 0.0f && yy > 0.0f) || det <= 1e-10f * xx * yy) return false;
    const glm::vec3 normal = glm::cross(x, y);
    const float along = glm::dot(ray.direction, normal);
    if (std::abs(along) <= 1e-6f * glm::length(normal)) return false;
    // No check on the sign of t: the whole line counts, so a plane behind the ray's start is met
    // as well.
    const float t = glm::dot(origin - ray.origin, normal) / along;
    const glm::vec3 d = ray.origin + ray.direction * t - origin;
    const float dx = glm::dot(d, x);
    const float dy = glm::dot(d, y);
    // Solves d = local.x * x + local.y * y, which holds for skewed axes too. With x scaled to 2, y
    // to 1 and d = (6, 3), dx is 12, dy is 3 and det is 4, giving (3, 3).
    local = {(dx * yy - dy * xy) / det, (dy * xx - dx * xy) / det};
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, glm::vec2 screen,
                                                              const Camera* camera, glm::vec2& local) {
    return RayToLocalPointInRectangle(rect, ScreenPointToRay(camera, screen), local);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, glm::vec2 screen,
                                                              glm::vec2& local) {
    return ScreenPointToLocalPointInRectangle(rect, screen, CameraOf(rect), local);
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, glm::vec2 screen,
                                                        const Camera* camera) {
    glm::vec2 local;
    // The order matters: local has a value to test only once the first call has succeeded.
    return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect->rect().Contains(local);
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, glm::vec2 screen) {
    return RectangleContainsScreenPoint(rect, screen, CameraOf(rect));
}

}  // namespace mw
