// The home screen and the level selection: their canvas between the play screen and the result
// popups, the home screen's title, play button and menu buttons, and the level selection's tabs,
// pages and back button. Both start hidden; the gameplay controller gets them as popupHomeUI and
// popupLevel.
#pragma once

#include <vector>

namespace mw {

class Scene;
class Camera;
class Canvas;
class CanvasGroup;
class GameController;
class HomeUI;
class PopupLevel;

struct HomeSceneObjects {
    Canvas* canvas = nullptr;
    HomeUI* home = nullptr;
    PopupLevel* levels = nullptr;
};

HomeSceneObjects AddHomeObjects(Scene& scene, Camera* camera, GameController& game);

// While the home screen is up (and not on its way out), `covered` are hidden and pass every press
// through: the play screen's bars and boosters do not peek out behind it; the board may show.
void HideUnderHome(HomeUI* home, std::vector<CanvasGroup*> covered);

}  // namespace mw
