// GameController: what it hears from its level and the ads gateway, and what the screens over play
// ask of it.
#include "play/GameController.h"

#include "board/LevelController.h"
#include "play/Block.h"
#include "play/ChallengeController.h"
#include "board/ShapeGrid.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefStore.h"
#include "platform/ui/Text.h"
#include "progress/Data.h"
#include "services/AnalyticsController.h"
#include "screens/PopupContinue.h"
#include "store/StoreKeys.h"

#include <algorithm>
#include <optional>
#include <string>

namespace mw {

void GameController::ListenToLevel() {
    if (levelController != nullptr) levelController->events = this;
}

void GameController::OnLevelStarted(int level) {
    if (AnalyticsController::Instance != nullptr) AnalyticsController::Instance->LogEvent("Start_level_" + std::to_string(level));
}

void GameController::OnLevelWon(int level) {
    if (AnalyticsController::Instance != nullptr) AnalyticsController::Instance->LogEvent("Complete_Level_" + std::to_string(level));
    if (Data* data = Data::Instance; data != nullptr && levelController != nullptr && level + 1 < levelController->maxLevel &&
                                     std::find(data->unlockedLevels.begin(), data->unlockedLevels.end(), level + 1) ==
                                         data->unlockedLevels.end())
        data->AddUnlockedLevel(level + 1);
    RecordWin();
}

void GameController::OnLevelLeft() {
    if (PluginController::Instance != nullptr) PluginController::Instance->ShowAds();
}

void GameController::CoverPlay(bool covered) {
    if (levelController == nullptr) return;
    if (covered)
        levelController->HoldPlay(PlayHold::Advert);
    else
        levelController->ReleasePlay(PlayHold::Advert);
}

int GameController::PlayedLevel() const { return levelController != nullptr ? levelController->currentLevel : 0; }

void GameController::OnLevelClock(int seconds) {
    TimePush = 0;
    MaxTime = seconds;
    if (parts_.clock != nullptr) parts_.clock->text = seconds >= 1 ? FormatClockText(seconds) : std::string();
}

void GameController::OnLevelLabel(const std::string& text) {
    if (parts_.levelLabel != nullptr) parts_.levelLabel->text = text;
}

const Cube* GameController::TrayCube(std::size_t slot) const {
    const std::vector<Block*>& cubes = tray.ListSelect();
    return slot < cubes.size() ? cubes[slot] : nullptr;
}

bool GameController::PlaceInTray(Cube* cube, std::size_t slot) {
    // Every cube of the pool is play's Block (the scene makes them); anything else is refused.
    Block* block = dynamic_cast<Block*>(cube);
    return block != nullptr && tray.PlaceRestored(block, slot);
}

LevelCounters GameController::Counters() const { return {MaxTime, TimePush, Combo, TimeCombo, TimeComboMax}; }

void GameController::RestoreCounters(const LevelCounters& counters) {
    MaxTime = counters.MaxTime;
    TimePush = counters.TimePush;
    Combo = counters.Combo;
    TimeCombo = counters.TimeCombo;
    TimeComboMax = counters.TimeComboMax;
    SetTextCombo();
}

SkinChoice GameController::SelectedSkin() const {
    const int colour = selectedId >= 0 && static_cast<size_t>(selectedId) < skinCustomColorIds.size()
                           ? skinCustomColorIds[static_cast<size_t>(selectedId)]
                           : 0;
    SkinChoice choice{selectedId, colour};
    if (const Data* data = Data::Instance;
        data != nullptr && selectedId >= 0 && static_cast<size_t>(selectedId) < data->skinColorCollections.size()) {
        const std::vector<glm::vec4>& colours = data->skinColorCollections[static_cast<size_t>(selectedId)].colors;
        choice.paletteSize = std::min(colours.size(), choice.palette.size());
        std::copy_n(colours.begin(), choice.paletteSize, choice.palette.begin());
    }
    return choice;
}

bool GameController::BuyContinue(int price) {
    if (wallet_.stars() < price) return false;
    // The price and what it buys are stored in one transaction at the press: the game ending during
    // the popup's fade-out can neither keep the stars nor lose the continue.
    Wallet::Change change(wallet_);
    wallet_.PayStars(price);
    ShowStars();
    ContinueLevel();
    if (!change.Commit()) Log::Error("the paid continue could not be stored");
    return true;
}

void GameController::GrantReward(VideoReward reward) {
    // A refill is stored the moment it is earned: quitting before the booster is next used keeps it.
    switch (reward) {
    case VideoReward::HintRefill:
        wallet_.RefillHints(PluginController::kBoosterRefill);
        SetTextHint();
        break;
    case VideoReward::Continue:
        // The continue's outcome now, stored, as a paid continue has it; the popup then only closes.
        ContinueLevel();
        if (popupContinue != nullptr) popupContinue->Hide(ContinueOutcome::Continue);
        break;
    case VideoReward::UndoRefill:
        // Asked for by the escape booster of a challenge stage: up to three free cubes leave.
        if (ChallengeController* challenge = ChallengeController::Instance; challenge != nullptr && challenge->InStage()) {
            if (levelController != nullptr) levelController->AutoEscape();
            break;
        }
        wallet_.RefillUndos(PluginController::kBoosterRefill);
        SetTextUndo();
        break;
    case VideoReward::ShopCoins:
        GrantShopCoins();
        break;
    }
}

void GameController::RewardNotShown(VideoReward reward) {
    if (reward == VideoReward::Continue && popupContinue != nullptr) popupContinue->Hide(ContinueOutcome::GiveUp);
}

}  // namespace mw
