#include "screens/FadePopup.h"

#include "board/LevelController.h"

namespace mw {

void HoldCurrentPlay(LevelController* level, PlayHold why, bool hold) {
    if (level == nullptr) return;
    if (hold)
        level->holds.HoldPlay(why);
    else
        level->holds.ReleasePlay(why);
}

}  // namespace mw
