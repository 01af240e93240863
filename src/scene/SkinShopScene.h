// The skin shop on the home screen's canvas, above the home screen: its coin balance, the list of
// skin entries, the colour swatches, the unlock and advertisement buttons and the close button. It
// starts hidden; the home screen's skin button and the play screen's skin button open it.
#pragma once

namespace mw {

class Scene;
class Canvas;
class GameController;
class HomeUI;
class PopupCubeSkin;

PopupCubeSkin* AddSkinShop(Scene& scene, Canvas* canvas, GameController& game, HomeUI* home);

}  // namespace mw
