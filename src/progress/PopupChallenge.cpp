#include "progress/PopupChallenge.h"

#include "board/LevelController.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "screens/PlayRequests.h"
#include "screens/SoundController.h"

namespace mw {

void PopupChallenge::Start() {
    if (canvas != nullptr && scrollView != nullptr)
        scrollView->SetSizeDelta({scrollView->sizeDelta().x, canvas->rect().height * kViewShare});
}

void PopupChallenge::RefreshTicks() {
    // With no claimed callback set, every tick is hidden.
    for (size_t i = 0; i < ticks.size(); ++i)
        if (ticks[i] != nullptr) ticks[i]->SetActive(claimed && claimed(static_cast<int>(i)));
}

void PopupChallenge::Show() {
    if (LevelController* level = peers().level.get()) level->holds.HoldPlay(PlayHold::Screen);
    RefreshTicks();
    slide_.In(*this);
}

void PopupChallenge::HideFx() {
    if (LevelController* level = peers().level.get()) level->holds.ReleasePlay(PlayHold::Screen);
    if (!gameObject()->activeInHierarchy()) return;
    slide_.Out(*this, [this] { Hide(); });
}

void PopupChallenge::Hide() { gameObject()->SetActive(false); }

void PopupChallenge::OnButtonBack() {
    if (SoundController* sound = peers().sound.get()) sound->PlaySoundClick();
    HideFx();
    if (openedFromHome && onBack) onBack();
}

void PopupChallenge::OnButtonStage(int index) {
    if (SoundController* sound = peers().sound.get()) sound->PlaySoundClick();
    HideFx();
    if (playStage) playStage(index);
}

void PopupChallenge::OnDisable() {
    if (LevelController* level = peers().level.get()) level->holds.ReleasePlay(PlayHold::Screen);
}

}  // namespace mw
