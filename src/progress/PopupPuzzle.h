// The puzzle collection: both puzzles, each with its six pictures under their covers, how many of
// its fragments are collected, and the cube skin that completing it unlocks. It slides in from the
// left and out again and holds play while it is up; its back button returns to the home screen.
#pragma once

#include "platform/core/Behaviour.h"
#include "services/PlayContext.h"
#include "screens/SlideMotion.h"

#include <functional>
#include <vector>

namespace mw {

class RectTransform;
class Text;
class SceneObject;
class PuzzlePicture;

class PopupPuzzle : public Behaviour, public PlayContextUser {
public:
    // The scroll view is this part of the canvas height.
    static constexpr float kViewShare = 0.75f;

    RectTransform* scrollView = nullptr;
    RectTransform* canvas = nullptr;
    // The pictures, each with its puzzleId and picId set by the scene.
    std::vector<PuzzlePicture*> pictures;
    // Per puzzle: the progress label ("12 / 54"), and the marks shown once its skin is owned.
    std::vector<Text*> progressLabels;
    std::vector<SceneObject*> skinOwned;
    std::vector<SceneObject*> skinLocked;
    // Called when the back button has closed the collection (the home screen comes back).
    std::function<void()> onBack;
    // Whether the player owns a skin (the gameplay controller keeps them; set by the scene).
    std::function<bool(int skinId)> ownsSkin;


    // Sizes the scroll view.
    void Start() override;
    // Slides in, holding play, with every picture's covers and count read afresh.
    void Show();
    // Slides out; Hide() at the end.
    void HideFx();
    void Hide();
    void OnButtonBack();
    void OnDisable() override;

    // Fragments collected of puzzle p (0 ... 54).
    int Collected(int puzzle) const;
    bool sliding() const { return slide_.sliding(); }

private:
    void Refresh();
    SlideMotion slide_;
};

}  // namespace mw
