// GameController: the entry points that open the game's screens from the play screen.
#include "play/GameController.h"

#include "platform/core/SceneObject.h"
#include "progress/HomeUI.h"
#include "progress/PopupLevel.h"
#include "screens/SettingController.h"

namespace mw {

void GameController::ShowPopupSetting() {
    if (popupSetting != nullptr) popupSetting->ShowSetting();
}

void GameController::ShowHome() {
    if (popupHomeUI != nullptr) popupHomeUI->Show();
}

void GameController::ShowPopupLevel() {
    if (popupLevel != nullptr) popupLevel->Show();
}

// Closes through the popup's own HideFx instead of switching an object off here; without a popup
// the call does nothing.
void GameController::HidePopupLevel() {
    if (popupLevel != nullptr) popupLevel->HideFx();
}

// Unlike the other screens, this one is switched by its active flag alone, so showing it twice is
// harmless and HidePopupLoading undoes it.
void GameController::ShowPopupLoading() {
    if (popupLoading != nullptr) popupLoading->SetActive(true);
}

void GameController::HidePopupLoading() {
    if (popupLoading != nullptr) popupLoading->SetActive(false);
}

}  // namespace mw
