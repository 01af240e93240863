// GameController: the undo and hint buttons and the escape booster of a challenge stage.
#include "play/GameController.h"

#include "board/LevelController.h"
#include "platform/core/Log.h"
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
    // The booster spent and the snapshot with the cube back on the board reach the store together.
    Wallet::Change change(wallet_);
    wallet_.UseUndo();
    parts_.ShowUndos(wallet_.undos());
    flow_.SendBackLast();
    if (!change.Commit()) Log::Error("the undo could not be stored");
}

void GameController::OnButtonHint() {
    // The tutorial points at the cubes to take, one by one: a hint would crush the very cubes the
    // hand points at and leave it pointing at nothing. Its steps are the help there.
    if (levelController != nullptr && levelController->tutorial.playTut) return;
    if (wallet_.hints() <= 0) {
        // A rewarded advertisement refills the hints.
        if (PluginController* ads = peers().ads.get(); ads != nullptr) ads->ShowRewardedVideo(VideoReward::HintRefill);
        return;
    }
    // The crush's stars, the snapshot without the crushed triple and the booster spent reach the
    // store together: a game ended in between can neither keep the stars with the triple still on the
    // board nor lose the hint without its crush. A hint that finds no triple writes nothing.
    Wallet::Change change(wallet_);
    if (!flow_.Hint()) return;
    wallet_.UseHint();
    parts_.ShowHints(wallet_.hints());
    if (!change.Commit()) Log::Error("the hint could not be stored");
}

}  // namespace mw
