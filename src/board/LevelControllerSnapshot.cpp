// LevelController: the snapshot of a level in progress - the grid, the tray and the counters -
// written in one transaction and rebuilt at the next scene start.
#include "board/LevelController.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Text.h"
#include "play/Block.h"
#include "play/GameController.h"
#include "progress/StoredLimits.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mw {

namespace {

std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(sep, start);
        out.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return out;
        start = end + 1;
    }
}

std::optional<int> ParseInt(std::string_view field) {
    int v = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
    if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return v;
}

struct TrayEntry {
    int id, value, slot;
};

}  // namespace

void LevelController::SaveCurrentLevel() {
    if (currentLevel < 2) return;
    PrefStore* prefs = scene().prefs();
    GameController* game = GameController::Instance;
    if (prefs == nullptr || game == nullptr) return;

    std::string tray;
    for (size_t i = 0; i < game->ListSelect.size(); ++i) {
        const Block* b = game->ListSelect[i];
        if (!tray.empty()) tray += ';';
        tray += std::to_string(b->id) + '|' + std::to_string(b->Value) + '|' + std::to_string(i);
    }
    std::string grid = std::to_string(xSize) + '|' + std::to_string(ySize) + '|' + std::to_string(height);
    for (int v : blocks) grid += '|' + std::to_string(v == 0 ? -1 : v);

    // One transaction: a kill between two keys must not leave a grid and a tray of different moments.
    PrefStore::Transaction transaction(*prefs);
    prefs->SetInt("CachedLevel", currentLevel);
    prefs->SetString("CachedLevelSelect", tray);
    prefs->SetInt("MaxTime", game->MaxTime);
    prefs->SetFloat("TimeGame", game->TimePush);
    prefs->SetInt("Combo", game->Combo);
    prefs->SetFloat("TimeCombo", game->TimeCombo);
    prefs->SetFloat("TimeComboMax", game->TimeComboMax);
    prefs->SetString("CachedLevelData", grid);
    if (!transaction.Commit()) Log::Error("level snapshot not written");
    Log::Info("dataSelect = " + tray);
}

void LevelController::OnApplicationPause(bool /*paused*/) { SaveCurrentLevel(); }

void LevelController::RemoveCachedLevel() {
    if (PrefStore* prefs = scene().prefs(); prefs != nullptr) prefs->SetInt("CachedLevel", -1);
}

void LevelController::LoadCachedLevel() {
    const PrefStore* prefs = scene().prefs();
    const std::string gridText = prefs != nullptr ? prefs->GetString("CachedLevelData") : std::string();
    const std::string trayText = prefs != nullptr ? prefs->GetString("CachedLevelSelect") : std::string();

    // Everything is parsed before anything is built, so a broken snapshot leaves no half board.
    std::vector<int> grid;
    bool ok = true;
    for (std::string_view f : Split(gridText, '|')) {
        const auto v = ParseInt(f);
        if (!v) {
            ok = false;
            break;
        }
        grid.push_back(*v);
    }
    int cells = 0;
    if (ok && grid.size() >= 3 && grid[0] > 0 && grid[1] > 0 && grid[2] > 0) {
        // In 64 bits, stopping once past the fields there are: three stored sides can multiply
        // past the int range.
        const std::int64_t fields = static_cast<std::int64_t>(grid.size()) - 3;
        std::int64_t n = grid[0];
        for (const int side : {grid[1], grid[2]}) n = n > fields ? n : n * side;
        ok = n <= fields;
        if (ok) cells = static_cast<int>(n);
    } else {
        ok = false;
    }
    for (int i = 0; ok && i < cells; ++i) {
        const int v = grid[static_cast<size_t>(i) + 3];
        ok = v == -1 || (v >= 1 && static_cast<size_t>(v) <= listCubeItems.size());
    }
    std::vector<TrayEntry> tray;
    if (ok && !trayText.empty()) {
        for (std::string_view entry : Split(trayText, ';')) {
            const std::vector<std::string_view> f = Split(entry, '|');
            const auto id = f.size() == 3 ? ParseInt(f[0]) : std::nullopt;
            const auto value = f.size() == 3 ? ParseInt(f[1]) : std::nullopt;
            const auto slot = f.size() == 3 ? ParseInt(f[2]) : std::nullopt;
            if (!id || !value || !slot || *slot < 0 || *slot >= 7 || *id < 0 || *id >= cells || *value < 1 ||
                static_cast<size_t>(*value) > listCubeItems.size()) {
                ok = false;
                break;
            }
            tray.push_back({*id, *value, *slot});
        }
    }
    // A tray that play cannot have left: a full one (never saved), two cubes in one slot, one cube
    // twice, or a tray cube whose cell still holds a cube on the board.
    if (ok && tray.size() >= 7) ok = false;
    for (size_t i = 0; ok && i < tray.size(); ++i) {
        ok = grid[static_cast<size_t>(tray[i].id) + 3] == -1;
        for (size_t j = 0; ok && j < i; ++j) ok = tray[j].slot != tray[i].slot && tray[j].id != tray[i].id;
    }
    if (!ok) {
        Log::Warning("level snapshot of level " + std::to_string(currentLevel) +
                     " cannot be read; it is dropped and the level starts afresh");
        RemoveCachedLevel();
        StartLoad();
        return;
    }

    SetGameLabel("Level " + std::to_string(currentLevel));
    xSize = grid[0];
    ySize = grid[1];
    height = grid[2];
    blocks.assign(grid.begin() + 3, grid.begin() + 3 + cells);
    // In slot order and closed up to the left, as the tray always is.
    std::sort(tray.begin(), tray.end(), [](const TrayEntry& a, const TrayEntry& b) { return a.slot < b.slot; });
    pendingTray_.clear();
    for (size_t i = 0; i < tray.size(); ++i) pendingTray_.push_back({tray[i].id, tray[i].value, static_cast<int>(i)});
    SetLevel(true);
}

void LevelController::RestoreTray() {
    GameController* game = GameController::Instance;
    const PrefStore* prefs = scene().prefs();
    if (game == nullptr) return;
    MaterialLibrary& library = scene().System<MaterialLibrary>();
    // Slots arrive in order from 0 (LoadCachedLevel); the tray never holds a gap or a null.
    for (const auto& [id, value, slot] : pendingTray_) {
        if (static_cast<size_t>(slot) >= game->PositionSelect.size() || static_cast<size_t>(slot) != game->ListSelect.size())
            break;
        SceneObject* obj = GetABlockObject();
        if (obj == nullptr) {
            Log::Error("tray cube " + std::to_string(id) + " cannot be made; the tray is restored up to it");
            break;
        }
        Block* b = obj->GetComponent<Block>();
        game->ListSelect.push_back(b);
        if (b->Mesh != nullptr) {
            std::vector<MaterialPtr> materials = b->Mesh->sharedMaterials();
            if (materials.empty()) materials.resize(1);
            materials[0] = library.Load(std::string(MaterialLibrary::kPicturePrefix) +
                                        listCubeItems[static_cast<size_t>(value) - 1].icon_name);
            b->Mesh->SetSharedMaterials(std::move(materials));
        }
        b->ResetBlock();
        b->PositionSelect = slot;
        b->id = id;
        b->Value = value;
        b->targetPos = GridPosition(id);
        b->targetRot = glm::vec3(0);
        Transform* t = obj->transform();
        t->SetParent(game->PositionSelect[static_cast<size_t>(slot)], false);
        t->SetLocalPosition(glm::vec3(0));
        t->SetLocalEulerAngles(glm::vec3(0));
        t->SetLocalScale(glm::vec3(1));
        obj->SetActive(true);
    }
    pendingTray_.clear();
    if (prefs != nullptr) {
        game->MaxTime = prefs->GetInt("MaxTime", 0);
        // A snapshot written while an untimed level still carried the clock of the level before it.
        try {
            if (GetLevelById(currentLevel).time < 1) game->MaxTime = 0;
        } catch (const std::out_of_range&) {
        }
        game->TimePush = prefs->GetFloat("TimeGame", 0);
        game->Combo = ClampStored(prefs->GetInt("Combo", 0), 0, kMaxCount);
        game->TimeCombo = prefs->GetFloat("TimeCombo", 0);
        game->TimeComboMax = prefs->GetFloat("TimeComboMax", 0);
    }
    game->SetTextCombo();
}

}  // namespace mw
