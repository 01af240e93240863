// ScreenRouter: the way from play to the screens around it and back. It opens the screens play
// shows (the home screen, the level selection, the settings, the puzzles, the continue offer, ...)
// and carries out what those screens ask of the game (PlayRequests, which the gameplay controller
// answers through it): restart, the next level, a level by number, the rating step.
#pragma once

#include "play/PlayPopups.h"

namespace mw {

class ChallengeController;
class LevelController;
class PlayContext;
enum class ContinueOutcome;

class ScreenRouter {
public:
    // `context` is the gameplay controller's play context (the challenge), null until it is handed one.
    ScreenRouter(LevelController* const& level, const PlayContext* const& context) : level_(level), context_(context) {}
    ScreenRouter(const ScreenRouter&) = delete;
    ScreenRouter& operator=(const ScreenRouter&) = delete;

    // The screens as the scene made them: it fills them while it builds.
    PlayPopups& popups() { return popups_; }
    const PlayPopups& popups() const { return popups_; }

    void ShowHome();
    void ShowPopupLevel();
    void HidePopupLevel();
    void ShowPopupSetting();
    void ShowPopupPuzzle();
    // The fragment popup for `fragmentId`; false when there is no popup to show it.
    bool ShowFragment(int fragmentId);
    // Endless mode has no restart: the player is told so.
    void ShowConfirm();
    // The continue popup opens (its hold on play is the caller's) or closes with `outcome`.
    void OpenContinueOffer();
    void CloseContinueOffer(ContinueOutcome outcome);

    // What the screens ask of play.
    // Replays the level, or, in a challenge stage, retries the stage.
    void RestartLevel();
    // From the level-complete card on: the next level, or back from a challenge stage to the level.
    void NextLevel();
    // Plays level `id` (1-based) from its start.
    void LoadLevel(int id);
    // The level selection's choice of level `id`: played at once, the selection closing; but with
    // an attempt at another level `inProgress`, the confirm popup asks whether to leave it first.
    void ChooseLevel(int id, bool inProgress);
    // The store-rating step; the desktop has no store to rate in.
    void ShowRate();

private:
    // The challenge's controller while a stage is on the board, else null.
    ChallengeController* StageInPlay() const;

    LevelController* const& level_;
    const PlayContext* const& context_;
    PlayPopups popups_;
};

}  // namespace mw
