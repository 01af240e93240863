// The result popups' share of the play scene: a canvas above the play screen holding the continue,
// victory and confirmation popups, each with its group, blocker, panel, texts and buttons, all hidden.
#pragma once

namespace mw {

class Scene;
class SceneObject;
class Canvas;
class Camera;
class Text;
class PopupContinue;
class PopupVictory;
class PopupConfirm;

struct PopupSceneObjects {
    Canvas* canvas = nullptr;
    PopupContinue* popupContinue = nullptr;
    PopupVictory* popupVictory = nullptr;
    PopupConfirm* popupConfirm = nullptr;
};

// The canvas is seen through `camera` (null: an overlay in screen pixels) and sorts above the play
// screen. Hands the popups to the gameplay controller when there is one.
PopupSceneObjects AddPopupObjects(Scene& scene, Camera* camera);

}  // namespace mw
