#include "progress/PopupPuzzle.h"

#include "board/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/Data.h"
#include "progress/PuzzlePicture.h"
#include "screens/PlayRequests.h"
#include "screens/SoundController.h"

#include <string>

namespace mw {

int PopupPuzzle::Collected(int puzzle) const {
    const Data* data = peers().data.get();
    if (data == nullptr || puzzle < 0 || puzzle >= static_cast<int>(data->puzzleDatas.size())) return 0;
    return data->puzzleDatas[static_cast<size_t>(puzzle)].Count();
}

void PopupPuzzle::Start() {
    if (scrollView != nullptr && canvas != nullptr)
        scrollView->SetSizeDelta({scrollView->sizeDelta().x, canvas->rect().height * kViewShare});
}

void PopupPuzzle::Show() {
    if (LevelController* level = peers().level.get()) level->holds.HoldPlay(PlayHold::Puzzles);
    const bool wasOn = gameObject()->activeSelf();
    slide_.In(*this);
    // Switched on just now, every picture set its covers; already up, they are read again here.
    if (wasOn)
        for (PuzzlePicture* picture : pictures)
            if (picture != nullptr) picture->SetPieces();
    Refresh();
}

void PopupPuzzle::Refresh() {
    // The labels set how many puzzles are visited: a null label still lets its skin marks update,
    // but marks beyond the end of progressLabels are not touched.
    for (size_t p = 0; p < progressLabels.size(); ++p) {
        const int count = Collected(static_cast<int>(p));
        if (progressLabels[p] != nullptr)
            progressLabels[p]->text = std::to_string(count) + " / " + std::to_string(PuzzleData::kPictures * PuzzleData::kFragments);
        // Puzzle p unlocks skin kFirstPuzzleSkin + p, so the skin ids must follow the puzzle
        // order. Without the callback the skin shows as locked.
        const bool owned = ownsSkin && ownsSkin(Data::kFirstPuzzleSkin + static_cast<int>(p));
        if (p < skinOwned.size() && skinOwned[p] != nullptr) skinOwned[p]->SetActive(owned);
        if (p < skinLocked.size() && skinLocked[p] != nullptr) skinLocked[p]->SetActive(!owned);
    }
}

void PopupPuzzle::HideFx() {
    if (LevelController* level = peers().level.get()) level->holds.ReleasePlay(PlayHold::Puzzles);
    if (!gameObject()->activeInHierarchy()) return;
    slide_.Out(*this, [this] { Hide(); });
}

void PopupPuzzle::Hide() { gameObject()->SetActive(false); }

void PopupPuzzle::OnButtonBack() {
    if (SoundController* sound = peers().sound.get()) sound->PlaySoundClick();
    HideFx();
    if (onBack) onBack();
}

void PopupPuzzle::OnDisable() {
    if (LevelController* level = peers().level.get()) level->holds.ReleasePlay(PlayHold::Puzzles);
}

}  // namespace mw
