// GameController: how a won level awards a puzzle fragment, and its popup.
#include "play/GameController.h"

#include "progress/Data.h"

#include <algorithm>

namespace mw {

void GameController::CollectLevelFragment(int level) {
    Data* data = peers().data.get();
    if (data == nullptr || !data->HavePuzzle()) return;
    const auto& carriers = data->levelHavePuzzle;
    if (std::find(carriers.begin(), carriers.end(), level) == carriers.end()) return;
    const int fragmentId = data->GetPuzzleFragmentId();
    if (fragmentId < 0) return;
    data->AddPuzzleFragment(fragmentId);
    wonFragmentId_ = fragmentId;
}

bool GameController::ShowWonFragment() {
    if (wonFragmentId_ < 0 || screens_.popups().fragment == nullptr) return false;
    const int fragmentId = wonFragmentId_;
    wonFragmentId_ = -1;
    return screens_.ShowFragment(fragmentId);
}

}  // namespace mw
