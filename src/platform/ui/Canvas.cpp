/*
 * Registers a canvas with the scene and works out its place, size, scale and sort order from the
 * canvases above it. The nearest canvas up the parent chain decides the nesting; a canvas with
 * none is a root, and scale factor and event camera come from that root. PlaceRoot then sets the
 * transform to match the screen, either in pixels or on a plane seen by the camera.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace mw {

namespace {

// Starts at the parent, so a canvas never finds itself; objects without a canvas in between are
// skipped.
Canvas* CanvasAbove(const Canvas* c) {
    for (const Transform* t = c->transform()->parent(); t; t = t->parent())
        if (Canvas* above = t->gameObject()->GetComponent<Canvas>()) return above;
    return nullptr;
}

}  // namespace

void Canvas::Awake() {
    scene().System<CanvasSystem>().Add(this);
    // Presses on the canvas need the scene's event system; it exists from the first canvas on.
    scene().System<EventSystem>();
    // Called for its effect: it adds the RectTransform if the object has none.
    rectTransform();
}

void Canvas::OnDestroy() {
    if (auto* system = scene().FindSystem<CanvasSystem>()) system->Remove(this);
}

bool Canvas::isRootCanvas() const { return CanvasAbove(this) == nullptr; }

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* above = CanvasAbove(c)) c = above;
    return c;
}

// Climbs until a canvas overrides sorting or the root is reached: under a root with order 5, a
// canvas overriding with 20 gives its plain children 20, not 5.
int Canvas::renderOrder() {
    if (overrideSorting) return sortingOrder;
    Canvas* above = CanvasAbove(this);
    return above ? above->renderOrder() : sortingOrder;
}

float Canvas::scaleFactor() const {
    // A nested canvas uses the factor of its root: it is laid out in the root's units.
    const Canvas* root = this;
    while (const Canvas* above = CanvasAbove(root)) root = above;
    const CanvasScaler* scaler = root->gameObject()->GetComponent<CanvasScaler>();
    return scaler ? scaler->CurrentScaleFactor() : 1.0f;
}

glm::vec2 Canvas::size() const {
    const Screen& s = scene().screen();
    // In layout units: a 1920 x 1080 screen with a factor of 1.5 gives 1280 x 720.
    return glm::vec2(static_cast<float>(s.width), static_cast<float>(s.height)) / scaleFactor();
}

Rect Canvas::pixelRect() const {
    const Screen& s = scene().screen();
    return {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
}

RectTransform* Canvas::rectTransform() {
    if (RectTransform* rt = gameObject()->GetComponent<RectTransform>()) return rt;
    return gameObject()->AddComponent<RectTransform>();
}

// Null when the root is not in camera mode or has no camera set; PlaceRoot then works in plain
// screen pixels.
Camera* Canvas::eventCamera() const {
    const Canvas* root = this;
    while (const Canvas* above = CanvasAbove(root)) root = above;
    return root->renderMode == RenderMode::ScreenSpaceCamera ? root->worldCamera : nullptr;
}

Ray Canvas::ScreenPointToRay(glm::vec2 screen) const {
    return RectTransformUtility::ScreenPointToRay(eventCamera(), screen);
}

glm::vec2 Canvas::WorldToScreenPoint(const glm::vec3& world) const {
    return RectTransformUtility::WorldToScreenPoint(eventCamera(), world);
}

void Canvas::PlaceRoot() {
    const Screen& s = scene().screen();
    const float w = static_cast<float>(s.width);
    const float h = static_cast<float>(s.height);
    const float factor = scaleFactor();
    // Without a camera one world unit is one pixel, and the canvas is centred on the screen.
    glm::vec3 position(0.5f * w, 0.5f * h, 0.0f);
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    float scale = factor;
    // The height is a divisor below, so a screen of height 0 keeps the placement without a camera.
    if (const Camera* cam = eventCamera(); cam && h > 0) {
        // The view's height at the plane, measured through the camera, so that any projection works.
        position = cam->ScreenToWorldPoint({0.5f * w, 0.5f * h, planeDistance});
        const glm::vec3 top = cam->ScreenToWorldPoint({0.5f * w, h, planeDistance});
        const glm::vec3 bottom = cam->ScreenToWorldPoint({0.5f * w, 0.0f, planeDistance});
        // World units per pixel times the factor: a view 10 units high on 1080 pixels with a
        // factor of 1.5 gives about 0.0139.
        scale = glm::length(top - bottom) / h * factor;
        rotation = cam->transform()->rotation();
    }
    Transform* t = transform();
    glm::vec3 localScale(scale);
    // The scale computed above is a world scale, so the parent's is divided out: 0.5 under a
    // parent scale of 2 becomes 0.25. An axis whose parent scale is 0 takes the undivided value.
    if (const Transform* p = t->parent()) {
        const glm::vec3 ps = p->lossyScale();
        localScale = glm::vec3(ps.x != 0 ? scale / ps.x : scale, ps.y != 0 ? scale / ps.y : scale,
                               ps.z != 0 ? scale / ps.z : scale);
    }
    // Written only when changed, so that caches keyed on the Transform's version stay valid.
    if (t->localScale() != localScale) t->SetLocalScale(localScale);
    if (t->rotation() != rotation) t->SetRotation(rotation);
    if (t->position() != position) t->SetPosition(position);
}

}  // namespace mw
