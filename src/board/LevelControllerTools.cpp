// LevelController: the arrow rules (free path, automatic escape), the challenge's wrong-move marks
// and the developer tools (the level checks, the shape editor, the generator's challenge modes).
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
namespace {

constexpr float kCell = 10.0f;  // grid step of the stack's local frame

std::filesystem::path ToolsFile(const LevelController& level, const char* name) {
    std::filesystem::path folder = level.toolsFolder;
    if (folder.empty() && !level.scene().dataDir().empty()) folder = std::filesystem::path(level.scene().dataDir()) / "levelgen";
    if (folder.empty()) return {};
    return folder / name;
}

bool AppendTool(const LevelController& level, const char* name, const std::string& lines) {
    const std::filesystem::path file = ToolsFile(level, name);
    if (file.empty()) {
        Log::Warning(std::string("no folder for the level tools' ") + name);
        return false;
    }
    std::string error;
    if (!AppendToFile(file, lines, error)) {
        Log::Error(error);
        return false;
    }
    return true;
}

void WriteTool(const LevelController& level, const char* name, const std::string& text) {
    const std::filesystem::path file = ToolsFile(level, name);
    std::string error;
    if (file.empty() || !WriteWholeFile(file, text, error)) Log::Error(file.empty() ? "no folder for the level tools" : error);
}

glm::ivec3 RoundedLocal(const Transform* t) {
    const glm::vec3 p = t->localPosition();
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), static_cast<int>(std::lround(p.z))};
}

}  // namespace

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

void LevelController::ChallengeWrongMove() {
    if (!started || wrongMove > 4) return;
    const int mark = 4 - wrongMove;
    if (static_cast<size_t>(mark) < wrongMoveTracks.size() && wrongMoveTracks[static_cast<size_t>(mark)] != nullptr)
        wrongMoveTracks[static_cast<size_t>(mark)]->SetActive(true);
    ++wrongMove;
}

void LevelController::ShowChallengeUI() {
    for (size_t i = 0; i < wrongMoveTracks.size(); ++i) {
        if (i < lifeTracks.size() && lifeTracks[i] != nullptr) lifeTracks[i]->transform()->SetLocalScale(glm::vec3(0.0f));
        if (wrongMoveTracks[i] != nullptr) wrongMoveTracks[i]->SetActive(false);
    }
    if (wrongMoveUI != nullptr) wrongMoveUI->SetActive(true);
    StartCoroutine(ShowLifeFx());
}

Sequence LevelController::ShowLifeFx() {
    for (SceneObject* life : lifeTracks) {
        if (life != nullptr) scene().tweens().Scale(life, {0.9f, 0.9f, 1.0f}, 0.25f);
        co_await Wait(0.1f);
    }
}

void LevelController::GenChallengeLevel() {
    const int cells = xSize * ySize * height;
    const bool seedsFit = startIds.size() == escapeIds.size() &&
                          std::all_of(startIds.begin(), startIds.end(), [&](int id) { return id >= 0 && id < cells; }) &&
                          std::all_of(escapeIds.begin(), escapeIds.end(), IsArrow);
    if (generator == nullptr || cells <= 0 || static_cast<int>(blocks.size()) != cells || !seedsFit) {
        Log::Warning("GenChallengeLevel: no generator, or start ids and escape ids that do not fit the grid");
        return;
    }
    WriteTool(*this, "test.txt", generator->GenerateLevelChallenge(xSize, ySize, height, blocks, startIds, escapeIds) + "\n");
}

void LevelController::GenerateMulti() {
    const int cells = xSize * ySize * height;
    if (generator == nullptr || cells <= 0 || static_cast<int>(blocks.size()) != cells || multi < 1 ||
        static_cast<long long>(cells) * multi * multi * multi > kMaxLevelCells) {
        Log::Warning("GenerateMulti: no generator, or a grid or multi that does not fit");
        return;
    }
    WriteTool(*this, "test.txt", generator->GenerateLevelChallengeMulti(xSize, ySize, height, blocks, multi) + "\n");
}

bool LevelController::CheckValidLevel(const std::string& levelTxt) const {
    try {
        return mw::CheckValidLevel(levelTxt);
    } catch (const LevelLineError& e) {
        Log::Warning(std::string("CheckValidLevel: ") + e.what());
        return false;
    }
}

void LevelController::CheckValidAllLevel() {
    const AssetData data = Assets(scene().contentDir()).LoadText("levelnew");
    if (!data) {
        Log::Warning(std::string("CheckValidAllLevel: levelnew: ") + AssetStatusName(data.status));
        return;
    }
    try {
        AppendTool(*this, "results.txt", CheckLevelLines(data.bytes));
    } catch (const LevelLineError& e) {
        // Nothing is appended: a partial result would read as a whole one.
        Log::Warning(std::string("CheckValidAllLevel: levelnew ") + e.what());
    }
}

bool LevelController::SpawnBlock(const RaycastHit& hit, Transform* blockT) {
    if (blockT == nullptr || !makeBlock || blockParent == nullptr) return false;
    const glm::vec3 local = glm::inverse(blockT->rotation()) * hit.normal * kCell + blockT->localPosition();
    const glm::ivec3 at{static_cast<int>(std::lround(local.x)), static_cast<int>(std::lround(local.y)),
                        static_cast<int>(std::lround(local.z))};
    for (SceneObject* o : blockList)
        if (o != nullptr && RoundedLocal(o->transform()) == at) return false;
    SceneObject* cube = makeBlock(blockParent);
    if (cube == nullptr) return false;
    cube->transform()->SetLocalEulerAngles({0, 0, 0});
    cube->transform()->SetLocalPosition(glm::vec3(at));
    cube->SetActive(true);
    blockList.push_back(cube);
    return true;
}

void LevelController::SpawnRootBlock() {
    if (!makeBlock || blockParent == nullptr) return;
    SceneObject* cube = makeBlock(blockParent);
    if (cube == nullptr) return;
    cube->transform()->SetLocalEulerAngles({0, 0, 0});
    cube->transform()->SetLocalPosition({0, 0, 0});
    cube->SetActive(true);
    blockList.push_back(cube);
}

void LevelController::SetEditLevel() {
    ClearAllBlock();
    blocks.assign(static_cast<size_t>(std::max(0, xSize * ySize * height)), 1);
    SetLevel(false);
}

std::string LevelController::GenerateShapeData() {
    // The grid's first axis is the objects' local z, its second their local x, its third their y.
    std::vector<glm::ivec3> cells;  // (z, x, y) / 10 of every cube
    for (SceneObject* o : blockList) {
        if (o == nullptr) continue;
        const glm::ivec3 p = RoundedLocal(o->transform());
        cells.push_back({p.z / 10, p.x / 10, p.y / 10});
    }
    glm::ivec3 lo(0), hi(0);
    for (const glm::ivec3& c : cells) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    Log::Info(std::to_string(lo.x * 10) + ":" + std::to_string(lo.y * 10) + ":" + std::to_string(lo.z * 10));
    // Sized by the extent rather than by the number of distinct values, so that a gap in a row
    // cannot push a cube past the end of the grid.
    const glm::ivec3 n = cells.empty() ? glm::ivec3(0) : hi - lo + 1;
    if (static_cast<long long>(n.x) * n.y * n.z > kMaxLevelCells) {
        Log::Warning("GenerateShapeData: the edited shape is too large for a level line");
        return {};
    }
    std::vector<int> grid(static_cast<size_t>(n.x) * n.y * n.z, -1);
    for (const glm::ivec3& c : cells) {
        const glm::ivec3 d = c - lo;
        grid[static_cast<size_t>(d.x + n.x * (n.y * d.z + d.y))] = 1;
    }
    const std::string line = FormatLevelLine(n.x, n.y, n.z, grid);
    Log::Info(line);
    AppendTool(*this, "shape.txt", line + "\n");
    return line;
}

void LevelController::BoxShapeGenerate() {
    std::string lines;
    for (const std::string& l : FullBoxLines()) lines += l + "\n";
    AppendTool(*this, "shape.txt", lines);
}

}  // namespace mw
