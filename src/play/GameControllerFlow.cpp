// GameController: the level clock of the per-frame step, the victory, the win's and the challenges'
// rewards, the restart button.
#include "play/GameController.h"

#include "board/LevelController.h"
#include "board/ShapeGrid.h"
#include "board/PlayChoices.h"
#include "platform/core/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefIntArray.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Text.h"
#include "progress/Data.h"
#include "screens/PopupVictory.h"
#include "screens/SettingController.h"
#include "screens/SoundController.h"
#include "services/PluginController.h"
#include "store/StoredLimits.h"
#include "store/StoreKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace mw {

namespace {

constexpr glm::vec4 kClockWarning{1.0f, 171.0f / 255.0f, 0.0f, 1.0f};
// The clock turns to the warning colour, and the alert sounds, for the last seconds.
constexpr float kClockWarningSeconds = 10.0f;
constexpr int kLastTimedLevel = 50;

// A level whose clock runs: timed in the catalogue, and the player has not chosen to play relaxed.
bool ClockRuns(const LevelController* level, int maxTime) {
    return (level == nullptr || level->currentLevel <= kLastTimedLevel) && maxTime >= 1 && !PlayChoices::relaxed;
}

Sequence PlayEffectEnd(GameController& game) {
    const std::vector<SceneObject*>& bursts = game.parts().victoryEffects;
    for (size_t k = 0; k < 5; ++k) {
        if (SceneObject* fx = k < bursts.size() ? bursts[k] : nullptr; fx != nullptr) {
            fx->SetActive(true);
            const float r1 = game.scene().random().Range(-0.2f, 0.2f);
            const float r2 = game.scene().random().Range(-0.2f, 0.2f);
            fx->transform()->SetLocalPosition(fx->transform()->localPosition() + glm::vec3(r1, r2, 0));
        }
        co_await Wait(k < 4 ? 0.2f : 0.4f);
    }
    if (PopupVictory* victory = game.screens().popups().victory; victory != nullptr) victory->Show();
}

}  // namespace

void GameController::LoadChallengeClaims() {
    const PrefStore* prefs = scene().prefs();
    if (prefs == nullptr) return;
    if (prefs->HasKey(keys::ChallengeClaimed.name)) {
        const std::vector<std::int32_t> ids = PrefIntArray::GetIntArray(*prefs, keys::ChallengeClaimed.name);
        claimedChallenges_.assign(ids.begin(), ids.end());
    }
}

void GameController::RunClock(float dt) {
    const SoundController* sound = peers().sound.get();
    AudioSource* alert = sound != nullptr ? sound->Alert : nullptr;
    // Levels without a limit in the catalogue run no clock, like the levels above 50; in relaxed
    // play the clock stands where it is and the level shows "No limit".
    if (ClockRuns(levelController, clock_.allowed())) {
        if (parts_.noLimitPill != nullptr) parts_.noLimitPill->SetActive(false);
        if (!clock_.spent()) {
            clock_.Run(dt);
            const float left = static_cast<float>(clock_.allowed()) - clock_.used();
            if (parts_.clock != nullptr) {
                parts_.clock->text = FormatClockText(std::max(0, static_cast<int>(left)));
                parts_.clock->color = left <= kClockWarningSeconds ? kClockWarning : glm::vec4(1);
                // The next second shown, in real time: a resting window wakes for it.
                if (const float scale = time().timeScale; scale > 0 && left > 0)
                    scene().WantFrameWithin((left - std::floor(left)) / scale);
            }
            if (left <= kClockWarningSeconds && alert != nullptr)
                alert->volume = static_cast<float>(SettingController::Sound);
        } else {
            flow_.ShowContinue();
        }
    } else {
        if (parts_.noLimitPill != nullptr) parts_.noLimitPill->SetActive(true);
        if (parts_.clock != nullptr) parts_.clock->text.clear();
    }
}

void GameController::ShowVictory() {
    // From the last crush the level is won: nothing of the top bar opens under the victory popup
    // that follows; the next board frees it.
    parts_.HoldTopBar(true);
    StartCoroutine(PlayEffectEnd(*this));
    const bool timed = ClockRuns(levelController, clock_.allowed());
    if (PopupVictory* victory = screens_.popups().victory; victory != nullptr) {
        if (victory->Win1 != nullptr) victory->Win1->SetActive(timed);
        if (victory->Win2 != nullptr) victory->Win2->SetActive(!timed);
        if (timed && victory->TextTime != nullptr && parts_.clock != nullptr)
            victory->TextTime->text = parts_.clock->text;
    }
}

void GameController::RecordWin() {
    // The caller holds the win's transaction; the popups that follow only show what is paid here.
    wallet_.AddStars(kWinStars);
    ShowStars();
    int amount = 0;
    wonFragmentId_ = -1;
    if (levelController != nullptr) {
        const int level = levelController->currentLevel;
        Data* data = peers().data.get();
        const bool replay = data != nullptr &&
                            std::find(data->completeLevel.begin(), data->completeLevel.end(), level) != data->completeLevel.end();
        if (replay) {
            const std::int64_t coins = kReplayCoinsPerLevel * static_cast<std::int64_t>(level) + kReplayCoinBase;
            amount = ClampStored(coins, 0, kMaxCount);
        } else {
            if (!levelController->challenge) CollectLevelFragment(level);
            if (data != nullptr) data->AddCompleteLevel(level);
            const int l = level == 0 ? 1 : level;
            amount = ClampStored(static_cast<std::int64_t>(l) * l + kFirstWinCoinBase, 0, kMaxCount);
        }
    }
    lastCoinAdd_ = amount;
    wallet_.AddCoins(amount);
}

void GameController::ShowPopupNext(bool challenge, int challengeId, bool challengeR) {
    // An interstitial opportunity.
    if (PluginController* ads = peers().ads.get(); ads != nullptr) ads->ShowAds();
    if (challenge) {
        // The stage counted as claimed and its coins reach the store together: a game ended in
        // between must not leave a claimed stage that never paid.
        Wallet::Change change(wallet_);
        int amount = 0;
        const bool claimed =
            std::find(claimedChallenges_.begin(), claimedChallenges_.end(), challengeId) != claimedChallenges_.end();
        if (challengeR && !claimed && challengeId >= 0 && static_cast<size_t>(challengeId) < challengeReward_.size()) {
            amount = challengeReward_[static_cast<size_t>(challengeId)];
            claimedChallenges_.push_back(challengeId);
            if (PrefStore* prefs = scene().prefs(); prefs != nullptr) {
                const std::vector<std::int32_t> ids(claimedChallenges_.begin(), claimedChallenges_.end());
                PrefIntArray::SetIntArray(*prefs, keys::ChallengeClaimed.name, ids);
            }
        }
        lastCoinAdd_ = amount;
        wallet_.AddCoins(amount);
        if (!change.Commit()) Log::Error("the challenge's reward could not be stored");
    }
    // A level's coins were paid with its win (RecordWin); lastCoinAdd still says how many.
    if (SettingController* settings = peers().settings.get(); settings != nullptr) settings->Haptic();
}

void GameController::OnButtonRestart() {
    if (endless) {
        // Endless mode has no restart: the player is told so and the level goes on.
        screens_.ShowConfirm();
        return;
    }
    // An interstitial opportunity.
    if (PluginController* ads = peers().ads.get(); ads != nullptr) ads->ShowAds();
    if (levelController != nullptr && !levelController->challenge) levelController->RestartLevel();
}

}  // namespace mw
