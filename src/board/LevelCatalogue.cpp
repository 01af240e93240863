// LevelCatalogue: the catalogue files read at scene start, and the lookups into them.
#include "board/LevelCatalogue.h"

#include "platform/assets/Assets.h"

#include <stdexcept>
#include <utility>

namespace mw {

namespace {

// The text of a catalogue resource; a missing one fails the load like a bad line.
std::string LoadCatalogueText(const std::string& contentDir, const std::string& name) {
    AssetData data = Assets(contentDir).LoadText(name);
    if (!data) throw CatalogueError(name + ": " + AssetStatusName(data.status));
    return std::move(data.bytes);
}

}  // namespace

void LevelCatalogue::Load(const std::string& contentDir) {
    if (preloaded_ && levelsFile == preloadedFiles_) {
        listLevels = std::move(preloaded_->levels);
        listShapes = std::move(preloaded_->shapes);
        listCubeItems = std::move(preloaded_->items);
        listCubeItemSets = std::move(preloaded_->sets);
        load_ = {true, true, true, true};
    } else {
        InitDataLevel(contentDir);
        InitDataShape(contentDir);
        InitDataCubeItem(contentDir);
        InitDataCubeItemSet(contentDir);
    }
    preloaded_.reset();
}

void LevelCatalogue::InitDataLevel(const std::string& contentDir) {
    ParseLevels(LoadCatalogueText(contentDir, levelsFile[1]), listLevels, levelsFile[1]);
    load_[0] = true;
}

void LevelCatalogue::InitDataShape(const std::string& contentDir) {
    ParseShapes(LoadCatalogueText(contentDir, levelsFile[2]), listShapes, levelsFile[2]);
    load_[1] = true;
}

void LevelCatalogue::InitDataCubeItem(const std::string& contentDir) {
    ParseCubeItems(LoadCatalogueText(contentDir, levelsFile[3]), listCubeItems, levelsFile[3]);
    load_[2] = true;
}

void LevelCatalogue::InitDataCubeItemSet(const std::string& contentDir) {
    ParseCubeItemSets(LoadCatalogueText(contentDir, levelsFile[4]), listCubeItemSets, levelsFile[4]);
    load_[3] = true;
}

bool LevelCatalogue::CatalogueLoaded() const { return load_[0] && load_[1] && load_[2] && load_[3]; }

std::string LevelCatalogue::LoadCatalogue(const std::string& contentDir, ParsedCatalogue& out) {
    const LevelCatalogue defaults;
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

void LevelCatalogue::UseCatalogue(std::shared_ptr<ParsedCatalogue> catalogue) {
    preloaded_ = std::move(catalogue);
    preloadedFiles_ = levelsFile;
}

Level LevelCatalogue::GetLevelById(int id) const {
    if (id >= kFirstCycleLevel) return Level(id, {21 + (id - kFirstCycleLevel) % 668}, -1, {});
    if (id < 1 || static_cast<size_t>(id) > listLevels.size())
        throw std::out_of_range("no level " + std::to_string(id) + " in the catalogue");
    return listLevels[static_cast<size_t>(id - 1)];
}

const Shape* LevelCatalogue::GetShapeById(int id) const {
    for (const Shape& s : listShapes)
        if (s.id == id) return &s;
    return nullptr;
}

const CubeItemSet* LevelCatalogue::GetCubeItemSetById(int id) const {
    for (const CubeItemSet& s : listCubeItemSets)
        if (s.id == id) return &s;
    return nullptr;
}

}  // namespace mw
