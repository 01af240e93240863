// A half-line in world space: what the tap casts into the cube stack.
#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace mw {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length, or zero for a ray that hits nothing

    Ray() = default;
    // The direction is normalised so that distances along the ray are world units.
    Ray(const glm::vec3& o, const glm::vec3& d) : origin(o), direction(Normalized(d)) {}

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

private:
    static glm::vec3 Normalized(const glm::vec3& d) {
        const float len = glm::length(d);
        return len > 0.0f ? d / len : glm::vec3(0.0f);
    }
};

}  // namespace mw
