// ShapeEditor: the in-game shape editor's cubes, the shape lines it saves, and the level-line check.
#include "board/ShapeEditor.h"

#include "board/LevelController.h"
#include "levelgen/LevelCheck.h"
#include "levelgen/LevelFiles.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <filesystem>

namespace mw {
namespace {

constexpr float kCell = 10.0f;  // grid step of the stack's local frame

std::filesystem::path ToolsFile(const ShapeEditor& editor, const char* name) {
    std::filesystem::path folder = editor.folder;
    if (folder.empty() && !editor.level().scene().dataDir().empty()) folder = std::filesystem::path(editor.level().scene().dataDir()) / "levelgen";
    if (folder.empty()) return {};
    return folder / name;
}

bool AppendTool(const ShapeEditor& editor, const char* name, const std::string& lines) {
    const std::filesystem::path file = ToolsFile(editor, name);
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

glm::ivec3 RoundedLocal(const Transform* t) {
    const glm::vec3 p = t->localPosition();
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)), static_cast<int>(std::lround(p.z))};
}

}  // namespace

bool ShapeEditor::CheckValidLevel(const std::string& levelTxt) const {
    try {
        return mw::CheckValidLevel(levelTxt);
    } catch (const LevelLineError& e) {
        Log::Warning(std::string("CheckValidLevel: ") + e.what());
        return false;
    }
}

bool ShapeEditor::SpawnBlock(const RaycastHit& hit, Transform* blockT) {
    if (blockT == nullptr || !level_.pool.makeBlock || level_.blockParent == nullptr) return false;
    const glm::vec3 local = glm::inverse(blockT->rotation()) * hit.normal * kCell + blockT->localPosition();
    const glm::ivec3 at{static_cast<int>(std::lround(local.x)), static_cast<int>(std::lround(local.y)),
                        static_cast<int>(std::lround(local.z))};
    for (SceneObject* o : level_.blockList)
        if (o != nullptr && RoundedLocal(o->transform()) == at) return false;
    SceneObject* cube = level_.pool.makeBlock(level_.blockParent);
    if (cube == nullptr) return false;
    cube->transform()->SetLocalEulerAngles({0, 0, 0});
    cube->transform()->SetLocalPosition(glm::vec3(at));
    cube->SetActive(true);
    level_.blockList.push_back(cube);
    return true;
}

void ShapeEditor::SpawnRootBlock() {
    if (!level_.pool.makeBlock || level_.blockParent == nullptr) return;
    SceneObject* cube = level_.pool.makeBlock(level_.blockParent);
    if (cube == nullptr) return;
    cube->transform()->SetLocalEulerAngles({0, 0, 0});
    cube->transform()->SetLocalPosition({0, 0, 0});
    cube->SetActive(true);
    level_.blockList.push_back(cube);
}

std::string ShapeEditor::GenerateShapeData() {
    // The grid's first axis is the objects' local z, its second their local x, its third their y.
    std::vector<glm::ivec3> cells;  // (z, x, y) / 10 of every cube
    for (SceneObject* o : level_.blockList) {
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

void ShapeEditor::BoxShapeGenerate() {
    std::string lines;
    for (const std::string& l : FullBoxLines()) lines += l + "\n";
    AppendTool(*this, "shape.txt", lines);
}

}  // namespace mw
