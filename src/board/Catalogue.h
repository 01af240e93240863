// The level catalogue: its records and the parsers of the four catalogue text files.
//
// The parsers are plain functions of text so that the loaders, the tests and the fuzz targets share
// them. Each appends its records to `out` in file order and throws CatalogueError at the first line
// that does not parse; the records before that line stay in `out`.
#pragma once

#include <glm/vec3.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

struct Level {
    int id = 0;
    std::vector<int> shape_ids;
    int time = 0;
    std::vector<int> gold_blocks;

    Level() = default;
    Level(int id_, std::vector<int> shapeIds, int time_, std::vector<int> goldBlocks)
        : id(id_), shape_ids(std::move(shapeIds)), time(time_), gold_blocks(std::move(goldBlocks)) {}
};

struct ItemSet {
    int id = 0;
    int count_item = 0;

    ItemSet() = default;
    ItemSet(int id_, int countItem) : id(id_), count_item(countItem) {}
};

struct Shape {
    int id = 0;
    int shape_id = 0;
    std::vector<ItemSet> item_sets;
    // Kept from the record layout; the loader never sets them.
    glm::vec3 rotation{0.0f};
    int tighten = 0;
    int reshape = 0;

    Shape() = default;
    Shape(int id_, int shapeId, std::vector<ItemSet> itemSets)
        : id(id_), shape_id(shapeId), item_sets(std::move(itemSets)) {}
};

struct CubeItem {
    int id = 0;
    std::string icon_name;
    std::string destroy_effect;

    CubeItem() = default;
    CubeItem(int id_, std::string iconName, std::string destroyEffect)
        : id(id_), icon_name(std::move(iconName)), destroy_effect(std::move(destroyEffect)) {}
};

struct CubeItemSet {
    int id = 0;
    std::string name;
    std::vector<int> items;

    CubeItemSet() = default;
    CubeItemSet(int id_, std::string name_, std::vector<int> items_)
        : id(id_), name(std::move(name_)), items(std::move(items_)) {}
};

struct CubeData {
    int x = 0;
    int y = 0;
    int z = 0;
    int value = 0;

    CubeData() = default;
    CubeData(int x_, int y_, int z_, int value_) : x(x_), y(y_), z(z_), value(value_) {}
    bool operator==(const CubeData&) const = default;
};

// A catalogue or grid text that does not follow its format. what() is the text shown to the player
// in the level label, so it says where and what: "Catalogue/Levels line 7: time is empty".
class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Header lines skipped by position at the top of each file.
inline constexpr int kLevelsHeaderLines = 4;
inline constexpr int kShapesHeaderLines = 4;
inline constexpr int kCubeItemsHeaderLines = 3;
inline constexpr int kCubeItemSetsHeaderLines = 3;

// The four catalogue files read and parsed: what the program checks before the game starts, handed
// to the level controller so that the files are not read twice.
struct ParsedCatalogue {
    std::vector<Level> levels;
    std::vector<Shape> shapes;
    std::vector<CubeItem> items;
    std::vector<CubeItemSet> sets;
};

// `source` names the file in error texts.
void ParseLevels(std::string_view text, std::vector<Level>& out, std::string_view source = "levels");
void ParseShapes(std::string_view text, std::vector<Shape>& out, std::string_view source = "shapes");
void ParseCubeItems(std::string_view text, std::vector<CubeItem>& out, std::string_view source = "cube items");
void ParseCubeItemSets(std::string_view text, std::vector<CubeItemSet>& out,
                       std::string_view source = "cube item sets");

namespace catalogue_text {
// The pieces of the text rules, shared with the grid parser.
// Splits at every line feed only; a carriage return stays with its line.
std::vector<std::string_view> SplitLines(std::string_view text);
std::vector<std::string_view> Split(std::string_view text, char separator);
// A decimal integer with optional sign, white space around it ignored; false when empty,
// non-numeric or outside the range of int.
bool ParseInt(std::string_view text, int& value);
}  // namespace catalogue_text

}  // namespace mw
