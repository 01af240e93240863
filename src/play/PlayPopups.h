// PlayPopups: the screens play opens, as the scene makes them (scene/PlayScene.cpp and the scene
// steps it calls). Any may be missing: play then does not open it.
#pragma once

#include <string>
#include <vector>

namespace mw {

class HomeUI;
class PopupComplete;
class PopupConfirm;
class PopupContinue;
class PopupLevel;
class PopupPuzzle;
class PopupPuzzleFragment;
class PopupVictory;
class SceneObject;
class SettingController;

struct PlayPopups {
    PopupContinue* continueOffer = nullptr;  // after a full tray or a spent clock
    PopupVictory* victory = nullptr;
    PopupComplete* complete = nullptr;  // the level-complete card
    PopupConfirm* confirm = nullptr;    // "endless mode has no restart"
    SettingController* settings = nullptr;
    HomeUI* home = nullptr;
    PopupLevel* levels = nullptr;  // the level selection
    PopupPuzzle* puzzles = nullptr;  // the puzzle collection
    PopupPuzzleFragment* fragment = nullptr;  // a won level's new fragment
    // The collection's pictures by sprite name: picture q of puzzle p is element p * 6 + q (the
    // fragment popup keeps a pointer to the list).
    std::vector<std::string> puzzlePictures;
};

}  // namespace mw
