// ChallengeBoard: a challenge stage's arrow rules and its marks over the board.
#include "board/ChallengeBoard.h"

#include "board/Cube.h"
#include "board/LevelController.h"
#include "levelgen/LevelCheck.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"

namespace mw {

bool ChallengeBoard::CheckFreeToMove(int id, int type) const {
    if (id < 0 || static_cast<size_t>(id) >= level_.blocks.size()) return true;
    return FreeToMove(level_.blocks, level_.xSize, level_.ySize, level_.height, id, type);
}

void ChallengeBoard::AutoEscape() {
    for (int pass = 0; pass < 3; ++pass) {
        for (int index = 0; index < static_cast<int>(level_.blocks.size()); ++index) {
            const int v = level_.blocks[static_cast<size_t>(index)];
            if (v == 0 || v == -1 || !CheckFreeToMove(index, v)) continue;
            // The cube of the cell (level_.blockList's order matches the cells only on boards without holes).
            for (SceneObject* o : level_.blockList) {
                Cube* cube = o != nullptr ? o->GetComponent<Cube>() : nullptr;
                if (cube != nullptr && cube->id == index && cube->PositionSelect < 0 && o->activeSelf()) {
                    cube->MoveAway();
                    break;
                }
            }
            level_.blocks[static_cast<size_t>(index)] = 0;
            break;
        }
        if (level_.CheckEndGame()) return;
    }
}

void ChallengeBoard::ChallengeWrongMove() {
    if (!level_.started || wrongMove_ > 4) return;
    const int mark = 4 - wrongMove_;
    if (static_cast<size_t>(mark) < wrongMoveTracks.size() && wrongMoveTracks[static_cast<size_t>(mark)] != nullptr)
        wrongMoveTracks[static_cast<size_t>(mark)]->SetActive(true);
    ++wrongMove_;
}

void ChallengeBoard::ShowChallengeUI() {
    for (size_t i = 0; i < wrongMoveTracks.size(); ++i) {
        if (i < lifeTracks.size() && lifeTracks[i] != nullptr) lifeTracks[i]->transform()->SetLocalScale(glm::vec3(0.0f));
        if (wrongMoveTracks[i] != nullptr) wrongMoveTracks[i]->SetActive(false);
    }
    if (wrongMoveUI != nullptr) wrongMoveUI->SetActive(true);
    level_.StartCoroutine(ShowLifeFx());
}

Sequence ChallengeBoard::ShowLifeFx() {
    for (SceneObject* life : lifeTracks) {
        if (life != nullptr) level_.scene().tweens().Scale(life, {0.9f, 0.9f, 1.0f}, 0.25f);
        co_await Wait(0.1f);
    }
}

}  // namespace mw
