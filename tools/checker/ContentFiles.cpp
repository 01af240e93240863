// Catalogue and grid readers for the content tools.
#include "ContentFiles.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mw::checker {
namespace {

// Turns the catalogue and grid texts into records. Each file is read whole, cut into numbered
// lines by Records, then into fields at commas, and the number fields go through Int. The line
// number travels with the text down to Int, so an error can name the place it came from. Ids are
// only parsed here: whether a named shape or item set exists shows when a caller looks it up.
struct Line {
    std::string text;
    int number = 0;  // 1-based line number in the file, for messages
};

// Splits at line feeds only; a carriage return stays on its line (the integer rule trims it).
std::vector<Line> Records(const std::string& text, int headerLines) {
    std::vector<Line> out;
    size_t start = 0;
    int number = 0;
    // A text that ends in a line feed gives one last pass with start equal to the size; it finds
    // an empty line, adds nothing and leaves the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        ++number;
        // Header and empty lines are counted before they are dropped, so messages give the number
        // an editor shows. A line holding just a carriage return has length 1 and is kept; Fields
        // then rejects it for its field count.
        if (number > headerLines && end > start) out.push_back({text.substr(start, end - start), number});
        if (end == text.size()) break;
        start = end + 1;
    }
    return out;
}

// Empty parts are kept: "a||b" gives three parts and an empty string gives one empty part. The
// result therefore has at least one element.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = s.find(sep, start);
        if (end == std::string::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, end - start));
        start = end + 1;
    }
}

[[noreturn]] void Fail(const std::string& what, const Line& line, const std::string& why) {
    throw std::runtime_error(what + " line " + std::to_string(line.number) + ": " + why);
}

int Int(const std::string& field, const std::string& what, const Line& line) {
    size_t b = 0, e = field.size();
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (b < e && space(field[b])) ++b;
    while (e > b && space(field[e - 1])) --e;
    const char* first = field.data() + b;
    const char* last = field.data() + e;
    // from_chars takes a minus sign but no plus, so a plus is skipped by hand. Without the second
    // test "+-5" would pass as -5.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') Fail(what, line, "not an integer: '" + field + "'");
    }
    int value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The ptr test refuses trailing characters such as "12x", and ec reports a number that does
    // not fit an int. A field of nothing but white space ends with first equal to last and is
    // refused too.
    if (first == last || ec != std::errc() || ptr != last) Fail(what, line, "not an integer: '" + field + "'");
    return value;
}

// An empty field is one empty element to Split, so Int throws: a list cannot be left blank.
std::vector<int> IntList(const std::string& field, const std::string& what, const Line& line) {
    std::vector<int> out;
    for (const std::string& element : Split(field, '|')) out.push_back(Int(element, what, line));
    return out;
}

std::vector<std::string> Fields(const Line& line, size_t needed, const std::string& what) {
    std::vector<std::string> fields = Split(line.text, ',');
    // Extra fields are accepted. ParseGrid needs this, because its fourth field is optional.
    if (fields.size() < needed) Fail(what, line, "expected " + std::to_string(needed) + " fields");
    return fields;
}

}  // namespace

const ShapeRecord* Catalogue::FindShape(int id) const {
    // The pointer returned points into the vector, so it holds only while the catalogue lives and
    // its records are not added to or moved.
    for (const ShapeRecord& s : shapes)
        if (s.id == id) return &s;
    return nullptr;
}

const ItemSetRecord* Catalogue::FindItemSet(int id) const {
    for (const ItemSetRecord& s : itemSets)
        if (s.id == id) return &s;
    return nullptr;
}

std::vector<LevelRecord> ParseLevels(const std::string& text, const std::string& what) {
    std::vector<LevelRecord> out;
    // The first four lines are skipped whatever they hold. A record "1,21|22,0,5" becomes id 1,
    // shapes 21 and 22, time 0 and gold block 5.
    for (const Line& line : Records(text, 4)) {
        const auto f = Fields(line, 4, what);
        out.push_back({Int(f[0], what, line), IntList(f[1], what, line), Int(f[2], what, line),
                       IntList(f[3], what, line)});
    }
    return out;
}

std::vector<ShapeRecord> ParseShapes(const std::string& text, const std::string& what) {
    std::vector<ShapeRecord> out;
    for (const Line& line : Records(text, 4)) {
        const auto f = Fields(line, 3, what);
        ShapeRecord shape{Int(f[0], what, line), Int(f[1], what, line), {}};
        // "3:2|5:1" gives two picks in file order: item set 3 with count 2, then set 5 with count
        // 1. DrawPicks relies on that order.
        for (const std::string& pair : Split(f[2], '|')) {
            const auto parts = Split(pair, ':');
            if (parts.size() < 2) Fail(what, line, "item set pair without ':'");
            shape.itemSets.push_back({Int(parts[0], what, line), Int(parts[1], what, line)});
        }
        out.push_back(std::move(shape));
    }
    return out;
}

std::vector<ItemSetRecord> ParseItemSets(const std::string& text, const std::string& what) {
    std::vector<ItemSetRecord> out;
    for (const Line& line : Records(text, 3)) {
        const auto f = Fields(line, 3, what);
        out.push_back({Int(f[0], what, line), f[1], IntList(f[2], what, line)});
    }
    return out;
}

Grid ParseGrid(const std::string& text, const std::string& what) {
    Grid grid;
    for (const Line& line : Records(text, 0)) {
        const auto f = Fields(line, 3, what);
        GridCube cube{Int(f[0], what, line), Int(f[1], what, line), Int(f[2], what, line), 0};
        // One line with a fourth field marks the whole grid as carrying values. Lines without one
        // keep value 0, which LoadBoard then refuses.
        if (f.size() >= 4) {
            cube.value = Int(f[3], what, line);
            grid.carriesValues = true;
        }
        grid.cubes.push_back(cube);
    }
    return grid;
}

std::string ReadTextFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on every platform; the line splitting above deals
    // with carriage returns itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Catalogue LoadCatalogue(const std::filesystem::path& contentDir) {
    const auto dir = contentDir / "Catalogue";
    Catalogue cat;
    cat.levels = ParseLevels(ReadTextFile(dir / "Levels.txt"), "Levels.txt");
    cat.shapes = ParseShapes(ReadTextFile(dir / "Shapes.txt"), "Shapes.txt");
    cat.itemSets = ParseItemSets(ReadTextFile(dir / "CubeItemSets.txt"), "CubeItemSets.txt");
    return cat;
}

std::filesystem::path GridPath(const std::filesystem::path& contentDir, int shapeId) {
    return contentDir / "Shapes" / ("Shape" + std::to_string(shapeId) + ".txt");
}

Grid LoadGrid(const std::filesystem::path& contentDir, int shapeId) {
    const auto path = GridPath(contentDir, shapeId);
    return ParseGrid(ReadTextFile(path), path.filename().string());
}

}  // namespace mw::checker
