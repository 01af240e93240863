// GameController: the entry points that open the game's screens from the play screen.
#include "play/GameController.h"

#include "screens/SettingController.h"

namespace mw {

void GameController::ShowPopupSetting() {
    if (popupSetting != nullptr) popupSetting->ShowSetting();
}

}  // namespace mw
