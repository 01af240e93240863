// The camera: what part of the world the screen shows, and the conversions between screen pixels,
// viewport coordinates and world points that taps and flying stars need.
//
// A camera looks along its transform's forward (+z), y up, x right; its scale is ignored. Screen
// points are pixels with the origin at the bottom left of the whole screen, viewport points run 0..1
// over it; in both, z is the distance in front of the camera along its forward. The matrices are
// ready for an OpenGL renderer: the view matrix maps the world into a right-handed eye space that
// looks down -z, and the projection maps that to clip space with x, y and z in -1..1.
//
// A camera joins its scene's list when its object's behaviours are awakened (the scene's
// FlushNewBehaviours, at the latest at the next frame); main() looks there first and then among the
// cameras not yet awakened.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/physics/Ray.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace mw {

class CameraList;

class Camera : public Behaviour {
public:
    Camera() = default;
    ~Camera() override;

    void Awake() override;

    bool orthographic = true;
    float orthographicSize = 5.0f;  // half the view's height in world units
    float fieldOfView = 60.0f;      // vertical, degrees (perspective only)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    float depth = 0.0f;  // cameras draw in increasing depth
    int cullingMask = ~0;

    // The whole screen: its size from scene().screen().
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // width / height; 1 for a screen of no height

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;

    // From the near plane through the point: along forward when orthographic, away from the
    // camera's position when perspective. Distances along it start at the near plane.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    // The first enabled camera, active in the hierarchy, whose object is tagged "MainCamera" (in the
    // order they were awakened, then those still waiting to be); null when there is none.
    static Camera* main(Scene& scene);

private:
    friend class CameraList;
    CameraList* list_ = nullptr;
};

}  // namespace mw
