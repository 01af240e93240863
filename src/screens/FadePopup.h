// FadePopup: what the fade popups (the continue popup, the victory popup, the settings) share. Shown,
// it holds play with its own reason and fades its group in; hidden with an outcome, it puts the
// blocker `blocker` up and fades out, and the end of the fade carries out the outcome stored last. A
// second show or hide takes over from a running fade. Switched off in any way, it lets play go.
#pragma once

#include "board/PlayHold.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "screens/PopupFade.h"
#include "services/PlayContext.h"

#include <functional>

namespace mw {

class LevelController;

// Takes (or lets go) the hold `why` on `level`, when there is one.
void HoldCurrentPlay(LevelController* level, PlayHold why, bool hold);

template <typename Outcome>
class FadePopup : public Behaviour, public PlayContextUser {
public:
    static constexpr float kFadeSeconds = PopupFade::kSeconds;

    SceneObject* blocker = nullptr;
    // What follows the fade-out; read when the fade ends.
    Outcome TypeHide{};

    void Show() {
        HoldCurrentPlay(this->peers().level.get(), hold_, true);
        gameObject()->SetActive(true);
        // A show that interrupts a fade-out takes over from it: its blocker goes and its outcome is dropped.
        if (blocker != nullptr) blocker->SetActive(false);
        Fade(0.0f, 1.0f, nullptr);
    }
    void Hide(Outcome typeHide) {
        if (blocker != nullptr) blocker->SetActive(true);
        Fade(1.0f, 0.0f, &FadePopup::DoneHide);
        TypeHide = typeHide;
    }
    // The same fade-out, leading to nothing more; `TypeHide` is left as it was.
    void HideToHome() {
        if (blocker != nullptr) blocker->SetActive(true);
        Fade(1.0f, 0.0f, &FadePopup::DoneHideToHome);
    }
    virtual void ChangeAlpha(float value) = 0;
    void DoneHide() {
        DoneHideToHome();
        CarryOut(TypeHide);
    }
    void DoneHideToHome() {
        if (blocker != nullptr) blocker->SetActive(false);
        gameObject()->SetActive(false);
    }
    void OnDisable() override {
        HoldCurrentPlay(this->peers().level.get(), hold_, false);
    }

protected:
    explicit FadePopup(PlayHold hold) : hold_(hold) {}
    // What the outcome leads to, once the popup is off.
    virtual void CarryOut(Outcome outcome) = 0;

private:
    void Fade(float from, float to, void (FadePopup::*done)()) {
        fade_.Start(*this, from, to, [this](float value) { ChangeAlpha(value); },
                    done != nullptr ? std::function<void()>([this, done] { (this->*done)(); }) : std::function<void()>());
    }

    PlayHold hold_;
    PopupFade fade_;
};

}  // namespace mw
