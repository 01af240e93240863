/*
 * Passes a popup's hold or release on to the current game's level, and does nothing when there is
 * none.
 */
#include "screens/FadePopup.h"

#include "board/LevelController.h"
#include "screens/PlayRequests.h"

namespace mw {

void HoldCurrentPlay(PlayHold why, bool hold) {
    LevelController* level = PlayRequests::CurrentLevel();
    if (level == nullptr) return;
    if (hold)
        level->HoldPlay(why);
    else
        level->ReleasePlay(why);
}

}  // namespace mw
