// GameController: the central gameplay object of the play scene, reached through its static
// Instance. It holds the level label and the level clock that the level load writes.
#pragma once

#include "platform/core/Behaviour.h"

namespace mw {

class Text;
class LevelController;

class GameController : public Behaviour {
public:
    // The first controller created; a second one never replaces it. Cleared when it is destroyed.
    static GameController* Instance;

    LevelController* levelController = nullptr;
    Text* levelTxt = nullptr;  // level label
    float TimePush = 0;        // seconds used on the level clock
    int MaxTime = 0;           // seconds allowed
    Text* TextTime = nullptr;  // the clock

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace mw
