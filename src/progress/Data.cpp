// Data: start-up of the player's progress (first launch and later launches), the list writes and
// the puzzle-collection operations.
#include "progress/Data.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SoleInstance.h"
#include "platform/prefs/PrefIntArray.h"
#include "platform/prefs/PrefStore.h"
#include "store/StoreKeys.h"

#include <algorithm>
#include <optional>

namespace mw {

Data* Data::Instance = nullptr;

namespace {

constexpr int kPuzzleLevelFirst = 4;
constexpr int kPuzzleLevelLast = 119;
constexpr int kLevelButtons = 141;        // positions 0 ... 140 of the level selection
constexpr int kPageStarts[] = {30, 70};   // first buttons of its second and third pages
// "MaxLevel" comes from outside the game; a value near the int range would never finish the loop
// and could not be held in memory. Far beyond any level the game can reach.
constexpr int kMaxLevelLimit = 10000;

bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

void Append(std::vector<int>& to, const std::vector<std::int32_t>& from) { to.insert(to.end(), from.begin(), from.end()); }

// A stored text may be as long as anything else in the store; the log needs only its start.
std::string Excerpt(const std::string& text) {
    constexpr size_t kMax = 120;
    return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}

}  // namespace

void Data::Awake() {
    ClaimSoleInstance(Instance, *this, "progress store");
}

void Data::OnDestroy() {
    ReleaseSoleInstance(Instance, *this);
}

void Data::Start() {
    PrefStore* store = scene().prefs();

    if (store) Append(completeLevel, PrefIntArray::GetIntArray(*store, keys::CompleteLevel.name, 0, 0));

    SetUpUnlockedLevels(store);

    // GameController::ShowButtonUI() is called here once the feature-unlock hooks exist.

    SetUpLevelHavePuzzle(store);

    SetPuzzleData();
}

void Data::SetUpUnlockedLevels(PrefStore* store) {
    if (store && keys::FirstTimeLevel.Get(*store) != 0) {
        Append(unlockedLevels, PrefIntArray::GetIntArray(*store, keys::UnlockedLevels.name));
        // In memory only, and only when the list lacks them: added on every launch, they would reach
        // the store with each later write of the list and pile up there.
        for (const int page : kPageStarts)
            if (!Contains(unlockedLevels, page)) unlockedLevels.push_back(page);
        return;
    }
    int maxLevel = store ? keys::MaxLevel.Get(*store) : 0;
    if (maxLevel > kMaxLevelLimit) {
        Log::Warningf("MaxLevel {} is beyond {}; unlocking up to {}", maxLevel, kMaxLevelLimit, kMaxLevelLimit);
        maxLevel = kMaxLevelLimit;
    }
    for (int i = 0; i <= maxLevel; ++i) unlockedLevels.push_back(i);
    unlockedLevels.insert(unlockedLevels.end(), std::begin(kPageStarts), std::end(kPageStarts));
    for (int i = 0; i < kLevelButtons; ++i) unlockedLevels.push_back(i);
    if (!store) return;
    // Marker and list together: a marker stored without its list would lock every level but two
    // on the next launch.
    PrefStore::Transaction transaction(*store);
    keys::FirstTimeLevel.Set(*store, 1);
    PrefIntArray::SetIntArray(*store, keys::UnlockedLevels.name, unlockedLevels);
    transaction.Commit();
}

void Data::SetUpLevelHavePuzzle(PrefStore* store) {
    if (store && keys::FirstTime.Get(*store) != 0) {
        Append(levelHavePuzzle, PrefIntArray::GetIntArray(*store, keys::LevelHavePuzzle.name));
        for (int id = kPuzzleLevelFirst; id <= kPuzzleLevelLast; ++id)
            if (!Contains(levelHavePuzzle, id)) levelHavePuzzle.push_back(id);
        return;
    }
    for (int id = kPuzzleLevelFirst; id <= kPuzzleLevelLast; ++id) levelHavePuzzle.push_back(id);
    if (!store) return;
    PrefStore::Transaction transaction(*store);
    keys::FirstTime.Set(*store, 1);
    PrefIntArray::SetIntArray(*store, keys::LevelHavePuzzle.name, levelHavePuzzle);
    transaction.Commit();
}

void Data::AddCompleteLevel(int level) {
    if (Contains(completeLevel, level)) return;
    completeLevel.push_back(level);
    if (PrefStore* store = scene().prefs()) PrefIntArray::SetIntArray(*store, keys::CompleteLevel.name, completeLevel);
}

void Data::AddUnlockedLevel(int v) {
    unlockedLevels.push_back(v);
    if (PrefStore* store = scene().prefs()) PrefIntArray::SetIntArray(*store, keys::UnlockedLevels.name, unlockedLevels);
}

void Data::SaveLevelHavePuzzle() {
    PrefStore* store = scene().prefs();
    if (!store) return;
    PrefStore::Transaction transaction(*store);
    PrefIntArray::SetIntArray(*store, keys::LevelHavePuzzle.name, levelHavePuzzle);
    PrefIntArray::SetIntArray(*store, keys::UnlockedLevels.name, unlockedLevels);
    transaction.Commit();
}

int Data::PuzzleCount() const {
    return std::clamp(puzzleNum, 0, static_cast<int>(puzzleDatas.size()));
}

void Data::SetPuzzleData() {
    PrefStore* store = scene().prefs();
    puzzleDatas.clear();
    for (int p = 0; p < puzzleNum; ++p) {
        PuzzleData& puzzle = puzzleDatas.emplace_back();
        if (!store) continue;
        const std::string key = PuzzleKey(p);
        const std::string text = store->GetString(key, "");
        // The readable items are kept: dropping the whole text would let the next save overwrite
        // fragments that are still good. The log keeps what was skipped.
        if (const int skipped = puzzle.SetData(text); skipped > 0)
            Log::Errorf("Skipped {} unreadable item(s) in {}: \"{}\"", skipped, key, Excerpt(text));
    }
}

void Data::SavePuzzleData() {
    PrefStore* store = scene().prefs();
    if (!store) return;
    PrefStore::Transaction transaction(*store);
    for (int p = 0; p < PuzzleCount(); ++p) store->SetString(PuzzleKey(p), puzzleDatas[p].GetPuzzleData());
    transaction.Commit();
}

bool Data::HavePuzzle() const {
    for (int p = 0; p < PuzzleCount(); ++p)
        if (!puzzleDatas[p].IsFilled()) return true;
    return false;
}

int Data::GetPuzzleFragmentId() {
    std::vector<int> open;
    for (int p = 0; p < PuzzleCount(); ++p)
        if (!puzzleDatas[p].IsFilled()) open.push_back(p);
    if (open.empty()) return -1;
    const int p = open[random().Range(static_cast<int>(open.size()))];
    return p * 100 + puzzleDatas[p].GetFragment(random());
}

bool Data::HaveFragment(int puzzleId, int picId, int fragId) const {
    if (puzzleId < 0 || puzzleId >= PuzzleCount()) return false;
    return puzzleDatas[puzzleId].HaveFragment(picId, fragId);
}

void Data::AddPuzzleFragment(int fragmentId) {
    const int p = fragmentId / 100;
    const int picId = (fragmentId % 100) / 10;
    const int fragId = fragmentId % 10;
    if (fragmentId < 0 || p >= PuzzleCount() || picId >= PuzzleData::kPictures || fragId >= PuzzleData::kFragments) {
        Log::Errorf("Fragment id {} is not in the puzzle collection", fragmentId);
        return;
    }
    PuzzleData& puzzle = puzzleDatas[p];
    const bool wasFilled = puzzle.IsFilled();
    puzzle.AddFragment(picId, fragId);
    // The texts and the skin together: a kill between them could neither leave a filled puzzle
    // without its skin nor a skin without its last fragment.
    PrefStore* store = scene().prefs();
    std::optional<PrefStore::Transaction> transaction;
    if (store != nullptr) transaction.emplace(*store);
    if (!wasFilled && puzzle.IsFilled() && onSkinUnlocked) onSkinUnlocked(kFirstPuzzleSkin + p);
    SavePuzzleData();
    if (transaction && !transaction->Commit()) Log::Error("the collected fragment could not be stored");
}

}  // namespace mw
