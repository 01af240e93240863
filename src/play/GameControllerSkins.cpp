// GameController: the colour of the skin in use, which the board wears at once.
#include "play/GameController.h"

#include "board/LevelController.h"

namespace mw {

void GameController::ChangeColor(int id) {
    if (!skins_.Colour(id)) return;
    if (levelController != nullptr) levelController->ChangeColor();
}

}  // namespace mw
