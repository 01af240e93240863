// The play screen's interface layer: a canvas under the popups holding the top bar (level, restart,
// star counter), the clock, the combo panel, the tutorial caption and hand, the panel behind the
// tray and the undo and hint buttons.
#pragma once

namespace mw {

class Scene;
class Canvas;
class Button;
class CanvasGroup;
class GameController;
class LevelController;

struct PlayScreenObjects {
    Canvas* canvas = nullptr;
    Button* buttonUndo = nullptr;
    Button* buttonHint = nullptr;
    Button* buttonRestart = nullptr;
    Button* buttonSkin = nullptr;
    // The group of everything that stands in the safe area: the bars, the clock, the boosters.
    CanvasGroup* screenGroup = nullptr;
};

// Takes over the labels the earlier steps made for the controllers and lays them out on the canvas.
PlayScreenObjects AddPlayScreen(Scene& scene, GameController& game, LevelController& level);

}  // namespace mw
