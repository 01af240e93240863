// GameController: a tapped cube into the tray, and what a triple or a full tray means for the level.
#include "play/GameController.h"

#include "board/LevelController.h"
#include "play/Block.h"
#include "screens/SettingController.h"
#include "screens/SoundController.h"

namespace mw {

bool GameController::SelectBlock(Block* block) {
    // A full tray stops play through the continue popup; in endless mode taps stay open, so the
    // refusal has to live here too.
    if (block == nullptr || tray.full()) return false;
    // Only a cube that still stands in its cell can be taken: one already in the tray, flying to
    // complete a triple or shrinking under a hint would land in the tray with no partner to meet.
    if (block->PositionSelect >= 0 || block->claimed()) return false;
    if (levelController != nullptr &&
        (block->id < 0 || static_cast<size_t>(block->id) >= levelController->blocks.size() ||
         levelController->blocks[static_cast<size_t>(block->id)] != block->Value))
        return false;
    if (SettingController* settings = SettingController::Instance; settings != nullptr) settings->Haptic();
    if (levelController != nullptr) levelController->blocks[static_cast<size_t>(block->id)] = -1;
    if (SoundController::Instance != nullptr) SoundController::Instance->PlaySoundClickBlock();

    if (tray.Add(block) == Tray::Placed::Triple) CountMatch();
    if (tray.full()) {
        ShowContinue();
    } else if (levelController != nullptr) {
        levelController->SaveCurrentLevel();
    }
    return true;
}

void GameController::ResetPositionSelect(float time) { tray.ResetPositionSelect(time); }

void GameController::ResetSelect() { tray.ResetSelect(); }

}  // namespace mw
