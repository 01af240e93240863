// LevelController: catalogue loading at scene start, the lookups and the level-load sequence.
#include "board/LevelController.h"

#include "board/ShapeGrid.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "store/StoredLimits.h"
#include "store/StoreKeys.h"


#include <algorithm>
#include <stdexcept>

namespace mw {

namespace {

// Without a preference store the key's fallback stands in, so the scene also starts without one.
int StoredInt(const Scene& scene, const keys::IntKey& key) {
    const PrefStore* prefs = scene.prefs();
    return prefs != nullptr ? key.Get(*prefs) : key.fallback;
}

}  // namespace

void LevelController::Awake() {
    blocks.clear();
    blockList.clear();
    pool.Clear();
}

void LevelController::Start() {
    if (Camera* camera = Camera::main(scene())) camera->orthographicSize = 80;
    try {
        catalogue.Load(scene().contentDir());
        tutorial.playTut = StoredInt(scene(), keys::Tutorial) == 0;
        StartCoroutine(DelayShowTut());
    } catch (const std::exception& e) {
        Log::Error(std::string("catalogue: ") + e.what());
        SetGameLabel("level.load_failed", {{"reason", e.what()}});
    }
    sceneStarted_ = true;
    if (requestedLevel_ > 0) {
        // Asked for before the scene started (a script's first line): that level, built afresh.
        LoadLevelNumber(requestedLevel_);
        requestedLevel_ = 0;
        return;
    }
    currentLevel = std::min(StoredInt(scene(), keys::CurrentLevel), kMaxLevelNumber);
    if (StoredInt(scene(), keys::CachedLevel) == currentLevel)
        LoadCachedLevel();
    else
        loadSequence_ = StartCoroutine(BuildLevelFromCatalogue());
}

Sequence LevelController::DelayShowTut() {
    co_await Wait(0.5f);
    tutorial.SetTutorial();
}

void LevelController::SetGameLabel(const std::string& key, const TextArgs& args) const {
    if (events != nullptr) events->OnLevelLabel(key, args);
}

Sequence LevelController::BuildLevelFromCatalogue() {
    co_await WaitWhile([this] { return !catalogue.CatalogueLoaded(); });

    std::optional<Level> level;
    try {
        level = catalogue.GetLevelById(currentLevel);
    } catch (const std::out_of_range&) {
    }
    if (!level) {
        Log::Info("Level fail");
        FallBackFrom(currentLevel, "it is not in the catalogue");
        co_return;
    }

    // Every level sets the clock: an untimed one has none (MaxTime 0), whatever the level before it
    // left behind.
    if (events != nullptr) events->OnLevelClock(std::max(0, level->time));
    SetGameLabel("level.label", {{"level", std::to_string(currentLevel)}});

    if (level->shape_ids.empty()) {
        FallBackFrom(currentLevel, "it names no shape");
        co_return;
    }
    const Shape* shape = catalogue.GetShapeById(
        level->shape_ids[static_cast<size_t>(random().Range(static_cast<int>(level->shape_ids.size())))]);
    if (shape == nullptr) {
        FallBackFrom(currentLevel, "its shape is not in the catalogue");
        co_return;
    }

    // From here on every failure ends the load without a board; the player sees no message.
    const std::string gridName = catalogue.levelsFile[0] + std::to_string(shape->shape_id);
    try {
        AssetData gridText = Assets(scene().contentDir()).LoadText(gridName);
        if (!gridText) throw CatalogueError(gridName + ": " + AssetStatusName(gridText.status));
        ShapeGridFile grid = ParseShapeGrid(gridText.bytes, gridName);

        listCubeData = std::move(grid.cubes);
        const GridBox box = MeasureShapeGrid(listCubeData);
        xSize = box.xSize;
        ySize = box.ySize;
        height = box.height;
        if (!grid.carriesValues) {
            ListItemCube = DrawItemPicks(
                *shape, static_cast<int>(listCubeData.size()), [this](int id) { return catalogue.GetCubeItemSetById(id); },
                random());
            PlaceTriples(listCubeData, ListItemCube, box, random());
        }
        const std::vector<int> cells = WriteBoardGrid(listCubeData, box);
        blocks.insert(blocks.end(), cells.begin(), cells.end());
    } catch (const std::exception& e) {
        FallBackFrom(currentLevel, e.what());
        co_return;
    }

    if (events != nullptr) events->OnLevelStarted(currentLevel);
    SetLevel(false);
}

void LevelController::FallBackFrom(int level, const std::string& why) {
    // Never a dead screen: level 1, then the first level of the shape cycle (it needs no level
    // list); when neither builds, the board stays empty and the log says why.
    failedLevels_.push_back(level);
    int next = 0;
    for (int candidate : {1, LevelCatalogue::kFirstCycleLevel})
        if (next == 0 && std::find(failedLevels_.begin(), failedLevels_.end(), candidate) == failedLevels_.end())
            next = candidate;
    Log::Warning("level " + std::to_string(level) + " cannot be built (" + why + ")" +
                 (next != 0 ? "; playing level " + std::to_string(next) + " instead" : "; no level to play"));
    if (next == 0) return;
    currentLevel = next;
    if (PrefStore* prefs = scene().prefs(); prefs != nullptr) keys::CurrentLevel.Set(*prefs, currentLevel);
    // Called from the load sequence itself, which ends right after: a new one, without stopping it.
    loadSequence_ = StartCoroutine(BuildLevelFromCatalogue());
}

void LevelController::LoadLevelNumber(int number) {
    levelToOpenBeforeWin_ = 0;
    if (!sceneStarted_) {
        requestedLevel_ = number;
        currentLevel = number;
        return;
    }
    if (loadSequence_ != 0) StopCoroutine(loadSequence_);
    currentLevel = number;
    if (events != nullptr) events->OnBoardCleared();
    ClearAllBlock();
    loadSequence_ = StartCoroutine(BuildLevelFromCatalogue());
}

void LevelController::StartLoad() {
    if (loadSequence_ != 0) StopCoroutine(loadSequence_);
    loadSequence_ = StartCoroutine(BuildLevelFromCatalogue());
}

}  // namespace mw
