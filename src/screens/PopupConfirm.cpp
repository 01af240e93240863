// The confirmation panel.
#include "screens/PopupConfirm.h"

#include "platform/core/SceneObject.h"

namespace mw {

void PopupConfirm::Show() { gameObject()->SetActive(true); }
void PopupConfirm::Hide() { gameObject()->SetActive(false); }

}  // namespace mw
