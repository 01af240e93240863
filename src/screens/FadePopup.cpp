#include "screens/FadePopup.h"

#include "board/LevelController.h"

namespace mw {

void HoldCurrentPlay(LevelController* level, PlayHold why, bool hold) {
    if (level == nullptr) return;
    if (hold)
        level->HoldPlay(why);
    else
        level->ReleasePlay(why);
}

}  // namespace mw
