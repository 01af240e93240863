#include "scene/ScreenKit.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "screens/SafeAreaFitter.h"

#include <utility>

namespace mw::kit {

Canvas* ScreenCanvas(Scene& scene, const std::string& name, Camera* camera, int sortingOrder, float planeDistance) {
    SceneObject* object = scene.CreateObject(name);
    auto* canvas = object->AddComponent<Canvas>();
    if (camera != nullptr) {
        canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = camera;
        canvas->planeDistance = planeDistance;
    } else {
        canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    }
    canvas->sortingOrder = sortingOrder;
    object->AddComponent<CanvasScaler>();
    return canvas;
}

RectTransform* SafeArea(Scene& scene, Canvas* canvas, Transform* parent) {
    RectTransform* panel = ui::FullScreen(scene, "SafeArea", parent);
    // One fitter per fitted panel, all on the canvas (always awake, so a hidden screen's panel is
    // fitted too when the safe area moves).
    auto* fitter = canvas->gameObject()->AddComponent<SafeAreaFitter>();
    fitter->SafeAreaTransform = panel;
    return panel;
}

Image* Shape(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
             const std::string& sprite, glm::vec4 color, float degrees) {
    RectTransform* rt = ui::Element(scene, name, parent, position, size);
    if (degrees != 0.0f) rt->transform()->SetLocalEulerAngles({0.0f, 0.0f, degrees});
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = false;
    return image;
}

Button* FlatButton(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
                   const std::string& sprite, glm::vec4 color, std::string handler, std::function<void()> call) {
    RectTransform* rt = ui::Element(scene, name, parent, position, size);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    auto* button = rt->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    button->AddListener(std::move(handler), std::move(call));
    return button;
}

Button* RaisedButton(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
                     const std::string& sprite, glm::vec4 color, std::string handler, std::function<void()> call) {
    Shape(scene, name + "Lip", parent, position + glm::vec2(0.0f, -10.0f), size, sprite, Darker(color, 0.75f));
    return FlatButton(scene, name, parent, position, size, sprite, color, std::move(handler), std::move(call));
}

Text* Caption(Scene& scene, Button* button, const std::string& text, int fontSize, glm::vec4 color) {
    RectTransform* rt = button->gameObject()->GetComponent<RectTransform>();
    const glm::vec2 size = rt != nullptr ? rt->sizeDelta() * 0.9f : glm::vec2(300.0f, 100.0f);
    return ui::Label(scene, "Text", button->gameObject()->transform(), {0.0f, 0.0f}, size, text, fontSize, color);
}

}  // namespace mw::kit
