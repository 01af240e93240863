// The arrow challenge's objects in the play scene.
#pragma once

namespace mw {

class Scene;
class Camera;
class Button;
class GameController;
class LevelController;
class HomeUI;
class Transform;
class ChallengeController;
class PopupChallenge;
class CanvasGroup;

struct ChallengeSceneObjects {
    ChallengeController* controller = nullptr;
    PopupChallenge* popup = nullptr;
    Button* button = nullptr;  // the top bar's challenge button
    CanvasGroup* marksGroup = nullptr;  // the wrong-move marks' group
};

// The controller (its stages read from the content folder), the wrong-move marks, the challenge
// list opened by the home screen's and the top bar's challenge buttons. After the popups, the play
// screen and the home screen.
ChallengeSceneObjects AddChallengeObjects(Scene& scene, Camera* camera, GameController& game, LevelController& level,
                                          HomeUI* home, Transform* topBar);

}  // namespace mw
