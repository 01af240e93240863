// PlayRequests: what the screens around play may ask of the game they cover. Screens sit below the
// play layer and do not know it: they ask through this, which the gameplay controller implements;
// the play scene's context hands it to them (PlayContext::play). With none (a screen on its own in
// a test) a request is not made.
#pragma once

namespace mw {

class LevelController;

class PlayRequests {
public:
    virtual LevelController* Level() = 0;
    // Replays the level from its start.
    virtual void RestartLevel() = 0;
    // Goes on from the level-complete card to the next level.
    virtual void OnButtonNextLevel() = 0;
    // The store-rating step.
    virtual void ShowRate() = 0;
    // Buys the continue after a loss for `price` stars, stored at once with what it buys; false
    // (nothing paid) with fewer stars.
    virtual bool BuyContinue(int price) = 0;
    virtual void ShowPopupLevel() = 0;
    virtual void HidePopupLevel() = 0;
    virtual void ShowPopupSetting() = 0;
    // Plays level `Id` (1-based) from its start.
    virtual void LoadLevel(int Id) = 0;
    // The level selection's choice: level `Id` (1-based) from its start, the selection closing. While
    // an attempt at another level is in progress, the player is asked first.
    virtual void ChooseLevel(int Id) = 0;

protected:
    ~PlayRequests() = default;
};

}  // namespace mw
