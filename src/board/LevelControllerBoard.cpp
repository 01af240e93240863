// LevelController: the board build from the grid, the cube pool, the start gate and end check,
// clearing, level changes and the small geometric queries.
#include "board/LevelController.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/MaterialLibrary.h"
#include "board/CubeSkins.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Text.h"
#include "board/Cube.h"
#include "store/StoreKeys.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace mw {

namespace {
bool HoldsItem(int v) { return v != 0 && v != -1; }
}  // namespace

glm::vec3 LevelController::GridPosition(int id) const {
    const int x = id % xSize;
    const int y = (id / xSize) % ySize;
    const int z = id / (xSize * ySize);
    return {static_cast<float>(5 - 5 * xSize + 10 * x), static_cast<float>(5 - 5 * ySize + 10 * y),
            static_cast<float>(5 - 5 * height + 10 * z)};
}

void LevelController::SetLevel(bool isRestore) {
    ++boardsBuilt_;
    failedLevels_.clear();
    if (blockParent == nullptr) return;
    if (xSize <= 0 || ySize <= 0 || height <= 0) {
        // A grid without a cube: nothing to settle, so the board opens at once and, being empty,
        // is won as soon as play starts.
        blocks.clear();
        checkingInteract = true;
        return;
    }

    MaterialLibrary& library = scene().System<MaterialLibrary>();
    pool.BeginBuild();
    // Each item's picture is looked up once a build, not once a cube.
    std::vector<MaterialPtr> pictures(catalogue.listCubeItems.size());
    blockList.reserve(blockList.size() + blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        const int value = blocks[i];
        if (value == -1) continue;
        if (value < 1 || static_cast<size_t>(value) > catalogue.listCubeItems.size()) {
            Log::Error("board build: cell " + std::to_string(i) + " names item " + std::to_string(value) +
                       ", which the catalogue does not have");
            return;
        }
        Cube* b = pool.GetABlockObject(blockParent);
        if (b == nullptr) {
            Log::Error("board build: no cube template");
            return;
        }
        SceneObject* obj = b->gameObject();
        if (b->Mesh != nullptr) {
            MaterialPtr& picture = pictures[static_cast<size_t>(value) - 1];
            if (picture == nullptr)
                picture = library.Load(std::string(MaterialLibrary::kPicturePrefix) +
                                       catalogue.listCubeItems[static_cast<size_t>(value) - 1].icon_name);
            // The cube's own copy, made like the picture in place: the skin colours every cube apart.
            if (picture != nullptr) b->Mesh->SetOwnMaterial(0, *picture);
            else b->Mesh->SetSharedMaterial(nullptr);
        }
        b->ResetBlock();
        b->id = static_cast<int>(i);
        b->Value = value;
        const glm::vec3 p = GridPosition(static_cast<int>(i));
        const float sx = p.x < 0 ? -1.0f : 1.0f;
        const float sy = p.y < 0 ? -1.0f : 1.0f;
        obj->transform()->SetLocalPosition(12.0f * glm::vec3(p.x + sx, p.y + sy, p.z));
        b->targetPos = p;
        b->targetRot = glm::vec3(0);
        b->Turn = 0;
        b->StartFlyIn(Cube::GetDelayTime(xSize, ySize, height, p.x, p.y, p.z));
        b->moveTime = moveTime;
        blockList.push_back(obj);
        obj->SetActive(true);
    }
    checkingInteract = true;
    if (isRestore) RestoreTray();
    // The selected skin applies to every board, not only to the one on screen when it was picked.
    ChangeColor();
    marks.ApplyPictureMarks(true);
    // A new board is the level in progress from now on: a relaunch before the first move must not
    // bring back the board (and tray) that it replaced.
    if (!isRestore) SaveCurrentLevel();
}

void LevelController::ChangeColor() {
    if (events == nullptr) return;
    const SkinChoice choice = events->SelectedSkin();
    const std::string face = IsSkin(choice.skin) ? SkinFaceTexture(choice.skin) : std::string();
    for (SceneObject* obj : blockList) {
        const Cube* b = obj->GetComponent<Cube>();
        if (b == nullptr || b->id < 0 || static_cast<size_t>(b->id) >= blocks.size() ||
            !HoldsItem(blocks[static_cast<size_t>(b->id)]))
            continue;
        DressCube(*obj, choice, face);
    }
}

void LevelController::DressCube(SceneObject& cube, const SkinChoice& choice, const std::string& face) {
    const Cube* block = cube.GetComponent<Cube>();
    MeshRenderer* mesh = block != nullptr && block->Mesh != nullptr ? block->Mesh : cube.GetComponentInChildren<MeshRenderer>(true);
    if (mesh == nullptr) return;
    glm::vec4 colour{1, 1, 1, 1};
    const int skin = choice.skin;
    if (skin >= 0 && skin <= kLastColouredSkin && choice.paletteSize > 0) {
        const int k = choice.colour;
        const int pick = k >= 0 && k <= 3 ? k : scene().random().Range(4);
        if (static_cast<size_t>(pick) < choice.paletteSize) colour = choice.palette[static_cast<size_t>(pick)];
    }
    const std::vector<MaterialPtr>& materials = mesh->materials();
    for (size_t i = 0; i < 3 && i < materials.size(); ++i) {
        Material* m = materials[i].get();
        if (m == nullptr) continue;
        m->SetColor(colour);
        if (m->detailTexture != face) {
            m->detailTexture = face;
            m->MarkChanged();
        }
    }
}

void LevelController::ForgetCube(SceneObject* cube) {
    std::erase(blockList, cube);
    pool.Forget(cube);
}

bool LevelController::CheckStart() const {
    for (SceneObject* obj : blockList) {
        const Cube* b = obj->GetComponent<Cube>();
        if (b == nullptr) continue;
        if (b->id < 0 || static_cast<size_t>(b->id) >= blocks.size() || !HoldsItem(blocks[static_cast<size_t>(b->id)]))
            continue;
        if (!b->canInteract) return false;
    }
    return true;
}

bool LevelController::CheckEndGame() const { return std::none_of(blocks.begin(), blocks.end(), HoldsItem); }

void LevelController::Update() {
    if (checkingInteract && CheckStart()) {
        holds.SetStartGate(true);
        checkingInteract = false;
    }
    if (started && CheckEndGame() && challenge && challengeBoard.onChallengeCleared) {
        // A challenge stage is no level: it records no win and moves no level on.
        holds.SetStartGate(false);
        challengeBoard.onChallengeCleared();
        return;
    }
    if (started && CheckEndGame()) {
        {
            // The whole win in one transaction when the board is cleared: the snapshot dropped, the
            // next level unlocked and made the one to open, the stars and coins paid. Closing the
            // game at the victory popup, the card or an ad after it loses none of it.
            PrefStore* prefs = scene().prefs();
            std::optional<PrefStore::Transaction> transaction;
            if (prefs != nullptr) transaction.emplace(*prefs);
            RemoveCachedLevel();
            if (events != nullptr) events->OnLevelWon(currentLevel);
            if (prefs != nullptr) {
                levelToOpenBeforeWin_ = keys::CurrentLevel.Get(*prefs);
                keys::CurrentLevel.Set(*prefs, NextLevelAfter(currentLevel));
            }
            if (transaction && !transaction->Commit()) Log::Error("the won level could not be stored");
        }
        holds.SetStartGate(false);
        if (events != nullptr) events->OnVictory();
    }
}

void LevelController::ClearAllBlock(bool /*reloadEndless*/) {
    checkingInteract = false;
    holds.SetStartGate(false);
    blocks.clear();
    blockList.clear();
    pool.FreeAll();
    if (blockParent == nullptr) return;
    blockParent->SetLocalEulerAngles({-10, 10, 0});
    // Every new board faces the player, however the last one was left turned or spinning.
    if (Transform* pivot = blockParent->parent(); pivot != nullptr) {
        pivot->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (RigidBody* body = pivot->gameObject()->GetComponent<RigidBody>()) body->angularVelocity = glm::vec3(0.0f);
    }
}

float LevelController::StackTurnDegrees() const {
    const Transform* pivot = blockParent != nullptr ? blockParent->parent() : nullptr;
    if (pivot == nullptr) return 0.0f;
    const float w = std::min(1.0f, std::abs(pivot->localRotation().w));
    return 2.0f * std::acos(w) * 180.0f / 3.14159265f;
}

int LevelController::NextLevelAfter(int level) const {
    // The content ends before maxLevel; after its last level the levels start again from the first.
    return level + 1 < maxLevel && level >= 0 ? level + 1 : 1;
}

void LevelController::GetNextLevel() {
    levelToOpenBeforeWin_ = 0;
    currentLevel = NextLevelAfter(currentLevel);
    if (PrefStore* prefs = scene().prefs(); prefs != nullptr) keys::CurrentLevel.Set(*prefs, currentLevel);
    if (events != nullptr) events->OnBoardCleared();
    ClearAllBlock();
    StartLoad();
    if (events != nullptr) events->OnLevelLeft();
}

void LevelController::RestartLevel() {
    // A replay of the level just won: the level to open goes back to what it was before the win. Any
    // other restart (a level chosen from the selection included) leaves it alone.
    if (PrefStore* prefs = scene().prefs(); prefs != nullptr && levelToOpenBeforeWin_ > 0)
        keys::CurrentLevel.Set(*prefs, levelToOpenBeforeWin_);
    levelToOpenBeforeWin_ = 0;
    ClearAllBlock();
    if (events != nullptr) events->OnBoardCleared();
    StartLoad();
    if (events != nullptr) events->OnLevelLeft();
}

glm::vec3 LevelController::GetOriginPos(int id) const {
    const int x = id % xSize;
    const int y = (id / xSize) % ySize;
    const int z = id / (xSize * ySize);
    auto axis = [](int size, int v) { return static_cast<float>((1 - size % 2) * 5 + (v - size / 2) * 10); };
    return {axis(ySize, y), axis(height, z), axis(xSize, x)};
}

}  // namespace mw

namespace mw {

std::vector<Cube*> LevelController::GetAHint(const std::vector<Cube*>& ListSelect) const {
    std::vector<Cube*> result(ListSelect.begin(), ListSelect.end());
    if (result.size() > 2) return result;
    // A partner must still stand on the board: a cube shrinking away or in the tray is no partner.
    auto onBoard = [this](const Cube* b) {
        return b->gameObject()->activeInHierarchy() && b->PositionSelect < 0 && b->id >= 0 &&
               static_cast<size_t>(b->id) < blocks.size() && blocks[static_cast<size_t>(b->id)] == b->Value;
    };
    if (result.empty()) {
        for (SceneObject* obj : pool.PoolBlockObject()) {
            Cube* b = obj->GetComponent<Cube>();
            if (b != nullptr && onBoard(b)) {
                result.push_back(b);
                break;
            }
        }
        if (result.empty()) return result;
    }
    for (SceneObject* obj : pool.PoolBlockObject()) {
        if (result.size() >= 3) break;
        Cube* b = obj->GetComponent<Cube>();
        if (b == nullptr || !onBoard(b) || b->Value != result.front()->Value) continue;
        if (std::find(result.begin(), result.end(), b) != result.end()) continue;
        result.push_back(b);
    }
    return result;
}

}  // namespace mw
