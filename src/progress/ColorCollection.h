// ColorCollection: the custom colours that one cube skin offers (entries 0 to 3 are used).
#pragma once

#include <glm/vec4.hpp>

#include <vector>

namespace mw {

struct ColorCollection {
    std::vector<glm::vec4> colors;
};

}  // namespace mw
