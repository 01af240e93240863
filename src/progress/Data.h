// Data: the player's progress in memory (unlocked, completed and fragment-carrying levels, the
// puzzle collection) and the scene-configured tables that other screens read. It sets the progress
// up at scene start, including the first launch, and writes each list whole when it changes.
#pragma once

#include "platform/core/Behaviour.h"
#include "progress/ColorCollection.h"
#include "progress/PuzzleData.h"
#include "store/StoreKeys.h"

#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <vector>

namespace mw {

class PrefStore;

class Data : public Behaviour {
public:
    int puzzleNum = 0;                    // puzzles in the collection (scene configuration)
    static constexpr int kFirstPuzzleSkin = 12;  // filling puzzle p unlocks skin 12 + p
    std::vector<PuzzleData> puzzleDatas;  // element p is puzzle p
    // Level-selection positions the player may start; only membership is asked, so repeats are fine.
    std::vector<int> unlockedLevels;

    // The first Data created; a second one never replaces it. Cleared when it is destroyed.
    static Data* Instance;

    std::vector<int> levelHavePuzzle;  // levels that carry a puzzle fragment
    std::vector<int> completeLevel;    // levels completed at least once, in order of first completion
    // Label colour of a level button: [0] locked, [1] playable.
    std::vector<glm::vec4> textStatusColors{{0.55f, 0.55f, 0.55f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    std::vector<ColorCollection> skinColorCollections;  // per shop skin id 0 ... 11
    int firstSkin = 0;  // the skin the first unlock in the skin shop grants
    int music = 0;
    // Told the skin a collected fragment unlocked by filling its puzzle (12 + p): the gameplay
    // controller keeps the skins (set by the scene). Called inside the fragment's store writes.
    std::function<void(int skinId)> onSkinUnlocked;
    int haptic = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void AddCompleteLevel(int level);
    void AddUnlockedLevel(int v);
    void SaveLevelHavePuzzle();

    // The puzzle collection.
    void SetPuzzleData();
    void SavePuzzleData();
    bool HavePuzzle() const;
    // A random fragment id (puzzle * 100 + picture * 10 + fragment) not yet collected; -1 when every
    // puzzle is filled.
    int GetPuzzleFragmentId();
    bool HaveFragment(int puzzleId, int picId, int fragId) const;
    void AddPuzzleFragment(int fragmentId);

    static std::string PuzzleKey(int puzzle) { return keys::PuzzleData(puzzle); }

private:
    void SetUpUnlockedLevels(PrefStore* store);
    void SetUpLevelHavePuzzle(PrefStore* store);
    int PuzzleCount() const;
};

}  // namespace mw
