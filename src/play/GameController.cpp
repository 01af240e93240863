// GameController: singleton set-up.
#include "play/GameController.h"

namespace mw {

GameController* GameController::Instance = nullptr;

void GameController::Awake() {
    if (Instance == nullptr) Instance = this;
}

void GameController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

}  // namespace mw
