// LevelController: the behaviour that owns the board. It loads the level catalogue at scene start,
// turns the current level's catalogue entry into the board grid (BuildLevelFromCatalogue) and keeps
// the grid, the catalogue and the cube pool for the rest of the game.
//
// Index (the public part, in this order):
//   [SECTION] The grid and its cubes      blocks, blockList, the sizes, the pool, positions, the hint
//   [SECTION] The level played            currentLevel, the load, the next level, a restart
//   [SECTION] Play held or running        started and its owner, `holds`
//   [SECTION] The snapshot                the level in progress, written and restored
//   [SECTION] The parts beside the board  the tutorial, the picture marks, the skin's colours, a
//                                         challenge stage's additions, the shape editor
//   [SECTION] What the level announces    `events` (LevelEvents)
#pragma once

#include "board/Catalogue.h"
#include "board/ChallengeBoard.h"
#include "board/CubePool.h"
#include "board/LevelCatalogue.h"
#include "board/LevelEvents.h"
#include "board/PictureMarks.h"
#include "board/PlayHold.h"
#include "board/ShapeEditor.h"
#include "board/Tutorial.h"
#include "levelgen/LevelGenerator.h"  // BlockType, the arrow directions
#include "platform/core/Behaviour.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mw {

class Text;
class Transform;
class SceneObject;
class Cube;
struct RaycastHit;

class LevelController : public Behaviour {
public:
    void Awake() override;
    void Start() override;
    // The start gate, then the end check.
    void Update() override;
    // Pausing (and resuming) writes the level in progress.
    void OnApplicationPause(bool paused) override;

    // [SECTION] The grid and its cubes ----------------------------------------------------------
    int xSize = 0;
    int ySize = 0;
    int height = 0;
    // The cells: an item value, or -1 for none.
    std::vector<int> blocks;
    std::vector<SceneObject*> blockList;
    Transform* blockParent = nullptr;
    // The item of each cube of the level being built, as its shape picked them.
    std::vector<int> ListItemCube;
    // The cube objects, reused from board to board (its cube factory is set by the scene).
    CubePool pool;
    // A cube that is about to be destroyed: the board and the pool forget it, so that it is never
    // handed out again.
    void ForgetCube(SceneObject* cube);
    // A cell's grid position with its axes in the order y, z, x.
    glm::vec3 GetOriginPos(int id) const;
    // The grid position of cell `id` in the stack's local frame.
    glm::vec3 GridPosition(int id) const;
    // Completes `ListSelect` (tray cubes of one value) to a triple from the active pooled cubes; with
    // an empty list, the first active cube and two equals. Shorter when too few cubes are left.
    std::vector<Cube*> GetAHint(const std::vector<Cube*>& ListSelect) const;

    // [SECTION] The level played ----------------------------------------------------------------
    // The levels, shapes and items, read at Start.
    LevelCatalogue catalogue;
    int currentLevel = 0;
    int maxLevel = 142;
    float moveTime = 0.5f;
    // A challenge stage is on the board instead of a level.
    bool challenge = false;
    // Builds the board from `blocks`. isRestore: the grid comes from a saved level.
    void SetLevel(bool isRestore);
    // Empties the board before a new load; every pooled cube is switched off, and the stack is
    // turned back to face the player, its spin stopped.
    void ClearAllBlock(bool reloadEndless = false);
    // The angle, in degrees, between the stack's pivot (blockParent's parent) and its starting pose.
    float StackTurnDegrees() const;
    // The level that follows `level`: the next one, or level 1 again after the last (maxLevel - 1).
    int NextLevelAfter(int level) const;
    void GetNextLevel();
    void RestartLevel();
    // Loads level `number` now: the board is cleared and the level-load sequence restarted. Before
    // the scene has started, the start builds that level instead of the stored one.
    void LoadLevelNumber(int number);
    // The settling state: the start gate is waiting for the cubes.
    bool checkingStart() const { return checkingInteract; }
    // The boards built so far (SetLevel calls): the screens that follow a new board watch it.
    int boardsBuilt() const { return boardsBuilt_; }

    // [SECTION] Play held or running ------------------------------------------------------------
    // Play runs: the start gate is open and nothing holds play. Written only by `holds`.
    bool started = false;
    // The pause owner: the start gate and the holds of whatever covers play.
    PlayHolds holds{started};

    // [SECTION] The snapshot --------------------------------------------------------------------
    // Writes the level in progress.
    void SaveCurrentLevel();
    void RemoveCachedLevel();
    // Restores the saved level in progress.
    void LoadCachedLevel();

    // [SECTION] The parts beside the board ------------------------------------------------------
    // The first level's lesson.
    Tutorial tutorial{*this};
    // The picture assist's marks on the cubes.
    PictureMarks marks{*this};
    // Gives the cubes on the board the selected skin's colour (a random one of its four per cube
    // when the skin's custom colour index is 4 or more; white for skins above 11).
    void ChangeColor();
    // What a challenge stage adds to the board: its arrow rules and its marks.
    ChallengeBoard challengeBoard{*this};
    // The shape editor on this board (the editing mode).
    ShapeEditor editor{*this};

    // [SECTION] What the level announces --------------------------------------------------------
    // The game above the board, told of wins and new boards (set by the gameplay controller); null
    // again once it is destroyed.
    Handle<LevelEvents> events;

private:
    friend class ChallengeBoard;
    // The level-load sequence: waits for the catalogue, then writes the board grid of currentLevel.
    Sequence BuildLevelFromCatalogue();
    // No cube left on the board.
    bool CheckEndGame() const;
    // Gives one cube the skin's face texture `face` and its colour (a cube restored into the tray
    // is dressed like the board).
    void DressCube(SceneObject& cube, const SkinChoice& choice, const std::string& face);
    // The cubes of the level being built, read from its shape's grid.
    std::vector<CubeData> listCubeData;
    void SetGameLabel(const std::string& key, const TextArgs& args) const;
    Sequence DelayShowTut();
    // The restore step of a snapshot's build: the tray and the counters.
    void RestoreTray();
    struct PendingTrayCube {
        int id, value, slot;
    };
    std::vector<PendingTrayCube> pendingTray_;
    bool CheckStart() const;
    void StartLoad();
    // The level cannot be built: logged, and another one is loaded in its place.
    void FallBackFrom(int level, const std::string& why);
    // The levels that could not be built since the last board was: the fall-back never repeats one.
    std::vector<int> failedLevels_;

    bool checkingInteract = false;
    SequenceId loadSequence_ = 0;
    // A level asked for before Start, which would otherwise build the stored one over it.
    bool sceneStarted_ = false;
    int requestedLevel_ = 0;
    // The stored level to open as it was before the last win wrote the next one; 0 once the game
    // has moved on. A replay of the won level puts it back.
    int levelToOpenBeforeWin_ = 0;
    int boardsBuilt_ = 0;
};

}  // namespace mw
