// GameController: start-up, the frame, the explosion pool and the wiring of its pieces.
#include "play/GameController.h"

#include "board/LevelController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/DestroyWatch.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SoleInstance.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "play/ChallengeController.h"
#include "platform/prefs/PrefStore.h"
#include "screens/SoundController.h"
#include "store/StoreKeys.h"

namespace mw {

GameController* GameController::Instance = nullptr;

void GameController::Awake() {
    if (!ClaimSoleInstance(Instance, *this, "gameplay controller")) return;
    ListenToLevel();
}

void GameController::Start() {
    if (Instance == this) ListenToLevel();
    wallet_.Load();
    skins_.Load();
    LoadChallengeClaims();
    features_.Load();
    // A new player goes straight into the tutorial level; everyone else starts on the home screen,
    // over the board of the level they are on, which waits under it.
    if (const PrefStore* prefs = scene().prefs(); prefs != nullptr && keys::Tutorial.Get(*prefs) != 0)
        screens_.ShowHome();
    ShowBoosters();
    ShowStars();
}

void GameController::Update() {
    // The key is the hint button's: it does nothing while a screen, a popup or an advertisement
    // holds play, as the covered button cannot be pressed then.
    if (input().GetKeyDown("space") && levelController != nullptr && !levelController->holds.PlayHeld()) OnButtonHint();
    if (levelController != nullptr && levelController->started) {
        // The tray slots stay still: a cube in the tray faces the camera in its own well (turned, a
        // cube reaches into the next well and one picture reads as two).
        const float dt = time().deltaTime;
        RunClock(dt);
        flow_.RunCombo(dt);
    } else if (SoundController* sound = peers().sound.get(); sound != nullptr && sound->Alert != nullptr) {
        sound->Alert->volume = 0;
    }
    input_.Update();
}

void GameController::OnDestroy() {
    // The handles to it (the level's events, the gateway's, the play context's) read null by
    // themselves.
    ReleaseSoleInstance(Instance, *this);
}

bool GameController::InChallengeStage() const {
    const ChallengeController* challenge = peers().challenge.get();
    return challenge != nullptr && challenge->InStage();
}

bool GameController::AttemptInProgress() const {
    return !InChallengeStage() && (!flow_.tray().empty() || flow_.tray().TurnGame() > 0);
}

void GameController::ListenToLevel() {
    if (levelController != nullptr) levelController->events = this;
}

PrefStore* GameController::SceneStore() const { return scene().prefs(); }

void GameController::ShowBoosters() {
    parts_.ShowHints(wallet_.hints());
    parts_.ShowUndos(wallet_.undos());
}

SceneObject* GameController::TakeExplosion() {
    for (SceneObject* fx : explosions_) {
        if (!fx->activeInHierarchy()) {
            fx->SetActive(true);
            return fx;
        }
    }
    if (!parts_.makeExplosion) return nullptr;
    SceneObject* fx = parts_.makeExplosion(parts_.explosionParent);
    if (fx == nullptr) return nullptr;
    explosions_.push_back(fx);
    // An effect destroyed under the pool (with its parent, say) leaves it; the next crush makes another.
    WhenGone(*fx, *this, [this, fx] { std::erase(explosions_, fx); });
    fx->SetActive(true);
    return fx;
}

}  // namespace mw
