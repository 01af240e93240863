// ChallengeController: the arrow challenge. A stage is an arrow level from content/Challenges/
// Stages.txt, played on the same board: every cube wears an arrow and is turned so that it leaves
// along it; a tap on a cube whose way out is free sends it off, a tap on a blocked cube bounces it
// toward the first cube in its way and counts a wrong move. An empty board wins the stage (its coins
// once per stage); the fifth wrong move loses it (the level-complete card's lost form, whose retry
// plays it again). The level in progress of the normal game waits in its snapshot meanwhile and is
// played on when the player comes back from the stage.
#pragma once

#include "levelgen/ChallengeStages.h"
#include "platform/core/Behaviour.h"
#include "services/PlayContext.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace mw {

class Block;
class GameController;
class LevelController;
class PopupComplete;

class ChallengeController : public Behaviour, public PlayContextUser {
public:
    // The first one created; a second one while it lives is refused (logged and switched off).
    // Cleared when it is destroyed. Play reaches it through the play context.
    static ChallengeController* Instance;

    GameController* game = nullptr;
    LevelController* levelController = nullptr;
    PopupComplete* popupComplete = nullptr;
    // The stages file (a text asset name) and the arrow picture (a picture under content/).
    std::string stagesAsset = "Challenges/Stages";
    std::string arrowPicture = "Challenges/Arrow";
    static constexpr int kWrongMovesToLose = 5;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Reads the stages and gives the gameplay controller their rewards (challengeReward[i] is the
    // reward of stage i + 1). False, logged, when the file is missing or malformed: no stage then.
    bool LoadStages();
    const std::vector<ChallengeStage>& stages() const { return stages_; }
    bool Claimed(int stageIndex) const;

    // Plays stage `index` (0-based) from its start. The normal level in progress is kept first.
    void PlayStage(int index);
    // A stage is on the board (its taps are the challenge's).
    bool InStage() const;
    int stageIndex() const { return InStage() ? stage_ : -1; }
    bool lost() const { return lost_; }
    bool won() const { return won_; }
    // A tap on a board cube during a stage.
    void Tap(Block& cube);
    // The board is empty: the stage is won.
    void OnCleared();
    // The lost stage's retry.
    void Retry();
    // From the won stage's card: back to the normal level, as it was left.
    void BackToLevel();

    // Which way a cube of arrow `type` is turned: its local down axis is the arrow's direction on
    // the board (x, y and z of the grid are those of the stack).
    static glm::vec3 ArrowEuler(int type);
    // The arrow of a board cell, 0 when none.
    int ArrowAt(int cell) const;

private:
    void Lose();
    void SetMarks(bool shown);
    // The pooled cubes wear the item cube again (a stage's cubes wear the side-picture cube).
    void RestoreCubes();

    std::vector<ChallengeStage> stages_;
    int stage_ = -1;
    bool lost_ = false;
    bool won_ = false;
};

}  // namespace mw
