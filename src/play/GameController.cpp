// GameController: start-up, the per-frame tray spin, the explosion pool and the combo label.
#include "play/GameController.h"

#include "board/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"
#include "screens/PopupContinue.h"
#include "screens/PopupVictory.h"
#include "screens/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "store/StoredLimits.h"
#include "store/StoreKeys.h"

#include <string>

namespace mw {

GameController* GameController::Instance = nullptr;

void GameController::Awake() {
    if (Instance != nullptr) return;
    Instance = this;
    PlayRequests::current = this;
    SkinWallet::current = this;
    ListenToLevel();
}

void GameController::Start() {
    if (Instance == this) ListenToLevel();
    wallet_.Load();
    LoadStoredProgress();
    LoadSkinsAndFeatures();
    // A new player goes straight into the tutorial level; everyone else starts on the home screen,
    // over the board of the level they are on, which waits under it.
    if (const PrefStore* prefs = scene().prefs(); prefs != nullptr && keys::Tutorial.Get(*prefs) != 0) ShowHome();
    SetTextHint();
    SetTextUndo();
    ShowStars();
}

void GameController::Update() {
    if (input().GetKeyDown("space")) OnButtonHint();
    if (levelController != nullptr && levelController->started) {
        // The tray slots stay still: a cube in the tray faces the camera in its own well (turned, a
        // cube reaches into the next well and one picture reads as two).
        RunClockAndCombo();
    } else if (SoundController::Instance != nullptr && SoundController::Instance->Alert != nullptr) {
        SoundController::Instance->Alert->volume = 0;
    }
    HandleKeys();
    CheckMouse();
    HandleHold();
}

PrefStore* GameController::SceneStore() const { return scene().prefs(); }

void GameController::ShowStars() {
    if (parts_.starCount != nullptr) parts_.starCount->text = std::to_string(wallet_.stars());
}

void GameController::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    if (PlayRequests::current == this) PlayRequests::current = nullptr;
    if (SkinWallet::current == this) SkinWallet::current = nullptr;
}

}  // namespace mw
