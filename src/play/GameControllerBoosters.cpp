// GameController: the undo and hint buttons and the escape booster of a challenge stage.
#include "play/GameController.h"

#include "play/ChallengeController.h"
#include "services/PluginController.h"

namespace mw {

void GameController::AutoEscape() {
    if (PluginController::Instance != nullptr) PluginController::Instance->ShowRewardedVideo(VideoReward::UndoRefill);
}

void GameController::OnButtonUndo() {
    // In a challenge stage the undo button is the escape booster.
    if (ChallengeController* challenge = ChallengeController::Instance; challenge != nullptr && challenge->InStage()) {
        AutoEscape();
        return;
    }
    if (wallet_.undos() <= 0) {
        // A rewarded advertisement refills the undos.
        if (PluginController::Instance != nullptr) PluginController::Instance->ShowRewardedVideo(VideoReward::UndoRefill);
        return;
    }
    if (flow_.tray().empty()) return;
    wallet_.UseUndo();
    parts_.ShowUndos(wallet_.undos());
    flow_.SendBackLast();
}

void GameController::OnButtonHint() {
    if (wallet_.hints() <= 0) {
        // A rewarded advertisement refills the hints.
        if (PluginController::Instance != nullptr) PluginController::Instance->ShowRewardedVideo(VideoReward::HintRefill);
        return;
    }
    if (!flow_.Hint()) return;
    wallet_.UseHint();
    parts_.ShowHints(wallet_.hints());
}

}  // namespace mw
