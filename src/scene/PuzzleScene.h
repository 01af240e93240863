// The puzzle collection and the new-fragment popup: the collection on a canvas of its own between
// the play screen and the result popups, opened by a button of the home screen; the fragment
// popup beside the result popups, shown after a victory that collected a fragment and leading on
// to the level-complete card. Both start hidden; the gameplay controller gets them as popupPuzzle
// and popupPuzzleFragment, with the pictures' names in puzzlePicture.
#pragma once

namespace mw {

class Scene;
class Camera;
class GameController;
class Data;
class HomeUI;
class PopupVictory;
class PopupComplete;
class PopupPuzzle;
class PopupPuzzleFragment;

struct PuzzleSceneObjects {
    PopupPuzzle* collection = nullptr;
    PopupPuzzleFragment* fragment = nullptr;
};

// The puzzles the content has pictures for; settings.json's puzzleNum is held to it.
inline constexpr int kContentPuzzles = 2;

PuzzleSceneObjects AddPuzzleObjects(Scene& scene, Camera* camera, GameController& game, Data& data, HomeUI* home);
// The victory popup's next shows the fragment the win collected, when there is one, before the
// card; the fragment popup's continue then shows the card.
void WirePuzzleFlow(GameController& game, PopupVictory* victory, PopupComplete* card, PopupPuzzleFragment* fragment);

}  // namespace mw
