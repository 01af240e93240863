// ChallengeBoard: what a challenge stage adds to its level's board: the arrow rules (a cube's free
// path, the escape booster's automatic escape), the call that replaces the win when the board is
// cleared, and the marks over the board: the panel, the five wrong-move marks (lit from the last to
// the first) and the life marks that scale in when a stage begins. The scene fills the objects;
// play counts the wrong moves through it.
#pragma once

#include "platform/sequence/Sequence.h"

#include <functional>
#include <vector>

namespace mw {

class LevelController;
class SceneObject;

class ChallengeBoard {
public:
    explicit ChallengeBoard(LevelController& level) : level_(level) {}
    ChallengeBoard(const ChallengeBoard&) = delete;
    ChallengeBoard& operator=(const ChallengeBoard&) = delete;

    // Called instead of the win when the board of a challenge stage is cleared.
    std::function<void()> onChallengeCleared;
    // Whether the cube in cell `id` could slide out of the board along arrow `type` (anything but
    // an arrow, 0 or 7, is free).
    bool CheckFreeToMove(int id, int type) const;
    // Lets up to three free arrow cubes leave, one a pass, each with its fly-away.
    void AutoEscape();

    // The panel and its marks (set by the scene).
    SceneObject* wrongMoveUI = nullptr;
    std::vector<SceneObject*> wrongMoveTracks;
    std::vector<SceneObject*> lifeTracks;

    // While play runs and fewer than five were made: the next wrong-move mark lights (from the last
    // to the first) and the count grows.
    void ChallengeWrongMove();
    int WrongMoves() const { return wrongMove_; }
    void ResetWrongMoves() { wrongMove_ = 0; }
    // Clears the marks, shows the panel and scales the life marks in one after another.
    void ShowChallengeUI();

private:
    Sequence ShowLifeFx();

    LevelController& level_;
    int wrongMove_ = 0;
};

}  // namespace mw
