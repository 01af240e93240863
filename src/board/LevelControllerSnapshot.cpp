// LevelController: the snapshot of a level in progress - the grid, the tray and the counters -
// written in one transaction and rebuilt at the next scene start.
#include "board/LevelController.h"

#include "board/CubeSkins.h"
#include "board/LevelSnapshot.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Text.h"
#include "board/Cube.h"
#include "store/StoredLimits.h"
#include "store/StoreKeys.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mw {

void LevelController::SaveCurrentLevel() {
    // A challenge stage is played over the level in progress, whose snapshot waits for its return.
    if (currentLevel < 2 || challenge) return;
    PrefStore* prefs = scene().prefs();
    if (prefs == nullptr || events == nullptr) return;

    std::string tray;
    for (size_t i = 0, n = events->TrayCubeCount(); i < n; ++i) {
        const Cube* b = events->TrayCube(i);
        if (!tray.empty()) tray += ';';
        tray += std::to_string(b->id) + '|' + std::to_string(b->Value) + '|' + std::to_string(i);
    }
    std::string grid = std::to_string(xSize) + '|' + std::to_string(ySize) + '|' + std::to_string(height);
    for (int v : blocks) grid += '|' + std::to_string(v == 0 ? -1 : v);

    // One transaction: a kill between two keys must not leave a grid and a tray of different moments.
    const LevelCounters counters = events->Counters();
    PrefStore::Transaction transaction(*prefs);
    keys::CachedLevel.Set(*prefs, currentLevel);
    keys::CachedLevelSelect.Set(*prefs, tray);
    keys::MaxTime.Set(*prefs, counters.MaxTime);
    keys::TimeGame.Set(*prefs, counters.TimePush);
    keys::Combo.Set(*prefs, counters.Combo);
    keys::TimeCombo.Set(*prefs, counters.TimeCombo);
    keys::TimeComboMax.Set(*prefs, counters.TimeComboMax);
    keys::CachedLevelData.Set(*prefs, grid);
    if (!transaction.Commit()) Log::Error("level snapshot not written");
}

void LevelController::OnApplicationPause(bool /*paused*/) { SaveCurrentLevel(); }

void LevelController::RemoveCachedLevel() {
    if (PrefStore* prefs = scene().prefs(); prefs != nullptr) keys::CachedLevel.Set(*prefs, -1);
}

void LevelController::LoadCachedLevel() {
    const PrefStore* prefs = scene().prefs();
    const std::string gridText = prefs != nullptr ? keys::CachedLevelData.Get(*prefs) : std::string();
    const std::string trayText = prefs != nullptr ? keys::CachedLevelSelect.Get(*prefs) : std::string();

    const std::optional<LevelSnapshot> snapshot = ParseLevelSnapshot(gridText, trayText, catalogue.listCubeItems.size());
    if (!snapshot) {
        Log::Warning("level snapshot of level " + std::to_string(currentLevel) +
                     " cannot be read; it is dropped and the level starts afresh");
        RemoveCachedLevel();
        StartLoad();
        return;
    }

    SetGameLabel("level.label", {{"level", std::to_string(currentLevel)}});
    xSize = snapshot->xSize;
    ySize = snapshot->ySize;
    height = snapshot->height;
    blocks = snapshot->blocks;
    // Closed up to the left, as the tray always is.
    pendingTray_.clear();
    for (size_t i = 0; i < snapshot->tray.size(); ++i)
        pendingTray_.push_back({snapshot->tray[i].id, snapshot->tray[i].value, static_cast<int>(i)});
    SetLevel(true);
}

void LevelController::RestoreTray() {
    const PrefStore* prefs = scene().prefs();
    if (events == nullptr) return;
    MaterialLibrary& library = scene().System<MaterialLibrary>();
    // The tray's cubes wear the selected skin like the board's (and keep it when an undo sends one back).
    const SkinChoice skin = events->SelectedSkin();
    const std::string face = IsSkin(skin.skin) ? SkinFaceTexture(skin.skin) : std::string();
    // Slots arrive in order from 0 (LoadCachedLevel); the tray never holds a gap or a null.
    for (const auto& [id, value, slot] : pendingTray_) {
        if (static_cast<size_t>(slot) != events->TrayCubeCount()) break;
        Cube* b = pool.GetABlockObject(blockParent);
        if (b == nullptr) {
            Log::Error("tray cube " + std::to_string(id) + " cannot be made; the tray is restored up to it");
            break;
        }
        SceneObject* obj = b->gameObject();
        if (b->Mesh != nullptr) {
            std::vector<MaterialPtr> materials = b->Mesh->sharedMaterials();
            if (materials.empty()) materials.resize(1);
            materials[0] = library.Load(std::string(MaterialLibrary::kPicturePrefix) +
                                        catalogue.listCubeItems[static_cast<size_t>(value) - 1].icon_name);
            b->Mesh->SetSharedMaterials(std::move(materials));
        }
        b->ResetBlock();
        b->id = id;
        b->Value = value;
        b->targetPos = GridPosition(id);
        b->targetRot = glm::vec3(0);
        if (!events->PlaceInTray(b, static_cast<size_t>(slot))) break;
        DressCube(*obj, skin, face);
        obj->SetActive(true);
    }
    pendingTray_.clear();
    LevelCounters counters = events->Counters();
    if (prefs != nullptr) {
        counters.MaxTime = keys::MaxTime.Get(*prefs);
        // A snapshot written while an untimed level still carried the clock of the level before it.
        try {
            if (catalogue.GetLevelById(currentLevel).time < 1) counters.MaxTime = 0;
        } catch (const std::out_of_range&) {
        }
        counters.TimePush = keys::TimeGame.Get(*prefs);
        counters.Combo = ClampStored(keys::Combo.Get(*prefs), 0, kMaxCount);
        counters.TimeCombo = keys::TimeCombo.Get(*prefs);
        counters.TimeComboMax = keys::TimeComboMax.Get(*prefs);
    }
    events->RestoreCounters(counters);
}

}  // namespace mw
