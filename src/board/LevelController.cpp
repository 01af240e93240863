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

int StoredInt(const Scene& scene, const keys::IntKey& key) {
    const PrefStore* prefs = scene.prefs();
    return prefs != nullptr ? key.Get(*prefs) : key.fallback;
}

// The text of a catalogue resource; a missing one fails the load like a bad line.
std::string LoadCatalogueText(const Scene& scene, const std::string& name) {
    AssetData data = Assets(scene.contentDir()).LoadText(name);
    if (!data) throw CatalogueError(name + ": " + AssetStatusName(data.status));
    return std::move(data.bytes);
}

}  // namespace

void LevelController::Awake() {
    ListPosTut = {{-75, 70, 0}, {-75, -23, 0}, {28, -23, 0}};
    blocks.clear();
    blockList.clear();
    PoolBlockObject.clear();
    poolBlocks_.clear();
    freeCubes_.clear();
    load = {false, false, false, false};
}

void LevelController::Start() {
    if (Camera* camera = Camera::main(scene())) camera->orthographicSize = 80;
    try {
        if (preloaded_ && levelsFile == preloadedFiles_) {
            listLevels = std::move(preloaded_->levels);
            listShapes = std::move(preloaded_->shapes);
            listCubeItems = std::move(preloaded_->items);
            listCubeItemSets = std::move(preloaded_->sets);
            load = {true, true, true, true};
        } else {
            InitDataLevel();
            InitDataShape();
            InitDataCubeItem();
            InitDataCubeItemSet();
        }
        preloaded_.reset();
        playTut = StoredInt(scene(), keys::Tutorial) == 0;
        StartCoroutine(DelayShowTut());
    } catch (const std::exception& e) {
        Log::Error(std::string("catalogue: ") + e.what());
        SetGameLabel(e.what());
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

void LevelController::InitDataLevel() {
    ParseLevels(LoadCatalogueText(scene(), levelsFile[1]), listLevels, levelsFile[1]);
    load[0] = true;
}

void LevelController::InitDataShape() {
    ParseShapes(LoadCatalogueText(scene(), levelsFile[2]), listShapes, levelsFile[2]);
    load[1] = true;
}

void LevelController::InitDataCubeItem() {
    ParseCubeItems(LoadCatalogueText(scene(), levelsFile[3]), listCubeItems, levelsFile[3]);
    load[2] = true;
}

void LevelController::InitDataCubeItemSet() {
    ParseCubeItemSets(LoadCatalogueText(scene(), levelsFile[4]), listCubeItemSets, levelsFile[4]);
    load[3] = true;
}

bool LevelController::CatalogueLoaded() const { return load[0] && load[1] && load[2] && load[3]; }

std::string LevelController::LoadCatalogue(const std::string& contentDir, ParsedCatalogue& out) {
    const LevelController defaults;
    const Assets assets(contentDir);
    auto text = [&](size_t i) {
        AssetData data = assets.LoadText(defaults.levelsFile[i]);
        if (!data) throw CatalogueError(defaults.levelsFile[i] + ": " + AssetStatusName(data.status));
        return std::move(data.bytes);
    };
    try {
        ParseLevels(text(1), out.levels, defaults.levelsFile[1]);
        ParseShapes(text(2), out.shapes, defaults.levelsFile[2]);
        ParseCubeItems(text(3), out.items, defaults.levelsFile[3]);
        ParseCubeItemSets(text(4), out.sets, defaults.levelsFile[4]);
    } catch (const std::exception& e) {
        out = {};
        return e.what();
    }
    return {};
}

void LevelController::UseCatalogue(std::shared_ptr<ParsedCatalogue> catalogue) {
    preloaded_ = std::move(catalogue);
    preloadedFiles_ = levelsFile;
}

Level LevelController::GetLevelById(int id) const {
    if (id >= 51) return Level(id, {21 + (id - 51) % 668}, -1, {});
    if (id < 1 || static_cast<size_t>(id) > listLevels.size())
        throw std::out_of_range("no level " + std::to_string(id) + " in the catalogue");
    return listLevels[static_cast<size_t>(id - 1)];
}

const Shape* LevelController::GetShapeById(int id) const {
    for (const Shape& s : listShapes)
        if (s.id == id) return &s;
    return nullptr;
}

const CubeItemSet* LevelController::GetCubeItemSetById(int id) const {
    for (const CubeItemSet& s : listCubeItemSets)
        if (s.id == id) return &s;
    return nullptr;
}

Sequence LevelController::DelayShowTut() {
    co_await Wait(0.5f);
    SetTutorial();
}

void LevelController::SetGameLabel(const std::string& text) const {
    if (events != nullptr) events->OnLevelLabel(text);
}

Sequence LevelController::BuildLevelFromCatalogue() {
    co_await WaitWhile([this] { return !CatalogueLoaded(); });

    std::optional<Level> level;
    try {
        level = GetLevelById(currentLevel);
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
    SetGameLabel("Level " + std::to_string(currentLevel));

    if (level->shape_ids.empty()) {
        FallBackFrom(currentLevel, "it names no shape");
        co_return;
    }
    const Shape* shape = GetShapeById(
        level->shape_ids[static_cast<size_t>(random().Range(static_cast<int>(level->shape_ids.size())))]);
    if (shape == nullptr) {
        FallBackFrom(currentLevel, "its shape is not in the catalogue");
        co_return;
    }

    // From here on every failure ends the load without a board; the player sees no message.
    const std::string gridName = levelsFile[0] + std::to_string(shape->shape_id);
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
                *shape, static_cast<int>(listCubeData.size()), [this](int id) { return GetCubeItemSetById(id); },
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
    for (int candidate : {1, kFirstCycleLevel})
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
