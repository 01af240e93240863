// The victory popup: the board is cleared. Next goes on to the following level (or, when the scene
// gave it a next step, to that step, such as the level-complete card), restart replays this one. It
// fades in and out like the continue popup, with the blocker `Che` up during the fade-out.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/tween/Tween.h"
#include "screens/PopupFade.h"

#include <functional>

namespace mw {

class SceneObject;
class CanvasGroup;
class Text;

class PopupVictory : public Behaviour {
public:
    static constexpr float kFadeSeconds = PopupFade::kSeconds;

    // The time left, copied here by the gameplay controller on timed levels.
    Text* TextTime = nullptr;
    SceneObject* Che = nullptr;
    // The banner of a timed level (up to 50) and of an untimed one; the gameplay controller switches them.
    SceneObject* Win1 = nullptr;
    SceneObject* Win2 = nullptr;
    CanvasGroup* Group = nullptr;
    // What next leads to once the fade-out ends, when the scene sets it (paying the level's coins and
    // showing the level-complete card); empty: straight to the next level.
    std::function<void()> onNext;

    // Fades in. Play was already stopped when the board emptied.
    void Show();
    void OnButtonNext();
    void OnButtonRestart();

    void Hide(int TypeHide);
    void HideToHome();
    void ChangeAlpha(float value);
    void DoneHide();
    void DoneHideToHome();
    // Switched off or destroyed in any way, the popup no longer holds play.
    void OnDisable() override;

    // What the fade-out leads to: 0 the next level, anything else a replay.
    int typeHide() const { return TypeHide; }

private:
    void Fade(float from, float to, void (PopupVictory::*done)());

    int TypeHide = 0;
    PopupFade fade_;
};

}  // namespace mw
