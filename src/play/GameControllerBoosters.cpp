// GameController: the undo and hint boosters and the continue after a loss.
#include "play/GameController.h"

#include "board/LevelController.h"
#include "play/ChallengeController.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Text.h"
#include "play/Block.h"
#include "services/PluginController.h"
#include "store/StoredLimits.h"
#include "store/StoreKeys.h"

#include <algorithm>
#include <optional>
#include <string>

namespace mw {

namespace {
void SetCountLabel(int count, Text* label, SceneObject* badge) {
    if (badge != nullptr) badge->SetActive(count <= 0);
    if (label == nullptr) return;
    label->gameObject()->SetActive(count > 0);
    if (count > 0) label->text = std::to_string(count);
}
}  // namespace

void GameController::AutoEscape() {
    if (PluginController::Instance != nullptr) PluginController::Instance->XemVideo(VideoReward::UndoRefill);
}

void GameController::SetTextHint() { SetCountLabel(wallet_.hints(), parts_.hintCount, parts_.hintAdBadge); }
void GameController::SetTextUndo() { SetCountLabel(wallet_.undos(), parts_.undoCount, parts_.undoAdBadge); }

void GameController::OnButtonUndo() {
    // In a challenge stage the undo button is the escape booster.
    if (ChallengeController* challenge = ChallengeController::Instance; challenge != nullptr && challenge->InStage()) {
        AutoEscape();
        return;
    }
    if (wallet_.undos() <= 0) {
        // A rewarded advertisement refills the undos.
        if (PluginController::Instance != nullptr) PluginController::Instance->XemVideo(VideoReward::UndoRefill);
        return;
    }
    if (tray.empty()) return;
    wallet_.UseUndo();
    SetTextUndo();

    Block* cube = tray.TakeLastSelected();
    if (levelController != nullptr && cube->id >= 0 && static_cast<size_t>(cube->id) < levelController->blocks.size())
        levelController->blocks[static_cast<size_t>(cube->id)] = cube->Value;
    cube->MoveTo3();
    if (levelController != nullptr) levelController->SaveCurrentLevel();
}

void GameController::OnButtonHint() {
    if (wallet_.hints() <= 0) {
        // A rewarded advertisement refills the hints.
        if (PluginController::Instance != nullptr) PluginController::Instance->XemVideo(VideoReward::HintRefill);
        return;
    }
    if (!Hint()) return;
    wallet_.UseHint();
    SetTextHint();
}

bool GameController::Hint() {
    if (levelController == nullptr) return false;
    const std::vector<Block*> group = tray.FirstGroup();
    // The board answers with its cubes; every one of them is play's Block.
    std::vector<Block*> triple;
    for (Cube* cube : levelController->GetAHint({group.begin(), group.end()}))
        if (auto* block = dynamic_cast<Block*>(cube)) triple.push_back(block);
    // Too few cubes of the value are left: nothing is crushed and the booster is kept.
    if (triple.size() < 3) return false;
    tray.Remove(group);
    tray.ResetPositionSelect(Tray::kSelectFlight);
    CrushHintGroup(triple);
    return true;
}

void GameController::CrushHintGroup(const std::vector<Block*>& cubes) {
    const glm::vec3 s = parts_.starTarget != nullptr ? parts_.starTarget->position() : glm::vec3(0);
    for (size_t i = 0; i < cubes.size(); ++i) {
        Block* cube = cubes[i];
        if (cube->id >= 0 && static_cast<size_t>(cube->id) < levelController->blocks.size() && cube->PositionSelect < 0)
            levelController->blocks[static_cast<size_t>(cube->id)] = -1;
        cube->Remove();
        if (i < parts_.crushStars.size()) {
            SceneObject* star = parts_.crushStars[i];
            const glm::vec3 at = cube->transform()->position();
            star->transform()->SetPosition(at);
            scene().tweens().Move(star, {s.x, s.y, at.z}, 0.8f).SetEase(Ease::Linear);
        }
    }
    CountMatch();
    levelController->SaveCurrentLevel();
}

void GameController::CountMatch() {
    Combo = AddToCount(Combo, 1);
    SetTextCombo();
    TimeCombo = 0;
    TimeComboMax = std::max(8.0f, TimeComboMax - 0.3f);
    wallet_.AddStars(Combo);
    ShowStars();
}

void GameController::SaveLife() {
    // The attempt goes on: the continue's hold goes (the popup, if any, has closed).
    if (levelController != nullptr) levelController->ReleasePlay(PlayHold::ContinuePopup);
    ContinueLevel();
}

void GameController::ContinueLevel() {
    // One transaction: the minute, the emptied tray and whatever the caller paid (it may hold an
    // outer transaction) reach the store together or not at all.
    Wallet::Change change(wallet_);
    TimePush -= 60;
    while (!tray.empty()) {
        if (Hint()) continue;
        // The board has no partners left for the first group: it goes anyway, so that the tray
        // empties and the continue is worth its price.
        const std::vector<Block*> group = tray.FirstGroup();
        tray.Remove(group);
        tray.ResetPositionSelect(Tray::kSelectFlight);
        CrushHintGroup(group);
    }
    // The clock's minute is stored even when the tray was empty (the time ran out).
    if (levelController != nullptr) levelController->SaveCurrentLevel();
    if (!change.Commit()) Log::Error("the continue could not be stored");
}

}  // namespace mw
