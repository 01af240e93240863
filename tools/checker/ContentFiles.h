// Readers for the catalogue text files and the shape grid files, following the game's text rules:
// lines split at line feeds, header lines skipped by position, empty lines skipped, ',' '|' ':'
// separators, integers with optional sign and surrounding white space. A malformed record throws
// std::runtime_error naming the file and line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mw::checker {

struct ItemSetPick {
    int id = 0;
    int count = 0;
};

struct LevelRecord {
    int id = 0;
    std::vector<int> shapeIds;
    int time = 0;
    std::vector<int> goldBlocks;
};

struct ShapeRecord {
    int id = 0;
    int shapeId = 0;
    std::vector<ItemSetPick> itemSets;
};

struct ItemSetRecord {
    int id = 0;
    std::string name;
    std::vector<int> items;
};

struct GridCube {
    int x = 0, y = 0, z = 0, value = 0;
};

struct Grid {
    std::vector<GridCube> cubes;
    bool carriesValues = false;  // at least one line had a fourth field
};

struct Catalogue {
    std::vector<LevelRecord> levels;
    std::vector<ShapeRecord> shapes;
    std::vector<ItemSetRecord> itemSets;

    // First record in file order with this id, as the game looks them up; nullptr when absent.
    const ShapeRecord* FindShape(int id) const;
    const ItemSetRecord* FindItemSet(int id) const;
};

// Parsers of whole file texts; `what` names the file in error messages.
std::vector<LevelRecord> ParseLevels(const std::string& text, const std::string& what = "Levels");
std::vector<ShapeRecord> ParseShapes(const std::string& text, const std::string& what = "Shapes");
std::vector<ItemSetRecord> ParseItemSets(const std::string& text, const std::string& what = "CubeItemSets");
Grid ParseGrid(const std::string& text, const std::string& what = "grid");

std::string ReadTextFile(const std::filesystem::path& path);

// content/Catalogue/{Levels,Shapes,CubeItemSets}.txt under `contentDir`.
Catalogue LoadCatalogue(const std::filesystem::path& contentDir);
// content/Shapes/Shape<shapeId>.txt under `contentDir`.
std::filesystem::path GridPath(const std::filesystem::path& contentDir, int shapeId);
Grid LoadGrid(const std::filesystem::path& contentDir, int shapeId);

}  // namespace mw::checker
