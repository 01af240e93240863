// The victory popup: where its two buttons lead.
#include "screens/PopupVictory.h"

#include "board/LevelController.h"
#include "screens/PlayRequests.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/SoundController.h"

namespace mw {

namespace {
void PlayClick(const PlayContext& peers) {
    if (SoundController* sound = peers.sound.get()) sound->PlaySoundClick();
}
}  // namespace

void PopupVictory::OnButtonNext() {
    PlayClick(peers());
    Hide(VictoryOutcome::NextLevel);
}

void PopupVictory::OnButtonRestart() {
    PlayClick(peers());
    Hide(VictoryOutcome::Replay);
}

void PopupVictory::ChangeAlpha(float value) {
    if (Group != nullptr) Group->alpha = value;
}

void PopupVictory::CarryOut(VictoryOutcome outcome) {
    if (outcome == VictoryOutcome::NextLevel && onNext) {
        onNext();
        return;
    }
    LevelController* level = peers().level.get();
    if (level == nullptr) return;
    if (outcome == VictoryOutcome::NextLevel)
        level->GetNextLevel();
    else
        level->RestartLevel();
}

}  // namespace mw
