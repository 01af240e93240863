#include "screens/RotateObject.h"

#include "board/PlayChoices.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace mw {

void RotateObject::Update() {
    // Less motion: the decoration stands still where it is.
    if (PlayChoices::lessMotion) return;
    Transform* t = transform();
    t->SetLocalEulerAngles(t->localEulerAngles() + rotateSpeed * time().deltaTime);
}

}  // namespace mw
