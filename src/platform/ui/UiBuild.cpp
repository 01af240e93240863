#include "platform/ui/UiBuild.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace mw::ui {

RectTransform* Element(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size) {
    auto* rt = scene.CreateObject(name, parent)->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

RectTransform* FullScreen(Scene& scene, const std::string& name, Transform* parent) {
    auto* rt = scene.CreateObject(name, parent)->AddComponent<RectTransform>();
    rt->Stretch();
    return rt;
}

Text* Label(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
            const std::string& text, int fontSize, glm::vec4 color, TextAnchor alignment) {
    auto* label = Element(scene, name, parent, position, size)->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

}  // namespace mw::ui
