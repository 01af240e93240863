// Small builders for screens made in code: a rectangle, a full-screen layer and a caption, each a
// new object under `parent` with its size and its position from the parent's centre.
#pragma once

#include "platform/ui/Text.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace mw {

class Scene;
class Transform;
class RectTransform;
class ScrollView;

namespace ui {

RectTransform* Element(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size);

// Stretched over the whole of its parent.
RectTransform* FullScreen(Scene& scene, const std::string& name, Transform* parent);

// A caption takes no presses: a press on it belongs to the button or panel under it.
Text* Label(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
            const std::string& text, int fontSize, glm::vec4 color, TextAnchor alignment = TextAnchor::MiddleCenter);

// A vertical list: a viewport (clipping, taking presses in its gaps) at `position` and `size`, its
// content a child as wide as the viewport and `contentHeight` tall, its top at the viewport's top.
// Put the list's items under scroll->content.
ScrollView* ScrollList(Scene& scene, const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
                       float contentHeight);

}  // namespace ui
}  // namespace mw
