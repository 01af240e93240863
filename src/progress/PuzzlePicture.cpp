#include "progress/PuzzlePicture.h"

#include "platform/core/SceneObject.h"
#include "progress/Data.h"

namespace mw {

void PuzzlePicture::SetPieces() {
    const Data* data = peers().data.get();
    for (size_t i = 0; i < puzzleFragments.size(); ++i) {
        if (puzzleFragments[i] == nullptr) continue;
        const bool collected = data != nullptr && data->HaveFragment(puzzleId, picId, static_cast<int>(i));
        puzzleFragments[i]->SetActive(!collected);
    }
}

int PuzzlePicture::CoversShown() const {
    int n = 0;
    // Counts each cover's own switch, even while the view itself is off.
    for (const SceneObject* cover : puzzleFragments) n += cover != nullptr && cover->activeSelf() ? 1 : 0;
    return n;
}

}  // namespace mw
