// The continue popup: the attempt is lost (a full tray or the clock ran out). The player continues
// for kContinuePrice stars or a rewarded video, or gives up and replays the level. It fades in and out as every
// fade popup does (FadePopup).
#pragma once

#include "screens/FadePopup.h"

namespace mw {

class CanvasGroup;

// What follows the continue popup's fade-out.
enum class ContinueOutcome {
    GiveUp = 0,    // the level starts again
    Continue = 1,  // play goes on; what the continue bought was stored when it was paid for or earned
};

class PopupContinue : public FadePopup<ContinueOutcome> {
public:
    static constexpr int kContinuePrice = 500;

    PopupContinue() : FadePopup(PlayHold::ContinuePopup) {}

    CanvasGroup* Group = nullptr;

    // Shown (Show) on a full tray and when the clock runs out, through ShowContinue.
    // A rewarded video that continues the level.
    void OnButtonWatch();
    // Continue for kContinuePrice stars, stored at once; with fewer, nothing happens.
    void OnButtonContinue();
    void OnButtonCancel() { Hide(ContinueOutcome::GiveUp); }

    void ChangeAlpha(float value) override;

protected:
    void CarryOut(ContinueOutcome outcome) override;
};

}  // namespace mw
