// The challenge list: one entry per challenge stage (its number, its reward, a tick once its reward
// was paid) in a scroll view 0.75 of the canvas height. It slides in from the left and out again,
// holding play while it is up; an entry slides it out and plays its stage.
#pragma once

#include "platform/core/Behaviour.h"
#include "services/PlayContext.h"
#include "screens/SlideMotion.h"

#include <functional>
#include <vector>

namespace mw {

class SceneObject;
class RectTransform;

class PopupChallenge : public Behaviour, public PlayContextUser {
public:
    static constexpr float kViewShare = 0.75f;

    RectTransform* scrollView = nullptr;
    RectTransform* canvas = nullptr;
    // Per stage, its tick (shown once the stage's reward was paid).
    std::vector<SceneObject*> ticks;
    // Whether stage i's reward was paid, and plays stage i (set by the scene).
    std::function<bool(int)> claimed;
    std::function<void(int)> playStage;
    // Called when the back button has closed a list opened from the home screen (which comes back).
    std::function<void()> onBack;
    bool openedFromHome = false;

    // The scroll view keeps its width and gets 0.75 of the canvas height.
    void Start() override;
    // Slides in, holding play; the ticks show the stages paid so far.
    void Show();
    // Slides out; Hide() at the end.
    void HideFx();
    void Hide();
    void OnButtonChallenge() { HideFx(); }
    void OnButtonBack();
    // An entry: slides out and plays stage `index` (0-based).
    void OnButtonStage(int index);
    void OnDisable() override;
    void RefreshTicks();

private:
    SlideMotion slide_;
};

}  // namespace mw
