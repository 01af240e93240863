// GameController: the level clock and combo timer of the per-frame step, the victory, the coin
// rewards, the progress read back at start, the level entry points of popups and buttons, and the
// store-rating step.
#include "play/GameController.h"

#include "board/LevelController.h"
#include "board/PlayChoices.h"
#include "play/ChallengeController.h"
#include "board/ShapeGrid.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/prefs/PrefIntArray.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/Data.h"
#include "screens/PopupConfirm.h"
#include "screens/PopupContinue.h"
#include "screens/PopupVictory.h"
#include "screens/SettingController.h"
#include "screens/SoundController.h"
#include "services/PluginController.h"
#include "store/StoredLimits.h"
#include "store/StoreKeys.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace mw {

namespace {

constexpr glm::vec4 kClockWarning{1.0f, 171.0f / 255.0f, 0.0f, 1.0f};
constexpr int kLastTimedLevel = 50;

std::vector<int> ToInts(const std::vector<std::int32_t>& v) { return {v.begin(), v.end()}; }

// A level whose clock runs: timed in the catalogue, and the player has not chosen to play relaxed.
bool ClockRuns(const LevelController* level, int maxTime) {
    return (level == nullptr || level->currentLevel <= kLastTimedLevel) && maxTime >= 1 && !PlayChoices::relaxed;
}

Sequence PlayEffectEnd(GameController& game) {
    for (size_t k = 0; k < 5; ++k) {
        if (k < game.parts().victoryEffects.size()) {
            SceneObject* fx = game.parts().victoryEffects[k];
            fx->SetActive(true);
            const float r1 = game.scene().random().Range(-0.2f, 0.2f);
            const float r2 = game.scene().random().Range(-0.2f, 0.2f);
            fx->transform()->SetLocalPosition(fx->transform()->localPosition() + glm::vec3(r1, r2, 0));
        }
        co_await Wait(k < 4 ? 0.2f : 0.4f);
    }
    if (game.popupVictory != nullptr) game.popupVictory->Show();
}

}  // namespace

void GameController::LoadStoredProgress() {
    const PrefStore* prefs = scene().prefs();
    if (prefs == nullptr) return;
    // Written on every change; the scene's values stand until something was stored.
    selectedId = prefs->GetInt(keys::SelectedSkin.name, selectedId);
    if (prefs->HasKey(keys::UnlockedSkins.name)) unlockedSkins = ToInts(PrefIntArray::GetIntArray(*prefs, keys::UnlockedSkins.name));
    if (prefs->HasKey(keys::CustomColorIds.name))
        skinCustomColorIds = ToInts(PrefIntArray::GetIntArray(*prefs, keys::CustomColorIds.name));
    if (prefs->HasKey(keys::ChallengeClaimed.name))
        claimedChallenges = ToInts(PrefIntArray::GetIntArray(*prefs, keys::ChallengeClaimed.name));
}

void GameController::RunClockAndCombo() {
    const float dt = time().deltaTime;
    AudioSource* alert = SoundController::Instance != nullptr ? SoundController::Instance->Alert : nullptr;
    // Levels without a limit in the catalogue run no clock, like the levels above 50; in relaxed
    // play the clock stands where it is and the level shows "No limit".
    if (ClockRuns(levelController, MaxTime)) {
        if (parts_.noLimitPill != nullptr) parts_.noLimitPill->SetActive(false);
        if (TimePush < static_cast<float>(MaxTime)) {
            TimePush += dt;
            const float left = static_cast<float>(MaxTime) - TimePush;
            if (parts_.clock != nullptr) {
                parts_.clock->text = FormatClockText(std::max(0, static_cast<int>(left)));
                parts_.clock->color = left <= 10.0f ? kClockWarning : glm::vec4(1);
            }
            if (left <= 10.0f && alert != nullptr) alert->volume = static_cast<float>(SettingController::Sound);
        } else {
            ShowContinue();
        }
    } else {
        if (parts_.noLimitPill != nullptr) parts_.noLimitPill->SetActive(true);
        if (parts_.clock != nullptr) parts_.clock->text.clear();
    }

    if (Combo >= 1) {
        TimeCombo += dt;
        if (TimeCombo >= TimeComboMax) Combo = 0;
        if (parts_.comboTimer != nullptr) parts_.comboTimer->fillAmount = 1.0f - TimeCombo / TimeComboMax;
    } else {
        if (parts_.comboTimer != nullptr) parts_.comboTimer->fillAmount = 0;
        TimeComboMax = std::max(15.0f, TimeComboMax);
        if (parts_.comboLabel != nullptr && parts_.comboLabel->transform()->parent() != nullptr)
            parts_.comboLabel->transform()->parent()->gameObject()->SetActive(false);
    }
}

void GameController::ShowVictory() {
    StartCoroutine(PlayEffectEnd(*this));
    const bool timed = ClockRuns(levelController, MaxTime);
    if (popupVictory != nullptr) {
        if (popupVictory->Win1 != nullptr) popupVictory->Win1->SetActive(timed);
        if (popupVictory->Win2 != nullptr) popupVictory->Win2->SetActive(!timed);
        if (timed && popupVictory->TextTime != nullptr && parts_.clock != nullptr) popupVictory->TextTime->text = parts_.clock->text;
    }
}

void GameController::RecordWin() {
    // The caller holds the win's transaction; the popups that follow only show what is paid here.
    wallet_.AddStars(150);
    ShowStars();
    int amount = 0;
    wonFragmentId = -1;
    if (levelController != nullptr) {
        const int level = levelController->currentLevel;
        Data* data = Data::Instance;
        const bool replay = data != nullptr &&
                            std::find(data->completeLevel.begin(), data->completeLevel.end(), level) != data->completeLevel.end();
        if (replay) {
            amount = ClampStored(2 * static_cast<std::int64_t>(level) + 9, 0, kMaxCount);
        } else {
            if (!levelController->challenge) CollectLevelFragment(level);
            if (data != nullptr) data->AddCompleteLevel(level);
            const int l = level == 0 ? 1 : level;
            amount = ClampStored(static_cast<std::int64_t>(l) * l + 98, 0, kMaxCount);
        }
    }
    lastCoinAdd = amount;
    AddCoin(amount);
}

void GameController::ShowPopupNext(bool challenge, int challengeId, bool challengeR) {
    // An interstitial opportunity.
    if (PluginController::Instance != nullptr) PluginController::Instance->ShowAds();
    if (challenge) {
        int amount = 0;
        const bool claimed = std::find(claimedChallenges.begin(), claimedChallenges.end(), challengeId) != claimedChallenges.end();
        if (challengeR && !claimed && challengeId >= 0 && static_cast<size_t>(challengeId) < challengeReward.size()) {
            amount = challengeReward[static_cast<size_t>(challengeId)];
            claimedChallenges.push_back(challengeId);
            if (PrefStore* prefs = scene().prefs(); prefs != nullptr) {
                const std::vector<std::int32_t> ids(claimedChallenges.begin(), claimedChallenges.end());
                PrefIntArray::SetIntArray(*prefs, keys::ChallengeClaimed.name, ids);
            }
        }
        lastCoinAdd = amount;
        AddCoin(amount);
    }
    // A level's coins were paid with its win (RecordWin); lastCoinAdd still says how many.
    if (SettingController* settings = SettingController::Instance; settings != nullptr) settings->Haptic();
}

void GameController::ShowContinue() {
    // The lost attempt is held until the continue popup carries out its outcome.
    if (levelController != nullptr) levelController->HoldPlay(PlayHold::ContinuePopup);
    if (popupContinue != nullptr) popupContinue->Show();
}

void GameController::AddCoin(int coinAdd) {
    wallet_.AddCoins(coinAdd);
}

void GameController::OnButtonNextLevel() {
    if (ChallengeController* challenge = ChallengeController::Instance; challenge != nullptr && challenge->InStage()) {
        challenge->BackToLevel();
        return;
    }
    if (levelController != nullptr) levelController->GetNextLevel();
}

void GameController::ShowRate() {
    // No store to rate the game in on the desktop: the step is taken (the card has already stored
    // "Review") and nothing is shown.
    Log::Info("Rate: no store to rate in");
}

void GameController::RestartLevel() {
    // The lost stage's retry plays the stage again.
    if (ChallengeController* challenge = ChallengeController::Instance; challenge != nullptr && challenge->InStage()) {
        challenge->Retry();
        return;
    }
    if (levelController != nullptr) levelController->RestartLevel();
}

void GameController::OnButtonRestart() {
    if (endless) {
        // Endless mode has no restart: the player is told so and the level goes on.
        if (popupConfirm != nullptr) popupConfirm->Show();
        return;
    }
    // An interstitial opportunity.
    if (PluginController::Instance != nullptr) PluginController::Instance->ShowAds();
    if (levelController != nullptr && !levelController->challenge) levelController->RestartLevel();
}

void GameController::LoadLevel(int Id) {
    if (levelController == nullptr) return;
    levelController->challenge = false;
    levelController->currentLevel = Id;
    levelController->RestartLevel();
}

}  // namespace mw
