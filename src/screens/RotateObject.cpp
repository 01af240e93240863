#include "screens/RotateObject.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace mw {

void RotateObject::Update() {
    Transform* t = transform();
    t->SetLocalEulerAngles(t->localEulerAngles() + rotateSpeed * time().deltaTime);
}

}  // namespace mw
