// LevelCatalogue: the four catalogue files of the levels as the board uses them: the levels, the
// shapes with their item picks, the cube items and the item sets, read once at scene start (or
// taken from the copy the program read and checked before it), and the lookups into them.
#pragma once

#include "board/Catalogue.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace mw {

class LevelCatalogue {
public:
    // Resource names: [0] prefix of grid file names, [1] levels, [2] shapes, [3] cube items,
    // [4] cube item sets.
    std::array<std::string, 5> levelsFile{"Shapes/Shape", "Catalogue/Levels", "Catalogue/Shapes",
                                          "Catalogue/CubeItems", "Catalogue/CubeItemSets"};
    std::vector<Level> listLevels;
    std::vector<Shape> listShapes;
    std::vector<CubeItem> listCubeItems;
    std::vector<CubeItemSet> listCubeItemSets;

    // Reads the four files under `contentDir` in this order, or takes the copy handed to
    // UseCatalogue when it names the same files. Each appends to its list and sets its flag once the
    // whole file is read; a missing file or a bad line throws CatalogueError.
    void Load(const std::string& contentDir);
    void InitDataLevel(const std::string& contentDir);
    void InitDataShape(const std::string& contentDir);
    void InitDataCubeItem(const std::string& contentDir);
    void InitDataCubeItemSet(const std::string& contentDir);
    // True once all four catalogue files are loaded.
    bool CatalogueLoaded() const;
    // What keeps the catalogue under `contentDir` from loading (a missing file, a bad line), or empty;
    // what was read goes to `out` (the files of the default `levelsFile`). The program checks it
    // before the game starts: a broken catalogue cannot be played.
    static std::string LoadCatalogue(const std::string& contentDir, ParsedCatalogue& out);
    // A catalogue read by LoadCatalogue: Load takes it instead of reading the files again, unless
    // `levelsFile` names other files by then.
    void UseCatalogue(std::shared_ptr<ParsedCatalogue> catalogue);

    // Lookups. GetLevelById throws std::out_of_range for a number below 1, or above the catalogue
    // and below kFirstCycleLevel; the others give null when nothing matches. Levels from
    // kFirstCycleLevel on cycle through shape ids 21 to 688 with no time limit.
    Level GetLevelById(int id) const;
    const Shape* GetShapeById(int id) const;
    const CubeItemSet* GetCubeItemSetById(int id) const;

    static constexpr int kFirstCycleLevel = 51;

private:
    std::shared_ptr<ParsedCatalogue> preloaded_;
    std::array<std::string, 5> preloadedFiles_;
    std::array<bool, 4> load_{false, false, false, false};
};

}  // namespace mw
