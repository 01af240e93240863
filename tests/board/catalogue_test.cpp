// The catalogue text rules: header lines, blank lines, carriage returns, fields, lists and pairs,
// and the lookups over the loaded lists.
#include "board/Catalogue.h"
#include "board/LevelCatalogue.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mw {
namespace {

// Feeds text straight to the catalogue parsers and fills the controller's lists by hand, so no
// files or scene are involved. Each parser appends to the vector it is given and throws
// CatalogueError at the first bad line, leaving the records before it in place. Levels and shapes
// start after four header lines, cube items and item sets after three. The last tests cover the
// lookups, where level numbers go by position and shapes and sets by id.
const std::string kLevelsHeader = "h1\nh2\nh3\nh4\n";

// Turns the exception into an empty result, so good and bad lines can share one table.
std::optional<Level> ParseOneLevel(const std::string& line) {
    std::vector<Level> out;
    try {
        ParseLevels(kLevelsHeader + line, out);
    } catch (const CatalogueError&) {
        return std::nullopt;
    }
    // EXPECT rather than ASSERT, because ASSERT returns without a value and can be used only in
    // void functions. The next line therefore still has to deal with an empty vector.
    EXPECT_EQ(out.size(), 1u) << line;
    return out.empty() ? std::nullopt : std::optional<Level>(out[0]);
}

// One table row. When parses is false the remaining fields are fillers and are not compared.
struct LevelCase {
    const char* line;
    bool parses;
    int id;
    std::vector<int> shapeIds;
    int time;
    std::vector<int> goldBlocks;
};

TEST(CatalogueLevels, RecordLines) {
    // Blanks around a number and a single sign are accepted, so " -5 " gives -5 and "+1" gives 1,
    // and fields after the fourth are ignored. An empty field or list entry, a blank inside a
    // number, a double sign and a number too large for int each fail the line. A line holding only
    // a space or a carriage return is not blank and fails as well.
    const LevelCase cases[] = {
        {"12,31|32|33,180,0", true, 12, {31, 32, 33}, 180, {0}},
        {"7,3|4,0,1", true, 7, {3, 4}, 0, {1}},
        {"7,3|4,0,1\r", true, 7, {3, 4}, 0, {1}},
        {" 7 ,\t3 | 4 , -5 ,+1 ", true, 7, {3, 4}, -5, {1}},
        {"7,3|4,60,1,anything,else", true, 7, {3, 4}, 60, {1}},
        {"7,3|4,,1", false, 0, {}, 0, {}},
        {"7,3|4,60,", false, 0, {}, 0, {}},
        {"7,3|4,60", false, 0, {}, 0, {}},
        {"7,3||4,60,1", false, 0, {}, 0, {}},
        {"7,3|4|,60,1", false, 0, {}, 0, {}},
        {"7,3|x,60,1", false, 0, {}, 0, {}},
        {"7,3|4,6 0,1", false, 0, {}, 0, {}},
        {"7,3|4,+-6,1", false, 0, {}, 0, {}},
        {"7,3|4,99999999999,1", false, 0, {}, 0, {}},
        {"\r", false, 0, {}, 0, {}},
        {" ", false, 0, {}, 0, {}},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.line);
        const auto level = ParseOneLevel(c.line);
        ASSERT_EQ(level.has_value(), c.parses);
        // The assertion above has already confirmed that this failure was expected.
        if (!level) continue;
        EXPECT_EQ(level->id, c.id);
        EXPECT_EQ(level->shape_ids, c.shapeIds);
        EXPECT_EQ(level->time, c.time);
        EXPECT_EQ(level->gold_blocks, c.goldBlocks);
    }
}

TEST(CatalogueLevels, HeaderLinesAreSkippedByPositionAndBlankLinesAnywhere) {
    struct Case {
        const char* text;
        size_t records;
    };
    const Case cases[] = {
        {"", 0},
        {"not,a,record\n\n\n", 0},                                 // header lines are never parsed
        {"a\nb\nc\nd", 0},                                         // four lines, all header
        {"a\nb\nc\nd\n", 0},                                       // the final line feed is harmless
        {"\n\n\n\n1,1,1,1\n", 1},                                  // blank header lines still count
        {"a\nb\nc\nd\n\n1,1,1,1\n\n\n2,2,2,2", 2},                 // blank lines after the header
        {"a\r\nb\r\nc\r\nd\r\n1,1,1,1\r\n2,2,2,2\r\n", 2},         // CR LF files
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<Level> out;
        // ASSERT_NO_THROW matters for the header cases: "not,a,record" would throw if it were
        // parsed.
        ASSERT_NO_THROW(ParseLevels(c.text, out));
        EXPECT_EQ(out.size(), c.records);
    }
}

TEST(CatalogueLevels, ALineOfOnlyACarriageReturnFailsAndKeepsTheRecordsBeforeIt) {
    std::vector<Level> out;
    try {
        ParseLevels(kLevelsHeader + "1,1,1,1\r\n\r\n2,2,2,2\r\n", out, "Catalogue/Levels");
        FAIL() << "expected a parse failure";
    } catch (const CatalogueError& e) {
        // The text is what the player sees in the level label: it names the file and the line.
        EXPECT_NE(std::string(e.what()).find("Catalogue/Levels line 6"), std::string::npos) << e.what();
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].id, 1);
}

TEST(CatalogueShapes, PairLists) {
    struct Case {
        const char* line;
        bool parses;
        std::vector<std::pair<int, int>> sets;
    };
    // A pair is exactly two numbers around one colon. A trailing bar leaves an empty pair, and a
    // missing side or a third part is refused too.
    const Case cases[] = {
        {"31,131,1:6|4:3", true, {{1, 6}, {4, 3}}},
        {"31,131, 1 : 6 \r", true, {{1, 6}}},
        {"31,131,1:6|", false, {}},
        {"31,131,1", false, {}},
        {"31,131,1:", false, {}},
        {"31,131,:6", false, {}},
        {"31,131,1:6:2", false, {}},
        {"31,131", false, {}},
        {"31,,1:6", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<Shape> out;
        if (!c.parses) {
            // The row's sets are not looked at when the line must fail.
            EXPECT_THROW(ParseShapes(kLevelsHeader + c.line, out), CatalogueError);
            continue;
        }
        ASSERT_NO_THROW(ParseShapes(kLevelsHeader + c.line, out));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].id, 31);
        EXPECT_EQ(out[0].shape_id, 131);
        // Copied into plain pairs so the whole list can be compared at once, order included.
        std::vector<std::pair<int, int>> sets;
        for (const ItemSet& s : out[0].item_sets) sets.emplace_back(s.id, s.count_item);
        EXPECT_EQ(sets, c.sets);
    }
}

TEST(CatalogueCubeItems, IconNameStopsAtTheFirstCarriageReturn) {
    struct Case {
        const char* line;
        bool parses;
        const char* icon;
    };
    // The name is taken as written: blanks stay, unlike around numbers, and it ends at a comma or
    // at the first carriage return, so "straw\rberry" gives "straw". An empty name is allowed, but
    // the comma before it is required.
    const Case cases[] = {
        {"1,strawberry", true, "strawberry"},
        {"1,strawberry\r", true, "strawberry"},
        {"1,straw\rberry\r", true, "straw"},
        {"1, two words ,ignored", true, " two words "},
        {"1,", true, ""},
        {"1", false, ""},
        {"one,strawberry", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<CubeItem> out;
        const std::string text = std::string("h\nh\nh\n") + c.line + "\n";
        if (!c.parses) {
            EXPECT_THROW(ParseCubeItems(text, out), CatalogueError);
            continue;
        }
        ASSERT_NO_THROW(ParseCubeItems(text, out));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].icon_name, c.icon);
        // The file has no field for this, so it stays empty after parsing.
        EXPECT_EQ(out[0].destroy_effect, "");
    }
}

TEST(CatalogueCubeItemSets, NameIsKeptAndItemsMustBeThere) {
    std::vector<CubeItemSet> out;
    // The first record ends in CR LF and the second in LF alone, and both must give clean number
    // lists.
    ParseCubeItemSets("h\nh\nh\n1,\tfruit basket ,1|2|3\r\n2,x,7\n", out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].name, "\tfruit basket ");
    EXPECT_EQ(out[0].items, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(out[1].items, (std::vector<int>{7}));

    // Items absent, items empty, and a gap inside the list.
    for (const char* bad : {"1,fruit", "1,fruit,", "1,fruit,1||2"}) {
        SCOPED_TRACE(bad);
        std::vector<CubeItemSet> sets;
        EXPECT_THROW(ParseCubeItemSets(std::string("h\nh\nh\n") + bad, sets), CatalogueError);
    }
}

TEST(CatalogueLookups, LevelNumbers) {
    LevelCatalogue lc;
    for (int i = 1; i <= 50; ++i) lc.listLevels.emplace_back(1000 + i, std::vector<int>{i}, 60, std::vector<int>{0});
    // The 50th record stands for level 50 whatever its id field says.
    lc.listLevels[49].id = 7;

    struct Case {
        int number;
        bool found;
        int id;
        int shape;
        int time;
    };
    const Case cases[] = {
        {0, false, 0, 0, 0},      {-3, false, 0, 0, 0},   {1, true, 1001, 1, 60},
        {50, true, 7, 50, 60},    {51, true, 51, 21, -1}, {718, true, 718, 688, -1},
        {719, true, 719, 21, -1}, {1387, true, 1387, 21, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        if (!c.found) {
            EXPECT_THROW(lc.GetLevelById(c.number), std::out_of_range);
            continue;
        }
        const Level level = lc.GetLevelById(c.number);
        EXPECT_EQ(level.id, c.id);
        EXPECT_EQ(level.shape_ids, (std::vector<int>{c.shape}));
        EXPECT_EQ(level.time, c.time);
        if (c.number > 50) {
            EXPECT_TRUE(level.gold_blocks.empty());
        }
    }
    EXPECT_EQ(lc.listLevels.size(), 50u) << "levels above 50 are not kept";

    // With fewer records, the numbers between the list's end and 51 fail.
    lc.listLevels.resize(10);
    EXPECT_THROW(lc.GetLevelById(11), std::out_of_range);
    EXPECT_THROW(lc.GetLevelById(50), std::out_of_range);
    EXPECT_NO_THROW(lc.GetLevelById(51));
}

TEST(CatalogueLookups, FirstMatchInFileOrderOrNone) {
    LevelCatalogue lc;
    lc.listShapes = {Shape(5, 100, {}), Shape(6, 200, {}), Shape(5, 300, {})};
    lc.listCubeItemSets = {CubeItemSet(2, "a", {1}), CubeItemSet(2, "b", {2})};
    ASSERT_NE(lc.GetShapeById(5), nullptr);
    EXPECT_EQ(lc.GetShapeById(5)->shape_id, 100);
    EXPECT_EQ(lc.GetShapeById(6)->shape_id, 200);
    EXPECT_EQ(lc.GetShapeById(7), nullptr);
    ASSERT_NE(lc.GetCubeItemSetById(2), nullptr);
    EXPECT_EQ(lc.GetCubeItemSetById(2)->name, "a");
    EXPECT_EQ(lc.GetCubeItemSetById(1), nullptr);
}

}  // namespace
}  // namespace mw
