// Camera conversions and matrices, and the scene's list of cameras behind Camera::main.
#include "platform/render/Camera.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mw {

// Cameras in the order they were awakened; a handful at most, so removal keeps the order.
class CameraList : public SceneSystem {
public:
    explicit CameraList(Scene&) {}
    ~CameraList() override {
        for (Camera* c : cameras) c->list_ = nullptr;
    }
    void Add(Camera* c) {
        if (c->list_ == this) return;
        c->list_ = this;
        cameras.push_back(c);
    }
    void Remove(Camera* c) {
        if (c->list_ != this) return;
        cameras.erase(std::remove(cameras.begin(), cameras.end(), c), cameras.end());
        c->list_ = nullptr;
    }
    void ObjectDestroyed(SceneObject* object) override {
        for (const auto& comp : object->components())
            if (auto* c = dynamic_cast<Camera*>(comp.get())) Remove(c);
    }
    std::vector<Camera*> cameras;
};

Camera::~Camera() {
    if (list_) list_->Remove(this);
}

void Camera::Awake() { scene().System<CameraList>().Add(this); }

Camera* Camera::main(Scene& scene) {
    if (const CameraList* list = scene.FindSystem<CameraList>())
        for (Camera* c : list->cameras)
            if (c->isActiveAndEnabled() && c->gameObject()->tag == "MainCamera") return c;
    // A camera not yet awakened is not in the list; an Awake that asks for the main camera before
    // the camera's own Awake ran must still find it.
    for (const auto& o : scene.objects()) {
        if (o->destroyed() || !o->activeInHierarchy() || o->tag != "MainCamera") continue;
        for (const auto& comp : o->components())
            if (auto* c = dynamic_cast<Camera*>(comp.get()); c && c->enabled() && !c->list_) return c;
    }
    return nullptr;
}

int Camera::pixelWidth() const { return scene().screen().width; }
int Camera::pixelHeight() const { return scene().screen().height; }

float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

namespace {

// Half the view's extent at distance z in front of the camera.
glm::vec2 HalfExtent(const Camera& c, float z) {
    const float halfHeight =
        c.orthographic ? c.orthographicSize : z * std::tan(glm::radians(c.fieldOfView) * 0.5f);
    return {halfHeight * c.aspect(), halfHeight};
}

}  // namespace

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    // Flip z: the engine's camera looks along +z, the GL eye along -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const glm::vec2 h = HalfExtent(*this, 0.0f);
        return glm::orthoRH_NO(-h.x, h.x, -h.y, h.y, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveRH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform* t = transform();
    const glm::vec3 local = glm::inverse(t->rotation()) * (world - t->position());
    // A point exactly in the camera's plane has no perspective image; nudge it off rather than divide
    // by zero. Points behind a perspective camera come out mirrored, with a negative z to tell.
    float z = local.z;
    if (!orthographic && std::fabs(z) < 1e-6f) z = z < 0.0f ? -1e-6f : 1e-6f;
    const glm::vec2 h = HalfExtent(*this, z);
    return {local.x / h.x * 0.5f + 0.5f, local.y / h.y * 0.5f + 0.5f, local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Transform* t = transform();
    const glm::vec2 h = HalfExtent(*this, viewport.z);
    const glm::vec3 local((viewport.x - 0.5f) * 2.0f * h.x, (viewport.y - 0.5f) * 2.0f * h.y, viewport.z);
    return t->position() + t->rotation() * local;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const float w = static_cast<float>(std::max(pixelWidth(), 1));
    const float h = static_cast<float>(std::max(pixelHeight(), 1));
    return {screen.x / w, screen.y / h, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()),
            viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 onNear = ViewportToWorldPoint(glm::vec3(viewport, nearClipPlane));
    if (orthographic) return Ray(onNear, transform()->forward());
    // Through the point one unit out, so that a near plane of 0 still gives a direction.
    return Ray(onNear, ViewportToWorldPoint(glm::vec3(viewport, 1.0f)) - transform()->position());
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 v = ScreenToViewportPoint(glm::vec3(screen, 0.0f));
    return ViewportPointToRay(glm::vec2(v));
}

}  // namespace mw
