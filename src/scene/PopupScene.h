// The result popups' share of the play scene: a canvas above the play screen holding the continue,
// victory and confirmation popups and the level-complete card, each with its panel, texts and
// buttons, all hidden; and the flow after a win, through the card.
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
class PopupComplete;
class GameController;

struct PopupSceneObjects {
    Canvas* canvas = nullptr;
    PopupContinue* popupContinue = nullptr;
    PopupVictory* popupVictory = nullptr;
    PopupConfirm* popupConfirm = nullptr;
    PopupComplete* popupComplete = nullptr;
};

// The canvas is seen through `camera` (null: an overlay in screen pixels) and sorts above the play
// screen.
PopupSceneObjects AddPopupObjects(Scene& scene, Camera* camera);

// Hands the card and the confirmation panel to the gameplay controller, and makes the victory
// popup's next pay the level's coins and show the card, whose continue leads to the next level.
void WirePopupFlow(GameController& game, const PopupSceneObjects& popups);

}  // namespace mw
