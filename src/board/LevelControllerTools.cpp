// LevelController: the arrow rules: a cube's free path and the escape booster's automatic escape.
#include "board/LevelController.h"

#include "levelgen/LevelCheck.h"
#include "levelgen/LevelFiles.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/tween/Tween.h"
#include "board/Cube.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

namespace mw {

// An id outside the grid counts as free, so FreeToMove is only asked about cells that exist.
bool LevelController::CheckFreeToMove(int id, int type) const {
    if (id < 0 || static_cast<size_t>(id) >= blocks.size()) return true;
    return FreeToMove(blocks, xSize, ySize, height, id, type);
}

void LevelController::AutoEscape() {
    for (int pass = 0; pass < 3; ++pass) {
        for (int index = 0; index < static_cast<int>(blocks.size()); ++index) {
            const int v = blocks[static_cast<size_t>(index)];
            if (v == 0 || v == -1 || !CheckFreeToMove(index, v)) continue;
            // The cube of the cell (blockList's order matches the cells only on boards without holes).
            for (SceneObject* o : blockList) {
                Cube* cube = o != nullptr ? o->GetComponent<Cube>() : nullptr;
                if (cube != nullptr && cube->id == index && cube->PositionSelect < 0 && o->activeSelf()) {
                    cube->MoveAway();
                    break;
                }
            }
            blocks[static_cast<size_t>(index)] = 0;
            break;
        }
        if (CheckEndGame()) return;
    }
}

}  // namespace mw
