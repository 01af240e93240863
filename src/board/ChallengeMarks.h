// ChallengeMarks: a challenge stage's marks over its board: the panel, the five wrong-move marks
// (lit from the last to the first) and the life marks that scale in when a stage begins. The
// scene fills the objects; play counts the wrong moves through it.
#pragma once

#include "platform/sequence/Sequence.h"

#include <vector>

namespace mw {

class LevelController;
class SceneObject;

class ChallengeMarks {
public:
    explicit ChallengeMarks(LevelController& level) : level_(level) {}
    ChallengeMarks(const ChallengeMarks&) = delete;
    ChallengeMarks& operator=(const ChallengeMarks&) = delete;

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
