// The continue popup: the outcomes of its buttons.
#include "screens/PopupContinue.h"

#include "board/LevelController.h"
#include "screens/PlayRequests.h"
#include "platform/ui/CanvasGroup.h"
#include "services/AnalyticsController.h"
#include "services/PluginController.h"

#include <string>

namespace mw {

void PopupContinue::OnButtonWatch() {
    // The gateway announces the reward (the game closes the popup with a continue) or that the
    // video could not be shown (closed as a give-up).
    if (PluginController* ads = peers().ads.get()) ads->ShowRewardedVideo(VideoReward::Continue);
}

void PopupContinue::OnButtonContinue() {
    PlayRequests* game = peers().play.get();
    if (game == nullptr || !game->BuyContinue(kContinuePrice)) return;
    Hide(ContinueOutcome::Continue);
}

void PopupContinue::ChangeAlpha(float value) {
    if (Group != nullptr) Group->alpha = value;
}

void PopupContinue::CarryOut(ContinueOutcome outcome) {
    // A continue went with the popup's hold above, so play runs again.
    if (outcome != ContinueOutcome::GiveUp) return;
    LevelController* level = peers().level.get();
    if (AnalyticsController* analytics = peers().analytics.get())
        analytics->LogEvent("Fail_Level_" + std::to_string(level != nullptr ? level->currentLevel : 0));
    if (level != nullptr) {
        // Dropped first: the new board's own snapshot must not be dropped with the lost one.
        level->RemoveCachedLevel();
        level->RestartLevel();
    }
}

}  // namespace mw
