#include "screens/RotateObject.h"

#include "board/PlayChoices.h"
#include "platform/core/Scene.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace mw {

void RotateObject::Update() {
    // Less motion, or a player who has done nothing for a while: the decoration stands still
    // where it is.
    if (PlayChoices::lessMotion || scene().DecorationsResting()) return;
    Transform* t = transform();
    t->SetLocalEulerAngles(t->localEulerAngles() + rotateSpeed * time().deltaTime);
}

}  // namespace mw
