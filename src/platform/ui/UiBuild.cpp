/*
 * Builds interface objects in code, each a new scene object with a RectTransform under the given
 * parent. Label and ScrollList start from Element and add their own components to its object,
 * while FullScreen stretches instead of taking a size. ScrollList also makes a second object, the
 * content, and hands it to the scroll view before returning.
 */
#include "platform/ui/UiBuild.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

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

ScrollView* ScrollList(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
                       float contentHeight) {
    RectTransform* view = Element(scene, name, parent, position, size);
    SceneObject* o = view->gameObject();
    o->AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.0f};  // unseen, but takes presses in the gaps
    o->AddComponent<RectMask>();
    auto* scroll = o->AddComponent<ScrollView>();
    RectTransform* content = scene.CreateObject(name + "Content", view->transform())->AddComponent<RectTransform>();
    // Both anchors lie on the viewport's top edge, at its left and right ends. The width set below
    // is therefore an addition to the viewport's width, and 0 keeps them equal; the height is
    // contentHeight itself.
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    // With the pivot on the top edge, a larger contentHeight extends the content downwards and its
    // top stays put.
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, contentHeight});
    content->SetAnchoredPosition({0.0f, 0.0f});
    scroll->content = content;
    return scroll;
}

}  // namespace mw::ui
