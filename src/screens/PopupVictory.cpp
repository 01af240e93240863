// The victory popup: its fades and where its two buttons lead.
#include "screens/PopupVictory.h"

#include "board/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "play/GameController.h"
#include "screens/SoundController.h"

namespace mw {

namespace {
LevelController* CurrentLevelController() {
    return GameController::Instance != nullptr ? GameController::Instance->levelController : nullptr;
}
void PlayClick() {
    if (SoundController::Instance != nullptr) SoundController::Instance->PlaySoundClick();
}
}  // namespace

void PopupVictory::Show() {
    if (LevelController* level = CurrentLevelController()) level->HoldPlay(PlayHold::VictoryPopup);
    gameObject()->SetActive(true);
    if (Che != nullptr) Che->SetActive(false);
    Fade(0.0f, 1.0f, nullptr);
}

void PopupVictory::OnButtonNext() {
    PlayClick();
    Hide(0);
}

void PopupVictory::OnButtonRestart() {
    PlayClick();
    Hide(1);
}

void PopupVictory::Hide(int typeHide) {
    if (Che != nullptr) Che->SetActive(true);
    Fade(1.0f, 0.0f, &PopupVictory::DoneHide);
    TypeHide = typeHide;
}

void PopupVictory::HideToHome() {
    if (Che != nullptr) Che->SetActive(true);
    Fade(1.0f, 0.0f, &PopupVictory::DoneHideToHome);
}

void PopupVictory::ChangeAlpha(float value) {
    if (Group != nullptr) Group->alpha = value;
}

void PopupVictory::DoneHide() {
    DoneHideToHome();
    if (TypeHide == 0 && onNext) {
        onNext();
        return;
    }
    LevelController* level = CurrentLevelController();
    if (level == nullptr) return;
    if (TypeHide == 0)
        level->GetNextLevel();
    else
        level->RestartLevel();
}

void PopupVictory::DoneHideToHome() {
    if (Che != nullptr) Che->SetActive(false);
    gameObject()->SetActive(false);
}

void PopupVictory::OnDisable() {
    if (LevelController* level = CurrentLevelController()) level->ReleasePlay(PlayHold::VictoryPopup);
}

void PopupVictory::Fade(float from, float to, void (PopupVictory::*done)()) {
    fade_.Start(*this, from, to, [this](float value) { ChangeAlpha(value); },
                done != nullptr ? std::function<void()>([this, done] { (this->*done)(); }) : std::function<void()>());
}

}  // namespace mw
