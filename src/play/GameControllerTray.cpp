// GameController: the tray - where a selected cube lands, the triples and the closing of gaps.
#include "play/GameController.h"

#include "board/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Text.h"
#include "play/Block.h"
#include "screens/SettingController.h"
#include "screens/SoundController.h"

#include <algorithm>
#include <string>

namespace mw {

namespace {
constexpr size_t kTraySlots = 7;
constexpr float kSelectFlight = 0.35f;
constexpr float kShiftFlight = 0.1f;
}  // namespace

bool GameController::SelectBlock(Block* block) {
    // A full tray stops play through the continue popup; in endless mode taps stay open, so the
    // refusal has to live here too.
    if (block == nullptr || ListSelect.size() + 1 > PositionSelect.size() || ListSelect.size() >= kTraySlots)
        return false;
    // Only a cube that still stands in its cell can be taken: one already in the tray, flying to
    // complete a triple or shrinking under a hint would land in the tray with no partner to meet.
    if (block->PositionSelect >= 0 || block->claimed()) return false;
    if (levelController != nullptr &&
        (block->id < 0 || static_cast<size_t>(block->id) >= levelController->blocks.size() ||
         levelController->blocks[static_cast<size_t>(block->id)] != block->Value))
        return false;
    if (SettingController* settings = SettingController::Instance; settings != nullptr) settings->Haptic();

    std::vector<size_t> equal;
    for (size_t i = 0; i < ListSelect.size(); ++i)
        if (ListSelect[i]->Value == block->Value) equal.push_back(i);
    const size_t index = equal.empty() ? 0 : equal.front();

    block->Turn = TurnGame;
    if (levelController != nullptr) levelController->blocks[static_cast<size_t>(block->id)] = -1;
    ++TurnGame;
    if (SoundController::Instance != nullptr) SoundController::Instance->PlaySoundClickBlock();

    auto shiftRight = [this](size_t from) {
        for (size_t k = from; k < ListSelect.size() && k + 1 < PositionSelect.size(); ++k)
            ListSelect[k]->MoveTo(PositionSelect[k + 1], kShiftFlight);
    };

    if (equal.size() >= 2) {
        Block* first = ListSelect[equal[0]];
        Block* second = ListSelect[equal[1]];
        block->MoveTo(PositionSelect[index], kSelectFlight, true, first, second);
        shiftRight(index);
        std::erase(ListSelect, first);
        std::erase(ListSelect, second);
        CountMatch();
    } else if (equal.size() == 1) {
        block->MoveTo(PositionSelect[index], kSelectFlight);
        shiftRight(index);
        block->PositionSelect = static_cast<int>(index);
        ListSelect.insert(ListSelect.begin() + static_cast<std::ptrdiff_t>(index), block);
    } else {
        const size_t n = ListSelect.size();
        block->MoveTo(PositionSelect[n], kSelectFlight);
        block->PositionSelect = static_cast<int>(n);
        ListSelect.push_back(block);
    }

    if (ListSelect.size() >= kTraySlots) {
        ShowContinue();
    } else if (levelController != nullptr) {
        levelController->SaveCurrentLevel();
    }
    return true;
}

void GameController::ResetPositionSelect(float time) {
    for (size_t i = 0; i < ListSelect.size() && i < PositionSelect.size(); ++i) {
        Block* b = ListSelect[i];
        const glm::vec3 at = b->transform()->position();
        const glm::vec3 slot = PositionSelect[i]->position();
        if (at.x == slot.x && at.y == slot.y) continue;
        b->PositionSelect = static_cast<int>(i);
        b->MoveTo(PositionSelect[i], time);
    }
}

void GameController::ResetSelect() {
    ListSelect.clear();
    TurnGame = 0;
}

}  // namespace mw
