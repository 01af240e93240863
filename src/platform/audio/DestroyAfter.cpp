#include "platform/audio/DestroyAfter.h"

#include "platform/core/Scene.h"

namespace mw {

// Awake runs at the flush that begins the frame after the object was made, before that frame's
// time advances: the clock still reads the moment of creation.
void DestroyAfter::Awake() { since_ = scene().time().unscaledTime; }

void DestroyAfter::Update() {
    // A hair of tolerance, so that a length of whole frames ends on its frame despite rounding.
    if (scene().time().unscaledTime - since_ >= seconds_ - 1e-9) scene().Destroy(gameObject());
}

}  // namespace mw
