// The level-complete card: a random emotion icon, a random congratulation in capitals, the coins
// earned and a title, scaled in one item after another and out again the same way. It also has the
// forms of a won and of a lost challenge. Its continue button leads to the next level, through the
// store-rating step once per install from level 5 on.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/sequence/Sequence.h"
#include "services/PlayContext.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace mw {

class CanvasGroup;
class Image;
class Text;
class SceneObject;

class PopupComplete : public Behaviour, public PlayContextUser {
public:
    // Where the emotion icon rests between two cards.
    static constexpr glm::vec3 kEmoRest{0.0f, 450.0f, 0.0f};

    // Sprite names of the emotion icons: for a success, and for a lost challenge.
    std::vector<std::string> iconList;
    std::vector<std::string> iconFailList;
    Image* emoIcon = nullptr;
    // The icon's animation player: a behaviour on the icon, on only while a success is shown.
    Behaviour* emoAnimation = nullptr;
    // The title lines, animated in order; [1] holds the label that receives the title.
    std::vector<SceneObject*> textList;
    std::vector<std::string> congratStrs;
    Text* congratTxt = nullptr;
    Text* coinText = nullptr;
    SceneObject* continueBtn = nullptr;
    SceneObject* btnRetry = nullptr;
    SceneObject* congratFX = nullptr;
    // The widest the title may be drawn, in the card's units: its label is narrowed by the scale of
    // the form shown, so a scaled title stays inside the card. 0: the label keeps its width.
    float titleWidth = 0.0f;
    // The card's group: the hide fades it with everything on it, so no line vanishes before the card.
    CanvasGroup* Group = nullptr;
    static constexpr float kHideSeconds = 0.35f;

    // Fills the card for `coinAdd` coins in the form the arguments choose and shows it; the continue
    // button comes last, 0.5 s later.
    void ShowFx(int coinAdd, bool challenge, bool challengeResult = true);
    // Hides the card, runs the rating step once per install from level 5 on, then the next level.
    void OnButtonContinue();
    // A lost challenge is played again.
    void OnButtonRetry();
    void HideFx();

    bool challenging() const { return challenging_; }
    bool challengeR() const { return challengeR_; }

private:
    Sequence ShowAnim();
    Sequence HideAnim();
    // The card holds play from its show to the start of its hide.
    void ReleaseHold();
    void OnDisable() override;
    void SetEmoAnimation(bool on);
    void ScaleTo(SceneObject* target, float scale, float seconds);
    // The end of the hide: everything off and the icon back at its rest.
    void SwitchOff();
    void StopSequences();

    bool challenging_ = false;
    bool challengeR_ = true;
    SequenceId show_ = 0;
    SequenceId hide_ = 0;
};

}  // namespace mw
