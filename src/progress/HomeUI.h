// The home screen over the board: the game's title, the play button with the level it opens, and
// the buttons for the level selection and the settings. It grows its items one after another and
// shrinks them again the same way; while it is up it holds play, and leaving it lets the level
// under it run (or hands over to the screen its button opens).
#pragma once

#include "platform/core/Behaviour.h"
#include "services/PlayContext.h"
#include "platform/sequence/Sequence.h"

#include <functional>
#include <vector>

namespace mw {

class SceneObject;
class Text;
class CanvasGroup;

class HomeUI : public Behaviour, public PlayContextUser {
public:
    // Opens the challenge list (set by the scene that builds it).
    std::function<void()> showChallenges;
    // Leaves a challenge stage for the level the play button names, when a stage is on the board
    // (set by the scene that builds the challenge).
    std::function<void()> leaveStage;
    static constexpr float kGrowSeconds = 0.2f;
    static constexpr float kStepSeconds = 0.1f;

    // The items, animated in this order; the play button is shown last and hidden first.
    std::vector<SceneObject*> objs;
    SceneObject* btnContinue = nullptr;
    // Kept for the scene's description; nothing reads them.
    std::vector<int> levelUnlock;
    std::vector<SceneObject*> locks;
    // The caption under the play button: the level it goes on with.
    Text* levelLabel = nullptr;
    // The screen's group: presses pass through it while it shrinks away (the board is live then).
    CanvasGroup* group = nullptr;
    // What the screen stands in for while it is up (the play screen's bars and boosters): hidden, and
    // passing every press through, from its show to the start of its hide.
    std::vector<CanvasGroup*> covered;
    // Told the same (true from the show, false from the hide), for what it stands in for that is no
    // interface (set by the scene).
    std::function<void(bool covering)> onCover;

    // Switches the screen on (holding play) and grows its items; the play button appears
    // (n + 1) x 0.1 s later.
    void Show();
    // Hides the play button at once, lets play go, and shrinks the items; then the screen is off.
    void HideFx();

    void OnButtonContinue();
    void OnButtonSkin();
    void OnButtonChallenge();
    // Hides the home screen and slides the level selection in.
    void OnButtonLevels();
    // Hides the home screen and opens the settings over the board; closing them comes back here.
    void OnButtonSetting();

    // Switched off or destroyed in any way, the screen no longer holds play.
    void OnDisable() override;

    // Shown and not on its way out.
    bool showing() const;

private:
    Sequence ShowFx();
    Sequence HideAnim();
    void StopSequences();
    void Cover(bool on);
    void ScaleTo(SceneObject* item, float scale);

    SequenceId show_ = 0;
    SequenceId hide_ = 0;
};

}  // namespace mw
