// ChallengeController: the arrow challenge's stages on the board.
#include "play/ChallengeController.h"

#include "board/LevelController.h"
#include "levelgen/LevelCheck.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SoleInstance.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderComponents.h"
#include "play/Block.h"
#include "store/StoreKeys.h"
#include "play/GameController.h"
#include "screens/PopupComplete.h"
#include "screens/SettingController.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace mw {
namespace {

// An arrow's direction in the stack's frame: grid x, y and z are the stack's.
glm::vec3 ArrowDirection(int type) {
    // The types come in pairs, one pair an axis: z, x, then y, with the odd type pointing to the
    // negative side. Anything else falls back to down, the direction of an unturned cube.
    switch (type) {
        case 1: return {0, 0, -1};
        case 2: return {0, 0, 1};
        case 3: return {-1, 0, 0};
        case 4: return {1, 0, 0};
        case 5: return {0, -1, 0};
        case 6: return {0, 1, 0};
        default: return {0, -1, 0};
    }
}

constexpr float kCubeSize = 9.4f;   // a cube's edge on the board (10 units a cell)
constexpr float kMinBounce = 3.0f;  // a blocked cube still visibly moves

}  // namespace

ChallengeController* ChallengeController::Instance = nullptr;

void ChallengeController::Awake() { ClaimSoleInstance(Instance, *this, "challenge controller"); }

void ChallengeController::OnDestroy() { ReleaseSoleInstance(Instance, *this); }

void ChallengeController::Start() {
    // A refused second one, should it be switched on again, still takes nothing over.
    if (Instance != this) return;
    LoadStages();
    if (levelController != nullptr) levelController->challengeBoard.onChallengeCleared = [this] { OnCleared(); };
}

void ChallengeController::Update() {
    // A level chosen elsewhere (the level selection) ends the stage: its marks go with it.
    if (stage_ >= 0 && !InStage()) {
        // Resetting stage_ makes the condition false from the next frame on, so this clean-up runs
        // once.
        stage_ = -1;
        SetMarks(false);
        RestoreCubes();
    }
}

bool ChallengeController::LoadStages() {
    stages_.clear();
    const AssetData data = Assets(scene().contentDir()).LoadText(stagesAsset);
    if (!data) {
        Log::Warning("challenge stages " + stagesAsset + ": " + AssetStatusName(data.status) + "; no challenge");
        return false;
    }
    try {
        stages_ = ParseChallengeStages(data.bytes);
    } catch (const LevelLineError& e) {
        Log::Error("challenge stages " + stagesAsset + ": " + e.what() + "; no challenge");
        return false;
    }
    if (game != nullptr) {
        std::vector<int> rewards;
        for (const ChallengeStage& s : stages_) rewards.push_back(s.reward);
        game->UseChallengeRewards(std::move(rewards));
    }
    return true;
}

bool ChallengeController::Claimed(int stageIndex) const {
    if (game == nullptr) return false;
    const std::vector<int>& claimed = game->claimedChallenges();
    return std::find(claimed.begin(), claimed.end(), stageIndex) != claimed.end();
}

bool ChallengeController::InStage() const { return stage_ >= 0 && levelController != nullptr && levelController->challenge; }

glm::vec3 ChallengeController::ArrowEuler(int type) {
    // The quarter turns whose down axis is each direction, found once in the engine's own
    // convention of Euler angles.
    static const std::array<glm::vec3, 7> table = [] {
        // Tries the 64 combinations of quarter turns for each arrow and keeps the first that turns
        // local down onto the wanted direction. Type 5 already points down, so it matches at (0,
        // 0, 0). The static table means the search runs once.
        std::array<glm::vec3, 7> t{};
        for (int type = 1; type <= 6; ++type) {
            const glm::vec3 want = ArrowDirection(type);
            bool found = false;
            for (int a = 0; a < 4 && !found; ++a)
                for (int b = 0; b < 4 && !found; ++b)
                    for (int c = 0; c < 4 && !found; ++c) {
                        const glm::vec3 e(90.0f * a, 90.0f * b, 90.0f * c);
                        // The tolerance only absorbs rounding: two different axis directions lie
                        // at least 1.41 apart, so no wrong turn can pass.
                        if (glm::length(EulerToQuat(e) * glm::vec3(0, -1, 0) - want) < 1e-3f) {
                            t[static_cast<size_t>(type)] = e;
                            found = true;
                        }
                    }
        }
        return t;
    }();
    // The test also keeps the index inside the table.
    return IsArrow(type) ? table[static_cast<size_t>(type)] : glm::vec3(0);
}

// Gives 0 for a cell outside the board and for a value that is no arrow, so callers can pass any
// id.
int ChallengeController::ArrowAt(int cell) const {
    if (levelController == nullptr || cell < 0 || static_cast<size_t>(cell) >= levelController->blocks.size()) return 0;
    const int v = levelController->blocks[static_cast<size_t>(cell)];
    return IsArrow(v) ? v : 0;
}

void ChallengeController::RestoreCubes() {
    if (levelController == nullptr) return;
    for (SceneObject* o : levelController->pool.PoolBlockObject())
        if (Block* b = o->GetComponent<Block>(); b != nullptr && b->Mesh != nullptr && b->Mesh->mesh() != Mesh::SharedCube())
            b->Mesh->SetMesh(Mesh::SharedCube());
}

void ChallengeController::SetMarks(bool shown) {
    if (levelController != nullptr && levelController->challengeBoard.wrongMoveUI != nullptr) levelController->challengeBoard.wrongMoveUI->SetActive(shown);
}

void ChallengeController::PlayStage(int index) {
    if (levelController == nullptr || game == nullptr || index < 0 || static_cast<size_t>(index) >= stages_.size()) return;
    LevelController& level = *levelController;
    if (!level.challenge) {
        // The normal level's snapshot is what brings it back; nothing writes it during the stage.
        level.SaveCurrentLevel();
        level.challenge = true;
    }
    stage_ = index;
    lost_ = false;
    won_ = false;
    const ChallengeStage& s = stages_[static_cast<size_t>(index)];
    level.challengeBoard.ResetWrongMoves();
    if (level.events != nullptr) level.events->OnBoardCleared();
    level.ClearAllBlock();
    LevelEvents& announce = *game;
    announce.OnLevelClock(0);
    announce.OnLevelLabel("stage.label", {{"stage", std::to_string(s.id)}});
    game->flow().EndCombo();
    level.xSize = s.level.xSize;
    level.ySize = s.level.ySize;
    level.height = s.level.height;
    level.blocks = s.level.cells;
    level.SetLevel(false);

    // Every cube wears the arrow and is turned so that it leaves along it.
    MaterialLibrary& library = scene().System<MaterialLibrary>();
    MaterialPtr arrow = library.Load(arrowPicture);
    if (!arrow) {
        arrow = std::make_shared<Material>(arrowPicture, shaders::kCube);
        arrow->mainTexture = arrowPicture;
        library.Register(arrowPicture, arrow);
    }
    for (SceneObject* o : level.blockList) {
        Block* b = o->GetComponent<Block>();
        if (b == nullptr) continue;
        b->targetRot = ArrowEuler(ArrowAt(b->id));
        if (b->Mesh != nullptr) {
            b->Mesh->SetMesh(Mesh::SharedSideCube());
            std::vector<MaterialPtr> materials = b->Mesh->sharedMaterials();
            if (materials.empty()) materials.resize(1);
            materials[0] = arrow;
            b->Mesh->SetSharedMaterials(std::move(materials));
        }
    }
    level.challengeBoard.ShowChallengeUI();
}

void ChallengeController::Tap(Block& cube) {
    if (!InStage() || lost_ || won_ || levelController == nullptr || !levelController->started) return;
    LevelController& level = *levelController;
    const int type = ArrowAt(cube.id);
    if (type == 0) return;
    if (SettingController* settings = peers().settings.get(); settings != nullptr) settings->Haptic();
    const int blocker = FirstInWay(level.blocks, level.xSize, level.ySize, level.height, cube.id, type);
    if (blocker < 0) {
        level.blocks[static_cast<size_t>(cube.id)] = 0;
        cube.MoveAway();
        return;
    }
    // A bounce toward the cube in the way, and back.
    const glm::vec3 from = level.GridPosition(cube.id);
    const glm::vec3 to = level.GridPosition(blocker);
    const float gap = std::max(kMinBounce, glm::length(to - from) - kCubeSize);
    cube.FailMove(from + glm::normalize(to - from) * gap);
    level.challengeBoard.ChallengeWrongMove();
    if (level.challengeBoard.WrongMoves() >= kWrongMovesToLose) Lose();
}

void ChallengeController::OnCleared() {
    if (!InStage() || won_ || game == nullptr) return;
    won_ = true;
    levelController->holds.SetStartGate(false);
    game->ShowPopupNext(true, stage_, true);
    if (popupComplete != nullptr) popupComplete->ShowFx(game->lastCoinAdd(), true, true);
}

// stage_ is kept, so the stage still counts as being on the board and Retry knows which to replay;
// Tap refuses cubes through lost_ meanwhile.
void ChallengeController::Lose() {
    lost_ = true;
    if (popupComplete != nullptr) popupComplete->ShowFx(0, true, false);
}

void ChallengeController::Retry() {
    if (stage_ >= 0) PlayStage(stage_);
}

void ChallengeController::BackToLevel() {
    if (levelController == nullptr) return;
    LevelController& level = *levelController;
    stage_ = -1;
    level.challenge = false;
    level.challengeBoard.ResetWrongMoves();
    SetMarks(false);
    if (level.events != nullptr) level.events->OnBoardCleared();
    level.ClearAllBlock();
    RestoreCubes();
    const PrefStore* prefs = scene().prefs();
    if (prefs != nullptr && keys::CachedLevel.Get(*prefs) == level.currentLevel && level.currentLevel >= 2) {
        level.LoadCachedLevel();
    } else {
        level.RestartLevel();
    }
}

}  // namespace mw
