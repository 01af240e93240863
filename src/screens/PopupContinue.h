// The continue popup: the attempt is lost (a full tray or the clock ran out). The player continues
// for 500 stars or a rewarded video, or gives up and replays the level. It fades its canvas group in
// and out; during the fade-out the blocker `Che` takes every press, and the end of the fade carries
// out what the hide chose.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/tween/Tween.h"
#include "screens/PopupFade.h"

namespace mw {

class SceneObject;
class CanvasGroup;

class PopupContinue : public Behaviour {
public:
    static constexpr int kContinuePrice = 500;
    static constexpr float kFadeSeconds = PopupFade::kSeconds;

    SceneObject* Che = nullptr;
    CanvasGroup* Group = nullptr;
    // What follows the fade-out: 1 continue, 0 give up, anything else nothing.
    int TypeHide = 0;

    // Stops play and fades in. Called on a full tray, when the clock runs out, and by ShowContinue.
    void Show();
    // A rewarded video that continues the level.
    void OnButtonWatch();
    // Continue for 500 stars, stored at once; with fewer, nothing happens.
    void OnButtonContinue();
    void OnButtonCancel() { Hide(0); }

    void Hide(int TypeHide);
    void HideToHome();
    void ChangeAlpha(float value);
    void DoneHide();
    void DoneHideToHome();
    // Switched off or destroyed in any way, the popup no longer holds play.
    void OnDisable() override;

private:
    void Fade(float from, float to, void (PopupContinue::*done)());

    PopupFade fade_;
};

}  // namespace mw
