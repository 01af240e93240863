// GameController: what it hears from its level and the ads gateway, and the paid continue.
#include "play/GameController.h"

#include "board/CubeSkins.h"
#include "board/LevelController.h"
#include "board/ShapeGrid.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "progress/Data.h"
#include "screens/PopupContinue.h"
#include "services/AnalyticsController.h"
#include "text/Texts.h"

#include <algorithm>
#include <string>

namespace mw {

void GameController::OnLevelStarted(int level) {
    if (AnalyticsController* analytics = peers().analytics.get(); analytics != nullptr)
        analytics->LogEvent("Start_level_" + std::to_string(level));
}

void GameController::OnLevelWon(int level) {
    if (AnalyticsController* analytics = peers().analytics.get(); analytics != nullptr)
        analytics->LogEvent("Complete_Level_" + std::to_string(level));
    Data* data = peers().data.get();
    if (data != nullptr && levelController != nullptr && level + 1 < levelController->maxLevel &&
        std::find(data->unlockedLevels.begin(), data->unlockedLevels.end(), level + 1) == data->unlockedLevels.end())
        data->AddUnlockedLevel(level + 1);
    RecordWin();
}

void GameController::OnLevelLeft() {
    if (PluginController* ads = peers().ads.get(); ads != nullptr) ads->ShowAds();
}

void GameController::CoverPlay(bool covered) {
    if (levelController == nullptr) return;
    if (covered)
        levelController->holds.HoldPlay(PlayHold::Advert);
    else
        levelController->holds.ReleasePlay(PlayHold::Advert);
}

int GameController::PlayedLevel() const { return levelController != nullptr ? levelController->currentLevel : 0; }

void GameController::OnLevelClock(int seconds) {
    clock_.Start(seconds);
    if (parts_.clock != nullptr) parts_.clock->text = seconds >= 1 ? FormatClockText(seconds) : std::string();
}

void GameController::OnLevelLabel(const std::string& key, const TextArgs& args) {
    // Bound, so that a change of language rewrites it at once.
    if (parts_.levelLabel != nullptr) Texts::Of(scene()).Bind(parts_.levelLabel, key, args);
}

LevelCounters GameController::Counters() const {
    return {clock_.allowed(), clock_.used(), flow_.combo(), flow_.comboTime(), flow_.comboWindow()};
}

void GameController::RestoreCounters(const LevelCounters& counters) {
    clock_.Restore(counters.MaxTime, counters.TimePush);
    flow_.RestoreCombo(counters.Combo, counters.TimeCombo, counters.TimeComboMax);
    flow_.ShowCombo();
}

bool GameController::BuyContinue(int price) {
    if (wallet_.stars() < price) return false;
    // The price and what it buys are stored in one transaction at the press: the game ending during
    // the popup's fade-out can neither keep the stars nor lose the continue.
    Wallet::Change change(wallet_);
    wallet_.PayStars(price);
    ShowStars();
    flow_.ContinueLevel();
    if (!change.Commit()) Log::Error("the paid continue could not be stored");
    return true;
}

void GameController::GrantReward(VideoReward reward) {
    // A refill is stored the moment it is earned: quitting before the booster is next used keeps it.
    switch (reward) {
    case VideoReward::HintRefill:
        wallet_.RefillHints(PluginController::kBoosterRefill);
        parts_.ShowHints(wallet_.hints());
        break;
    case VideoReward::Continue:
        // The continue's outcome now, stored, as a paid continue has it; the popup then only closes.
        flow_.ContinueLevel();
        screens_.CloseContinueOffer(ContinueOutcome::Continue);
        break;
    case VideoReward::UndoRefill:
        // Asked for by the escape booster of a challenge stage: up to three free cubes leave.
        if (InChallengeStage()) {
            if (levelController != nullptr) levelController->challengeBoard.AutoEscape();
            break;
        }
        wallet_.RefillUndos(PluginController::kBoosterRefill);
        parts_.ShowUndos(wallet_.undos());
        break;
    case VideoReward::ShopCoins:
        wallet_.AddCoins(SkinAdReward(ShopSkinsOwned(skins_.owned())));
        break;
    }
}

void GameController::RewardNotShown(VideoReward reward) {
    if (reward == VideoReward::Continue) screens_.CloseContinueOffer(ContinueOutcome::GiveUp);
}

}  // namespace mw
