// The continue popup: its fades and the outcomes of its buttons.
#include "screens/PopupContinue.h"

#include "board/LevelController.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "play/GameController.h"
#include "services/AnalyticsController.h"
#include "services/PluginController.h"

#include <functional>
#include <optional>
#include <string>

namespace mw {

namespace {
LevelController* CurrentLevelController() {
    return GameController::Instance != nullptr ? GameController::Instance->levelController : nullptr;
}
}  // namespace

void PopupContinue::Show() {
    if (LevelController* level = CurrentLevelController()) level->HoldPlay(PlayHold::ContinuePopup);
    gameObject()->SetActive(true);
    // A show that interrupts a fade-out takes over from it: its blocker goes and its outcome is dropped.
    if (Che != nullptr) Che->SetActive(false);
    Fade(0.0f, 1.0f, nullptr);
}

void PopupContinue::OnButtonWatch() {
    // Rewarded video 1: the gateway calls Hide(1) on the reward and Hide(0) when it fails to display.
    if (PluginController::Instance != nullptr) PluginController::Instance->XemVideo(1);
}

void PopupContinue::OnButtonContinue() {
    GameController* game = GameController::Instance;
    if (game == nullptr || game->TotalStar < kContinuePrice) return;
    // The price and what it buys are stored in one transaction at the press: the game ending during
    // the fade-out can neither keep the stars nor lose the continue.
    PrefStore* prefs = scene().prefs();
    std::optional<PrefStore::Transaction> transaction;
    if (prefs != nullptr) transaction.emplace(*prefs);
    game->TotalStar -= kContinuePrice;
    if (game->TextStar != nullptr) game->TextStar->text = std::to_string(game->TotalStar);
    if (prefs != nullptr) prefs->SetInt("TotalStar", game->TotalStar);
    game->ContinueLevel();
    if (transaction && !transaction->Commit()) Log::Error("the paid continue could not be stored");
    Hide(1);
}

void PopupContinue::Hide(int typeHide) {
    if (Che != nullptr) Che->SetActive(true);
    Fade(1.0f, 0.0f, &PopupContinue::DoneHide);
    // Read when the fade ends, so the last hide asked for decides.
    TypeHide = typeHide;
}

void PopupContinue::HideToHome() {
    if (Che != nullptr) Che->SetActive(true);
    Fade(1.0f, 0.0f, &PopupContinue::DoneHideToHome);
}

void PopupContinue::ChangeAlpha(float value) {
    if (Group != nullptr) Group->alpha = value;
}

void PopupContinue::DoneHide() {
    DoneHideToHome();
    // TypeHide 1: the continue was carried out when it was paid for (or earned); the popup's hold
    // went with it above, so play runs again.
    if (TypeHide == 0) {
        LevelController* level = CurrentLevelController();
        if (AnalyticsController::Instance != nullptr)
            AnalyticsController::Instance->LogEvent("Fail_Level_" + std::to_string(level != nullptr ? level->currentLevel : 0));
        if (level != nullptr) {
            // Dropped first: the new board's own snapshot must not be dropped with the lost one.
            level->RemoveCachedLevel();
            level->RestartLevel();
        }
    }
}

void PopupContinue::DoneHideToHome() {
    if (Che != nullptr) Che->SetActive(false);
    gameObject()->SetActive(false);
}

void PopupContinue::OnDisable() {
    if (LevelController* level = CurrentLevelController()) level->ReleasePlay(PlayHold::ContinuePopup);
}

void PopupContinue::Fade(float from, float to, void (PopupContinue::*done)()) {
    fade_.Start(*this, from, to, [this](float value) { ChangeAlpha(value); },
                done != nullptr ? std::function<void()>([this, done] { (this->*done)(); }) : std::function<void()>());
}

}  // namespace mw
