// The victory popup: the board is cleared. Next goes on to the following level (or, when the scene
// gave it a next step, to that step, such as the level-complete card), restart replays this one. It
// fades in and out as every fade popup does (FadePopup).
#pragma once

#include "screens/FadePopup.h"

#include <functional>

namespace mw {

class CanvasGroup;
class Text;

// What follows the victory popup's fade-out.
enum class VictoryOutcome {
    NextLevel = 0,
    Replay = 1,
};

class PopupVictory : public FadePopup<VictoryOutcome> {
public:
    PopupVictory() : FadePopup(PlayHold::VictoryPopup) {}

    // The time left, copied here by the gameplay controller on timed levels.
    Text* TextTime = nullptr;
    // The banner of a timed level (up to 50) and of an untimed one; the gameplay controller switches them.
    SceneObject* Win1 = nullptr;
    SceneObject* Win2 = nullptr;
    CanvasGroup* Group = nullptr;
    // What next leads to once the fade-out ends, when the scene sets it (paying the level's coins and
    // showing the level-complete card); empty: straight to the next level.
    std::function<void()> onNext;

    // Show(): fades in; play was already stopped when the board emptied.
    void OnButtonNext();
    void OnButtonRestart();

    void ChangeAlpha(float value) override;

    // What the fade-out leads to.
    VictoryOutcome typeHide() const { return TypeHide; }

protected:
    void CarryOut(VictoryOutcome outcome) override;
};

}  // namespace mw
