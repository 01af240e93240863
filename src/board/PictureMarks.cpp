// PictureMarks: the picture assist's marks on the cubes of the board and the tray.
#include "board/PictureMarks.h"

#include "board/LevelController.h"

#include "board/PlayChoices.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderComponents.h"
#include "board/Cube.h"

#include <algorithm>
#include <cstdio>

namespace mw {

std::string PictureMarks::MarkName(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "UI/Marks/Mark%02d", index + 1);
    return name;
}

void PictureMarks::ApplyPictureMarks(bool newBoard) {
    std::vector<Cube*> cubes;
    for (SceneObject* obj : level_.pool.PoolBlockObject()) {
        if (!obj->activeInHierarchy()) continue;
        if (Cube* b = obj->GetComponent<Cube>(); b != nullptr && b->Value >= 1) cubes.push_back(b);
    }
    if (newBoard) markedValues_.clear();
    // By item value, so that a restored board numbers its pictures as it did before.
    for (const Cube* b : cubes)
        if (std::find(markedValues_.begin(), markedValues_.end(), b->Value) == markedValues_.end())
            markedValues_.push_back(b->Value);
    if (newBoard) std::sort(markedValues_.begin(), markedValues_.end());

    for (Cube* b : cubes) {
        MeshRenderer* mesh = b->Mesh;
        if (mesh == nullptr || mesh->sharedMaterials().empty() || mesh->sharedMaterials().front() == nullptr) continue;
        const auto index = std::find(markedValues_.begin(), markedValues_.end(), b->Value) - markedValues_.begin();
        const std::string mark = PlayChoices::pictureMarks && index < kMarkCount ? MarkName(static_cast<int>(index)) : std::string();
        if (mesh->sharedMaterials().front()->markTexture == mark) continue;
        // The cube's own copy: the picture's material is shared with the cubes of other levels.
        Material* material = mesh->material();
        material->markTexture = mark;
        material->MarkChanged();
    }
}

}  // namespace mw
