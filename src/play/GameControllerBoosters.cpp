// GameController: the undo and hint buttons and the escape booster of a challenge stage.
#include "play/GameController.h"

#include "services/PluginController.h"

namespace mw {

void GameController::AutoEscape() {
    if (PluginController* ads = peers().ads.get(); ads != nullptr) ads->ShowRewardedVideo(VideoReward::UndoRefill);
}

void GameController::OnButtonUndo() {
    // In a challenge stage the undo button is the escape booster.
    if (InChallengeStage()) {
        AutoEscape();
        return;
    }
    if (wallet_.undos() <= 0) {
        // A rewarded advertisement refills the undos.
        if (PluginController* ads = peers().ads.get(); ads != nullptr) ads->ShowRewardedVideo(VideoReward::UndoRefill);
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
        if (PluginController* ads = peers().ads.get(); ads != nullptr) ads->ShowRewardedVideo(VideoReward::HintRefill);
        return;
    }
    if (!flow_.Hint()) return;
    wallet_.UseHint();
    parts_.ShowHints(wallet_.hints());
}

}  // namespace mw
