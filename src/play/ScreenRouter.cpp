// ScreenRouter: the screens play opens and the requests of the screens over play.
#include "play/ScreenRouter.h"

#include "board/LevelController.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "play/ChallengeController.h"
#include "progress/HomeUI.h"
#include "progress/PopupLevel.h"
#include "progress/PopupPuzzle.h"
#include "progress/PopupPuzzleFragment.h"
#include "screens/PopupConfirm.h"
#include "screens/PopupContinue.h"
#include "screens/SettingController.h"
#include "services/PlayContext.h"

#include <string>

namespace mw {

ChallengeController* ScreenRouter::StageInPlay() const {
    ChallengeController* challenge = context_ != nullptr ? context_->challenge.get() : nullptr;
    return challenge != nullptr && challenge->InStage() ? challenge : nullptr;
}

void ScreenRouter::ShowHome() {
    if (popups_.home != nullptr) popups_.home->Show();
}

void ScreenRouter::ShowPopupLevel() {
    if (popups_.levels != nullptr) popups_.levels->Show();
}

void ScreenRouter::HidePopupLevel() {
    if (popups_.levels != nullptr) popups_.levels->HideFx();
}

void ScreenRouter::ShowPopupSetting() {
    if (popups_.settings != nullptr) popups_.settings->ShowSetting();
}

void ScreenRouter::ShowPopupPuzzle() {
    if (popups_.puzzles != nullptr) popups_.puzzles->Show();
}

bool ScreenRouter::ShowFragment(int fragmentId) {
    if (popups_.fragment == nullptr) return false;
    popups_.fragment->Show(fragmentId);
    return true;
}

void ScreenRouter::ShowConfirm() {
    if (popups_.confirm != nullptr) popups_.confirm->Show();
}

void ScreenRouter::OpenContinueOffer() {
    if (popups_.continueOffer != nullptr) popups_.continueOffer->Show();
}

void ScreenRouter::CloseContinueOffer(ContinueOutcome outcome) {
    if (popups_.continueOffer != nullptr) popups_.continueOffer->Hide(outcome);
}

void ScreenRouter::RestartLevel() {
    // The lost stage's retry plays the stage again.
    if (ChallengeController* challenge = StageInPlay(); challenge != nullptr) {
        challenge->Retry();
        return;
    }
    if (LevelController* level = level_; level != nullptr) level->RestartLevel();
}

void ScreenRouter::NextLevel() {
    if (ChallengeController* challenge = StageInPlay(); challenge != nullptr) {
        challenge->BackToLevel();
        return;
    }
    if (LevelController* level = level_; level != nullptr) level->GetNextLevel();
}

void ScreenRouter::LoadLevel(int id) {
    LevelController* level = level_;
    if (level == nullptr) return;
    level->challenge = false;
    level->currentLevel = id;
    level->RestartLevel();
}

void ScreenRouter::ChooseLevel(int id, bool inProgress) {
    LevelController* level = level_;
    if (level == nullptr) return;
    const int leaving = level->currentLevel;
    auto go = [this, id] {
        HidePopupLevel();
        LoadLevel(id);
    };
    if (!inProgress || id == leaving || level->challenge || popups_.confirm == nullptr) {
        go();
        return;
    }
    popups_.confirm->Ask("confirm.leave", {{"level", std::to_string(leaving)}}, "confirm.leave_yes", "confirm.stay",
                         std::move(go));
}

void ScreenRouter::ShowRate() {
    // No store to rate the game in on the desktop: the step is taken (the card has already stored
    // "Review") and nothing is shown.
    Log::Info("Rate: no store to rate in");
}

}  // namespace mw
