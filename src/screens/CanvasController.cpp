/*
 * When the scene starts, compares the screen's width with its height and sets the listed scalers
 * to match height if the screen is wide enough.
 */
#include "screens/CanvasController.h"

#include "platform/core/Scene.h"
#include "platform/ui/CanvasScaler.h"

namespace mw {

void CanvasController::Start() {
    const Screen& screen = scene().screen();
    if (screen.height <= 0) return;  // no screen yet: the scene's setting stands
    const float ratio = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    // 1080 x 1920 gives 0.5625 and stops here; 1536 x 2048 gives 0.75 and goes on.
    if (ratio <= 0.6f) return;
    for (CanvasScaler* scaler : canvasList)
        if (scaler != nullptr) scaler->matchWidthOrHeight = 1.0f;
}

}  // namespace mw
