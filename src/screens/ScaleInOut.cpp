#include "screens/ScaleInOut.h"

#include "board/PlayChoices.h"
#include "platform/core/Scene.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <glm/geometric.hpp>

namespace mw {

namespace {
// A straight step toward `target`, never past it; lands exactly on it.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxStep) {
    const glm::vec3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxStep || distance == 0.0f) return target;
    return current + delta / distance * maxStep;
}
}  // namespace

void ScaleInOut::Update() {
    // Less motion, or a player who has done nothing for a while: the decoration stands still
    // where it is.
    if (PlayChoices::lessMotion || scene().DecorationsResting()) return;
    const glm::vec3 target = up ? maxScale : minScale;
    Transform* t = transform();
    const glm::vec3 scale = MoveTowards(t->localScale(), target, speed * time().unscaledDeltaTime);
    t->SetLocalScale(scale);
    if (scale == target) up = !up;
}

}  // namespace mw
