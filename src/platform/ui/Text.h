// A text label of the user interface. The renderer draws it; the game sets its text and colour.
#pragma once

#include "platform/core/Behaviour.h"

#include <glm/vec4.hpp>

#include <string>

namespace mw {

class Text : public Component {
public:
    std::string text;
    glm::vec4 color{1, 1, 1, 1};
    int fontSize = 48;
};

}  // namespace mw
