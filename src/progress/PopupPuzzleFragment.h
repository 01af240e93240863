// The new-fragment popup after a won level: the picture the fragment belongs to grows in with the
// fragments collected so far uncovered; the new one's cover then lifts away, and the continue
// button appears. When the fragment completed its puzzle the popup also shows the cube skin it
// unlocked. Continue shrinks the picture away and leads on to the level's reward.
#pragma once

#include "platform/core/Behaviour.h"
#include "services/PlayContext.h"
#include "platform/sequence/Sequence.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

namespace mw {

class SceneObject;
class Text;
class PuzzlePicture;

class PopupPuzzleFragment : public Behaviour, public PlayContextUser {
public:
    static constexpr float kGrowSeconds = 0.2f;
    // The new fragment's cover waits for the picture to grow, then lifts away over this long.
    static constexpr float kLiftDelay = 0.25f;
    static constexpr float kLiftSeconds = 0.7f;

    PuzzlePicture* picture = nullptr;
    SceneObject* btnContinue = nullptr;
    // Shown when the fragment completed its puzzle: the skin it unlocked and a line about it.
    SceneObject* skinUnlocked = nullptr;
    Text* title = nullptr;
    // Lays the popup out with or without the skin row (set by the scene).
    std::function<void(bool skinRow)> layOut;
    // The pictures of the collection by sprite name, picture q of puzzle p at p * 6 + q (the gameplay
    // controller's puzzlePicture, set by the scene).
    const std::vector<std::string>* puzzlePicture = nullptr;
    // The end of the hide: the reward step of the won level (the scene has it pay through
    // ShowPopupNext(false, -1, true) and then show the level-complete card).
    std::function<void()> onHidden;

    // Presents fragment `fragmentId` (puzzle * 100 + picture * 10 + fragment), already collected.
    void Show(int fragmentId);
    void OnButtonContinue();
    void OnDisable() override;

    int fragmentId() const { return fragmentId_; }
    // The new fragment's cover is on its way off the picture.
    bool lifting() const { return lift_ != 0; }
    // How far the lift has gone, 0 ... 1.
    float liftProgress() const { return liftProgress_; }
    bool hiding() const { return hide_ != 0; }

private:
    Sequence ShowFx();
    Sequence LiftCover(SceneObject* cover);
    Sequence HideFx();
    void StopSequences();
    // Ends a lift where it stands: the cover back in its place, as it was drawn, and off.
    void PutBackLiftedCover();

    int fragmentId_ = -1;
    float liftProgress_ = 0.0f;
    SceneObject* liftCover_ = nullptr;
    glm::vec3 liftPlace_{0.0f};
    int liftIndex_ = 0;
    float liftAlpha_ = 1.0f;
    SequenceId show_ = 0;
    SequenceId lift_ = 0;
    SequenceId hide_ = 0;
};

}  // namespace mw
