// GameController: how a won level awards a puzzle fragment, and the collection's screens.
#include "play/GameController.h"

#include "progress/Data.h"
#include "progress/PopupPuzzle.h"
#include "progress/PopupPuzzleFragment.h"

#include <algorithm>

namespace mw {

// The fragment goes into Data at once, and its id is kept in wonFragmentId for ShowWonFragment to
// present later. A level outside levelHavePuzzle, or a negative id from GetPuzzleFragmentId,
// changes nothing.
void GameController::CollectLevelFragment(int level) {
    Data* data = Data::Instance;
    if (data == nullptr || !data->HavePuzzle()) return;
    const auto& carriers = data->levelHavePuzzle;
    if (std::find(carriers.begin(), carriers.end(), level) == carriers.end()) return;
    const int fragmentId = data->GetPuzzleFragmentId();
    if (fragmentId < 0) return;
    data->AddPuzzleFragment(fragmentId);
    wonFragmentId = fragmentId;
}

bool GameController::ShowWonFragment() {
    if (wonFragmentId < 0 || popupPuzzleFragment == nullptr) return false;
    const int fragmentId = wonFragmentId;
    // Cleared before the popup opens, so one win is presented once. With no popup set the function
    // has already returned false and the id stays pending.
    wonFragmentId = -1;
    popupPuzzleFragment->Show(fragmentId);
    return true;
}

void GameController::ShowPopupPuzzle() {
    if (popupPuzzle != nullptr) popupPuzzle->Show();
}

bool GameController::HasSkin(int skinId) const {
    return std::find(unlockedSkins.begin(), unlockedSkins.end(), skinId) != unlockedSkins.end();
}

}  // namespace mw
