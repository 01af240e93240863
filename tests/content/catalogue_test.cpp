// Checks the committed levels, shapes and grids as the game will read them, with a reader of its
// own: every level's shapes exist with grid files, every grid fits the screen and the tray rules,
// and the first level's grid is laid out for the tutorial.
#include "Checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

const std::filesystem::path kContentDir = std::filesystem::path(MARLOWIN_SOURCE_DIR) / "content";

// A file that cannot be opened yields empty text, not an error, so it shows up later as missing
// records. Binary mode keeps the stored bytes, and ToInt strips a carriage return left at the end
// of a line.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Empty pieces are kept, so "1,2," gives "1", "2" and "", and empty text gives one empty piece. At
// the last piece `end` is npos, and substr cuts the oversized length back to the end of the text.
std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Lines after `header` lines, empty ones dropped, as the game's loaders treat them.
std::vector<std::string> RecordLines(const std::string& text, size_t header) {
    // The newline that ends the file leaves an empty last piece, which the loop drops. `header`
    // counts raw lines, blank ones included, and a text with no more lines than that gives no
    // records. A line holding just a carriage return is not empty and stays.
    std::vector<std::string> lines = SplitAt(text, '\n');
    std::vector<std::string> out;
    for (size_t i = header; i < lines.size(); ++i)
        if (!lines[i].empty()) out.push_back(lines[i]);
    return out;
}

// Strict integer: optional sign, digits, nothing else but surrounding spaces or a carriage return.
bool ToInt(std::string s, int& out) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.pop_back();
    size_t b = 0;
    while (b < s.size() && (s[b] == ' ' || s[b] == '\t')) ++b;
    s = s.substr(b);
    if (s.empty()) return false;
    size_t used = 0;
    // stoi throws both when no number is found and when the value does not fit an int; either way
    // the field is bad and `out` is left as it was.
    try {
        out = std::stoi(s, &used);
    } catch (...) {
        return false;
    }
    // stoi stops at the first character that is not a digit: "12x" gives 12 with `used` 2 against
    // a size of 3, so it is refused. `out` already holds 12 by then, so callers must check the
    // result.
    return used == s.size();
}

// Splits on '|', so "4|7" gives 4 and 7. A bad element fails the running test but still adds an
// entry, and an empty field counts as one bad element.
std::vector<int> IntList(const std::string& field) {
    std::vector<int> out;
    for (const std::string& e : SplitAt(field, '|')) {
        int v = 0;
        EXPECT_TRUE(ToInt(e, v)) << "list element '" << e << "'";
        out.push_back(v);
    }
    return out;
}

struct Cube {
    int x, y, z, value;  // value -1 when the line has no fourth field
};

// Uses EXPECT and ADD_FAILURE because gtest's ASSERT macros need a function that returns void. A
// bad line is reported and left out, so the callers' cube counts can fail as well.
std::vector<Cube> ReadGrid(int shapeId) {
    const auto path = kContentDir / "Shapes" / ("Shape" + std::to_string(shapeId) + ".txt");
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    std::vector<Cube> cubes;
    for (const std::string& line : RecordLines(Slurp(path), 0)) {
        const auto f = SplitAt(line, ',');
        Cube c{0, 0, 0, -1};
        EXPECT_GE(f.size(), 3u) << path << ": " << line;
        // The size test has to come first: it keeps f[0] to f[2] from being read on a short line.
        if (f.size() < 3 || !ToInt(f[0], c.x) || !ToInt(f[1], c.y) || !ToInt(f[2], c.z)) {
            ADD_FAILURE() << path << ": bad line '" << line << "'";
            continue;
        }
        if (f.size() >= 4) {
            EXPECT_TRUE(ToInt(f[3], c.value)) << path << ": " << line;
        }
        cubes.push_back(c);
    }
    return cubes;
}

struct Content {
    std::vector<std::vector<std::string>> levels, shapes;
    // Item set id to the number of entries in its '|' list; the shape test looks up the ids to see
    // whether a set exists.
    std::map<int, size_t> itemSetSizes;
    int cubeItems = 0;
};

// The files are read once, at the first call, and the tests share the same constant copy. The
// number given to RecordLines is the file's header length: four lines for levels and shapes, three
// for the item tables.
const Content& Committed() {
    static const Content content = [] {
        Content c;
        for (const auto& line : RecordLines(Slurp(kContentDir / "Catalogue" / "Levels.txt"), 4))
            c.levels.push_back(SplitAt(line, ','));
        for (const auto& line : RecordLines(Slurp(kContentDir / "Catalogue" / "Shapes.txt"), 4))
            c.shapes.push_back(SplitAt(line, ','));
        for (const auto& line : RecordLines(Slurp(kContentDir / "Catalogue" / "CubeItemSets.txt"), 3)) {
            const auto f = SplitAt(line, ',');
            int id = 0;
            // A line that does not parse is skipped here; a shape that names its set then fails as
            // naming a missing one.
            if (f.size() >= 3 && ToInt(f[0], id)) c.itemSetSizes[id] = SplitAt(f[2], '|').size();
        }
        c.cubeItems = static_cast<int>(RecordLines(Slurp(kContentDir / "Catalogue" / "CubeItems.txt"), 3).size());
        return c;
    }();
    return content;
}

TEST(ContentCatalogue, LevelsNameExistingShapesWithGrids) {
    const Content& c = Committed();
    ASSERT_EQ(c.levels.size(), 50u);
    std::map<int, int> gridOf;  // shape record id -> grid file number
    for (const auto& s : c.shapes) {
        int id = 0, grid = 0;
        ASSERT_TRUE(ToInt(s[0], id) && ToInt(s[1], grid));
        // emplace keeps the first record if an id occurs twice;
        // ShapesAreNumberedAndUseExistingItemSets checks that ids run 1, 2, 3 without gaps.
        gridOf.emplace(id, grid);
    }
    int timed = 0;
    for (size_t i = 0; i < c.levels.size(); ++i) {
        const auto& f = c.levels[i];
        ASSERT_EQ(f.size(), 4u) << "level " << i + 1;
        int id = 0, time = -1;
        EXPECT_TRUE(ToInt(f[0], id));
        EXPECT_EQ(id, static_cast<int>(i + 1));
        EXPECT_TRUE(ToInt(f[2], time));
        EXPECT_GE(time, 0) << "level " << id;
        // A time of 0 is valid but does not count as timed. The two checks after the loop want
        // both kinds, so between 1 and 49 of the 50 levels must have a time.
        timed += time >= 1;
        EXPECT_EQ(IntList(f[3]), std::vector<int>{0});
        const auto candidates = IntList(f[1]);
        EXPECT_FALSE(candidates.empty());
        for (int shape : candidates) {
            // Must stop the test on a missing shape, because gridOf[shape] below would quietly
            // insert grid number 0 for it.
            ASSERT_TRUE(gridOf.count(shape)) << "level " << id << " names missing shape " << shape;
            EXPECT_TRUE(std::filesystem::exists(kContentDir / "Shapes" / ("Shape" + std::to_string(gridOf[shape]) + ".txt")));
        }
    }
    EXPECT_GT(timed, 0);
    EXPECT_LT(timed, 50);
}

// Shapes 1-688 have grid files of their own number; the records after them (the candidates of
// levels 11-50) draw other pictures on those same grids.
TEST(ContentCatalogue, ShapesAreNumberedAndUseExistingItemSets) {
    const Content& c = Committed();
    ASSERT_GE(c.shapes.size(), 688u);
    for (size_t i = 0; i < c.shapes.size(); ++i) {
        const auto& f = c.shapes[i];
        ASSERT_GE(f.size(), 3u);
        int id = 0, shapeId = 0;
        ASSERT_TRUE(ToInt(f[0], id) && ToInt(f[1], shapeId));
        EXPECT_EQ(id, static_cast<int>(i + 1));
        if (id <= 688) {
            EXPECT_EQ(shapeId, id);
        } else {
            // Grid 1 is excluded from reuse: it is the one grid that EveryGridFitsTheRules lets
            // carry fixed values.
            EXPECT_TRUE(shapeId >= 2 && shapeId <= 688) << "shape " << id << " reuses grid " << shapeId;
        }
        // Each entry is set:count, so "3:2|5:1" asks for two picks from set 3 and one from set 5.
        for (const std::string& pair : SplitAt(f[2], '|')) {
            const auto parts = SplitAt(pair, ':');
            int set = 0, count = 0;
            ASSERT_EQ(parts.size(), 2u) << "shape " << id;
            ASSERT_TRUE(ToInt(parts[0], set) && ToInt(parts[1], count)) << "shape " << id;
            EXPECT_TRUE(c.itemSetSizes.count(set)) << "shape " << id << " names missing item set " << set;
            EXPECT_GE(count, 1) << "shape " << id;
        }
    }
}

TEST(ContentCatalogue, EveryGridFitsTheRules) {
    // Holds the sorted cells of each grid so far. Sorting makes two files with the same cubes in a
    // different line order count as the same grid.
    std::set<std::vector<std::tuple<int, int, int>>> seen;
    for (int id = 1; id <= 688; ++id) {
        SCOPED_TRACE("shape " + std::to_string(id));
        const std::vector<Cube> cubes = ReadGrid(id);
        ASSERT_GE(cubes.size(), 9u);
        EXPECT_EQ(cubes.size() % 3, 0u);
        EXPECT_LE(cubes.size(), 204u);
        // The same starting values as MeasureShapeGrid's box. They give true extents only while
        // coordinates stay within 0 to 100, which the loop checks.
        int lo[3] = {100, 100, 100}, hi[3] = {0, 0, 0};
        std::set<std::tuple<int, int, int>> cells;
        for (const Cube& c : cubes) {
            const int p[3] = {c.x, c.y, c.z};
            for (int a = 0; a < 3; ++a) {
                EXPECT_GE(p[a], 0);
                EXPECT_LE(p[a], 100);
                lo[a] = std::min(lo[a], p[a]);
                hi[a] = std::max(hi[a], p[a]);
            }
            EXPECT_TRUE(cells.insert({c.x, c.y, c.z}).second) << "two cubes in one cell";
            if (id != 1) {
                EXPECT_EQ(c.value, -1) << "only the first level's grid carries values";
            }
        }
        int size[3];
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(lo[a], 0) << "coordinates start at 0";
            size[a] = hi[a] - lo[a] + 1;
            EXPECT_LE(size[a], 6) << "axis " << a;
        }
        // Inside the screen however the stack is turned: every cube centre within 36 units.
        for (const Cube& c : cubes) {
            // Cells are 10 units wide and the box is centred on the origin: with size 3, x = 0, 1,
            // 2 gives -10, 0, 10. Turning the stack does not change a centre's distance from the
            // origin. A 5x5x5 corner lies at about 34.6 and passes, while a 6x6x6 corner at about
            // 43.3 fails, so a grid of that size must leave its corners empty.
            const double px = 5 - 5.0 * size[0] + 10 * c.x, py = 5 - 5.0 * size[1] + 10 * c.y,
                         pz = 5 - 5.0 * size[2] + 10 * c.z;
            EXPECT_LE(std::sqrt(px * px + py * py + pz * pz), 36.0) << c.x << "," << c.y << "," << c.z;
        }
        EXPECT_TRUE(seen.insert(std::vector<std::tuple<int, int, int>>(cells.begin(), cells.end())).second) << "same grid as an earlier shape";
    }
}

TEST(ContentCatalogue, FirstLevelIsTheTutorialWall) {
    const Content& c = Committed();
    ASSERT_FALSE(c.levels.empty());
    const auto candidates = IntList(c.levels[0][1]);
    ASSERT_EQ(candidates.size(), 1u) << "the tutorial must always show the same grid";
    const std::vector<Cube> cubes = ReadGrid(candidates[0]);
    ASSERT_FALSE(cubes.empty());
    int sx = 0, sy = 0, minZ = 100;
    for (const Cube& q : cubes) sx = std::max(sx, q.x + 1), sy = std::max(sy, q.y + 1), minZ = std::min(minZ, q.z);
    std::map<int, int> byCell, perValue;
    for (const Cube& q : cubes) {
        EXPECT_GE(q.value, 1) << "every line carries a value";
        EXPECT_LE(q.value, c.cubeItems) << "a value names a cube item";
        ++perValue[q.value];
        // The cell number runs along x first, then y, then z: with sx = 3 and sy = 2, the cube at
        // (1, 1, 0) gets 1 + 3 * 1 = 4. sx and sy must be final before this loop, hence the
        // separate pass above.
        byCell[q.x + sx * (q.y + sy * q.z)] = q.value;
    }
    for (const auto& [value, count] : perValue) EXPECT_EQ(count % 3, 0) << "value " << value;
    // Cells 0, 1 and 2 must exist before they are compared, since reading a missing key from the
    // map would insert a 0.
    ASSERT_TRUE(byCell.count(0) && byCell.count(1) && byCell.count(2));
    EXPECT_EQ(byCell[0], byCell[1]);
    EXPECT_EQ(byCell[1], byCell[2]);
    // The camera looks along +z: the three cubes stand in the front layer with nothing before them.
    for (const Cube& q : cubes)
        if (q.x + sx * (q.y + sy * q.z) <= 2) {
            EXPECT_EQ(q.z, minZ);
        }
    EXPECT_EQ(minZ, 0);
}

TEST(ContentCatalogue, DifficultyReportCoversEveryLevelAboveTheFloor) {
    const std::vector<std::string> lines = RecordLines(Slurp(kContentDir / "difficulty.csv"), 1);
    ASSERT_EQ(lines.size(), 718u);
    int level = 0;
    for (const std::string& line : lines) {
        const auto f = SplitAt(line, ',');
        ASSERT_EQ(f.size(), 8u) << line;
        EXPECT_EQ(f[0], "level");
        // Rows must be in level order with no gap, which lets DifficultyRampFallsWithBreathers use
        // a row's position as its level number.
        EXPECT_EQ(f[1], std::to_string(++level));
        EXPECT_GE(std::stod(f[4]), 30.0) << "bot: " << line;
        EXPECT_GE(std::stod(f[6]), 30.0) << "casual player: " << line;
    }
}

// The casual win rate per group of levels (1-10, ..., 41-50, 51-100, then by the hundred, 601-718)
// never rises by more than five points, and every seventh level is a breather, easier than the
// levels on either side of it.
TEST(ContentCatalogue, DifficultyRampFallsWithBreathers) {
    // The entry at index 0 is a filler, so rate[l] belongs to level l and 718 rows make 719
    // entries.
    std::vector<double> rate(1, 0);
    for (const std::string& line : RecordLines(Slurp(kContentDir / "difficulty.csv"), 1))
        rate.push_back(std::stod(SplitAt(line, ',')[6]));
    ASSERT_EQ(rate.size(), 719u);
    std::vector<int> ends = {10, 20, 30, 40, 50, 100, 200, 300, 400, 500, 600, 718};
    // Above any percentage, so the first group, with a limit of 106, passes whatever its mean.
    double previous = 101;
    // `start` is set from the end of the group just finished before `g` moves on: after the group
    // ending at 10, the next one covers 11 to 20.
    for (size_t g = 0, start = 1; g < ends.size(); start = static_cast<size_t>(ends[g++]) + 1) {
        double sum = 0;
        for (size_t l = start; l <= static_cast<size_t>(ends[g]); ++l) sum += rate[l];
        const double mean = sum / static_cast<double>(static_cast<size_t>(ends[g]) + 1 - start);
        EXPECT_LE(mean, previous + 5) << "levels " << start << "-" << ends[g];
        previous = mean;
    }
    // Checks levels 14, 21 and so on up to 714, each against the mean of its two neighbours: with
    // 60 and 80 beside it, a level must be above 70. The loop bound keeps l + 1 inside the vector.
    for (size_t l = 14; l + 1 < rate.size(); l += 7)
        EXPECT_GT(rate[l], (rate[l - 1] + rate[l + 1]) / 2) << "level " << l << " is a breather";
    EXPECT_GT(rate[1], 95.0);
    EXPECT_LT(rate[718], rate[51]);
}

// The report is played on seed 1; the levels nearest the floor must hold it on fresh draws too.
TEST(ContentCatalogue, HardestLevelsHoldTheFloorOnAnotherSeed) {
    // The rate comes first in the pair so that sorting puts the lowest casual win rates in front,
    // with ties going to the lower level number.
    std::vector<std::pair<double, int>> rates;
    for (const std::string& line : RecordLines(Slurp(kContentDir / "difficulty.csv"), 1)) {
        const auto f = SplitAt(line, ',');
        if (f.size() == 8) rates.push_back({std::stod(f[6]), std::stoi(f[1])});
    }
    ASSERT_GE(rates.size(), 4u);
    std::sort(rates.begin(), rates.end());
    const mw::checker::Checker checker(kContentDir);
    for (size_t i = 0; i < 4; ++i) {
        // Seed 2 gives draws other than the report's, so a level that stays above 30 on seed 1 by
        // luck can fail here. Four levels are played to limit the work to those with the least
        // margin.
        const auto r = checker.EvaluateLevel(rates[i].second, 2, mw::checker::kDefaultDraws);
        EXPECT_GE(r.CasualRate(), 30.0) << "level " << rates[i].second << " (" << rates[i].first << " % on seed 1)";
    }
}

}  // namespace
