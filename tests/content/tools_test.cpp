// The content tools' own rules: the catalogue readers, the triple rule of the level load, the
// bot's moves checked against the tray rules by an independent referee, and the shape fitting.
#include "Bot.h"
#include "Checker.h"
#include "ContentFiles.h"
#include "Draw.h"
#include "Voxels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <unistd.h>

namespace {

namespace ck = mw::checker;
namespace sh = mw::shapes;

ck::Catalogue Sets(std::vector<ck::ItemSetRecord> sets) {
    ck::Catalogue c;
    c.itemSets = std::move(sets);
    return c;
}

std::map<int, int> ValueCounts(const ck::Board& b) {
    std::map<int, int> counts;
    for (int v : b.cells)
        if (v >= 1) ++counts[v];
    return counts;
}

TEST(ContentFiles, LevelRecordsFollowTheTextRules) {
    const std::string header = "h\nh\nh\nh\n";
    const auto levels = ck::ParseLevels(header + "12,31|32|33,180,0\r\n\n7,3|4,0,1\n");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].shapeIds, (std::vector<int>{31, 32, 33}));
    EXPECT_EQ(levels[0].time, 180);
    EXPECT_EQ(levels[0].goldBlocks, std::vector<int>{0});  // the carriage return is trimmed
    EXPECT_EQ(levels[1].time, 0);
    EXPECT_TRUE(ck::ParseLevels("a\nb\nc\n").empty());

    for (const char* bad : {"7,3|4,,1", "7,3|4,60,", "7,3||4,60,0", "\r", "7,x,60,0", "7,3|4,60"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ck::ParseLevels(header + bad + "\n"), std::runtime_error);
    }
}

TEST(ContentFiles, ShapesSetsAndGrids) {
    const auto shapes = ck::ParseShapes("1\n2\n3\n4\n31,131,1:6|4:3\n");
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].shapeId, 131);
    ASSERT_EQ(shapes[0].itemSets.size(), 2u);
    EXPECT_EQ(shapes[0].itemSets[1].id, 4);
    EXPECT_EQ(shapes[0].itemSets[1].count, 3);
    EXPECT_THROW(ck::ParseShapes("1\n2\n3\n4\n31,131,1\n"), std::runtime_error);

    const auto sets = ck::ParseItemSets("1\n2\n3\n5,sea,1|2|3\n");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].name, "sea");
    EXPECT_EQ(sets[0].items.size(), 3u);

    const ck::Grid plain = ck::ParseGrid("2,3,1\n 3 , 3 ,1\r\n\n2,4,1\n");
    EXPECT_EQ(plain.cubes.size(), 3u);
    EXPECT_FALSE(plain.carriesValues);
    EXPECT_TRUE(ck::ParseGrid("0,0,0,5,99\n").carriesValues);
    EXPECT_THROW(ck::ParseGrid("1,2\n"), std::runtime_error);
    EXPECT_THROW(ck::ParseGrid("1,2,z\n"), std::runtime_error);
}

TEST(TripleRule, BoundingBoxAndOneTriple) {
    const ck::Grid grid = ck::ParseGrid("2,3,1\n3,3,1\n2,4,1\n");
    const ck::Catalogue cat = Sets({{1, "fruit", {7, 8, 9}}});
    ck::Rng rng(5);
    const ck::Board b = ck::LoadBoard(grid, {1, 1, {{1, 1}}}, cat, rng);
    EXPECT_EQ(b.xSize, 2);
    EXPECT_EQ(b.ySize, 2);
    EXPECT_EQ(b.height, 1);
    ASSERT_EQ(b.cells.size(), 4u);
    EXPECT_EQ(b.cells[3], -1);
    EXPECT_GE(b.cells[0], 7);
    EXPECT_EQ(b.cells[0], b.cells[1]);
    EXPECT_EQ(b.cells[0], b.cells[2]);
}

TEST(TripleRule, PicksStopAtTAndMissingPicksRepeatDrawnOnes) {
    // Set 1 holds a single value, so what set 2 contributes shows whether picking stopped in time.
    const ck::Catalogue cat = Sets({{1, "one", {4}}, {2, "many", {20, 21, 22, 23, 24, 25, 26, 27}}});
    for (uint64_t seed = 0; seed < 50; ++seed) {
        ck::Rng rng(seed);
        // Twelve cubes: T = 4. Set 1 asks for 4 picks, so set 2 must contribute nothing.
        const auto stopped = ck::DrawPicks(12, {1, 1, {{1, 4}, {2, 5}}}, cat, rng);
        EXPECT_EQ(stopped, (std::vector<int>{4, 4, 4, 4}));
        // Two drawn picks for T = 6: the other four repeat those two.
        const auto repeated = ck::DrawPicks(18, {1, 1, {{2, 2}}}, cat, rng);
        ASSERT_EQ(repeated.size(), 6u);
        for (size_t i = 2; i < repeated.size(); ++i)
            EXPECT_TRUE(repeated[i] == repeated[0] || repeated[i] == repeated[1]);
    }
    // On a board every pick lands on exactly three cubes, so a repeated pick shows six or nine times.
    ck::Grid grid;
    for (int i = 0; i < 18; ++i) grid.cubes.push_back({i % 6, i / 6, 0, 0});
    ck::Rng rng(3);
    for (const auto& [value, count] : ValueCounts(ck::LoadBoard(grid, {1, 1, {{2, 2}}}, cat, rng)))
        EXPECT_EQ(count % 3, 0) << value;
}

TEST(TripleRule, LoadsThatStopWithoutABoard) {
    const ck::Catalogue cat = Sets({{1, "fruit", {1, 2, 3}}, {9, "empty", {}}});
    ck::Grid four;
    for (int i = 0; i < 4; ++i) four.cubes.push_back({i, 0, 0, 0});
    ck::Grid three = four;
    three.cubes.pop_back();
    const ck::Grid offset = ck::ParseGrid("1,0,0,5\n2,0,0,5\n3,0,0,5\n");
    struct Case {
        const char* what;
        ck::Grid grid;
        ck::ShapeRecord shape;
    };
    const Case cases[] = {
        {"cube count not a multiple of three", four, {1, 1, {{1, 3}}}},
        {"unknown item set", three, {1, 1, {{5, 1}}}},
        {"no picks at all", three, {1, 1, {{1, 0}}}},
        {"empty item set", three, {1, 1, {{9, 1}}}},
        {"grid with values not starting at 0", offset, {1, 1, {{1, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ck::Rng rng(1);
        EXPECT_THROW(ck::LoadBoard(c.grid, c.shape, cat, rng), std::runtime_error);
    }
}

// An independent referee of the rules: a cube may be taken when its line of cells to the edge
// of the box is empty along one of the six directions; the tray holds at most two of a value,
// three equal are removed, seven cubes in the tray lose.
struct Referee {
    ck::Board board;
    std::map<int, int> tray;
    int traySize = 0;

    bool Occupied(int x, int y, int z) const {
        return board.cells[static_cast<size_t>(x + board.xSize * (y + board.ySize * z))] >= 1;
    }
    bool Tappable(int cell) const {
        const int x = cell % board.xSize, y = (cell / board.xSize) % board.ySize, z = cell / (board.xSize * board.ySize);
        const int d[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const auto& step : d) {
            bool clear = true;
            for (int px = x + step[0], py = y + step[1], pz = z + step[2];
                 px >= 0 && py >= 0 && pz >= 0 && px < board.xSize && py < board.ySize && pz < board.height;
                 px += step[0], py += step[1], pz += step[2])
                if (Occupied(px, py, pz)) clear = false;
            if (clear) return true;
        }
        return false;
    }
    // False when the move breaks a rule.
    bool Take(int cell) {
        if (cell < 0 || cell >= static_cast<int>(board.cells.size()) || board.cells[static_cast<size_t>(cell)] < 1)
            return false;
        if (!Tappable(cell)) return false;
        const int v = board.cells[static_cast<size_t>(cell)];
        board.cells[static_cast<size_t>(cell)] = -1;
        if (++tray[v] == 3) {
            tray[v] = 0;
            traySize -= 2;
        } else {
            ++traySize;
        }
        return traySize < 7;
    }
    bool Empty() const { return board.Cubes() == 0; }
    bool AnyTripleInSight() const {
        for (size_t c = 0; c < board.cells.size(); ++c)
            if (board.cells[c] >= 1 && tray.count(board.cells[c]) && tray.at(board.cells[c]) == 2 &&
                Tappable(static_cast<int>(c)))
                return true;
        return false;
    }
};

// A solid 5 x 5 x 5 block less two cubes with many pictures: the inside is buried, and some draws
// are lost by the weaker strategies, so both outcomes get refereed.
TEST(Bot, EveryMoveIsLegalAndEveryOutcomeIsTrue) {
    ck::Grid grid;
    for (int z = 0; z < 5; ++z)
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) grid.cubes.push_back({x, y, z, 0});
    grid.cubes.resize(123);
    ck::Catalogue cat;
    ck::ShapeRecord shape{1, 1, {}};
    for (int s = 1; s <= 10; ++s) {
        std::vector<int> items;
        for (int i = 0; i < 8; ++i) items.push_back(s * 10 + i);
        cat.itemSets.push_back({s, "set", items});
        shape.itemSets.push_back({s, 5});
    }
    int wins = 0, losses = 0;
    for (uint64_t draw = 0; draw < 12; ++draw) {
        ck::Rng rng(draw);
        const ck::Board board = ck::LoadBoard(grid, shape, cat, rng);
        for (ck::Strategy s : {ck::Strategy::Triple, ck::Strategy::Copies, ck::Strategy::Frees, ck::Strategy::Search,
                               ck::Strategy::Casual}) {
            const ck::PlayResult r = ck::Play(board, s, 1500, draw);
            Referee ref{board, {}, 0};
            bool legal = true;
            for (int cell : r.moves) legal = legal && ref.Take(cell);
            ASSERT_TRUE(legal) << "strategy " << static_cast<int>(s) << " draw " << draw;
            if (r.won) {
                EXPECT_TRUE(ref.Empty());
                ++wins;
            } else if (s != ck::Strategy::Search) {
                // A lost game ends only when every move would fill the tray.
                EXPECT_EQ(ref.traySize, 6);
                EXPECT_FALSE(ref.AnyTripleInSight());
                ++losses;
            }
        }
    }
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 0);
}

TEST(Bot, WallInSightIsClearedByEveryPlanningStrategy) {
    // Seven pictures, three cubes each, every cube in sight: one of each first would fill the tray,
    // so a win needs the bot to finish triples before it starts new pictures.
    ck::Board wall{21, 1, 1, {}};
    for (int round = 0; round < 3; ++round)
        for (int v = 1; v <= 7; ++v) wall.cells.push_back(v);
    for (ck::Strategy s : ck::kAllStrategies) {
        const ck::PlayResult r = ck::Play(wall, s);
        EXPECT_TRUE(r.won) << static_cast<int>(s);
        EXPECT_EQ(r.moves.size(), 21u);
    }
}

// A content folder of two shapes and two levels, written to a temporary folder.
class SmallContent : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("marlowin-checker-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Catalogue");
        std::filesystem::create_directories(dir_ / "Shapes");
        Write("Catalogue/CubeItemSets.txt", "h\nh\nh\n1,fruit,1|2|3|4\n2,sea,5|6|7|8\n");
        Write("Catalogue/Shapes.txt", "h\nh\nh\nh\n1,1,1:3\n2,2,1:2|2:2\n");
        Write("Shapes/Shape1.txt", "0,0,0\n1,0,0\n2,0,0\n0,1,0\n1,1,0\n2,1,0\n0,2,0\n1,2,0\n2,2,0\n");
        std::string cube;
        for (int z = 0; z < 3; ++z)
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x) cube += std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + "\n";
        Write("Shapes/Shape2.txt", cube);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
    std::filesystem::path dir_;
};

TEST_F(SmallContent, ReportRowsDoNotDependOnTheThreadCount) {
    Write("Catalogue/Levels.txt", "h\nh\nh\nh\n1,1,0,0\n2,1|2,90,0\n");
    const ck::Checker checker(dir_);
    const auto one = checker.Run(7, 40, 1, 1, ck::kLastLevel, true);
    ASSERT_EQ(one.size(), 4u);  // two levels, then two shapes
    EXPECT_EQ(one[1].cubes, (std::vector<int>{9, 12}));
    EXPECT_EQ(one[1].time, 90);
    EXPECT_EQ(one[2].kind, ck::Kind::Shape);
    EXPECT_LE(one[2].distinct, 3.0);  // three picks from one set
    const std::string csv = ck::ToCsv(one);
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "kind,id,cubes,distinct_pictures,win_rate_percent,time_seconds,casual_win_rate_percent,casual_seconds");
    EXPECT_NE(csv.find("\nlevel,2,9|12,"), std::string::npos);
    EXPECT_EQ(ck::ToCsv(checker.Run(7, 40, 5, 1, ck::kLastLevel, true)), csv);
}

TEST(DrawSeeds, EverySeedGivesDrawsOfItsOwn) {
    // Seeds differing only in their low bits must not just reorder the same draws among themselves.
    std::set<uint64_t> seen;
    for (uint64_t seed = 0; seed < 8; ++seed)
        for (int draw = 0; draw < 256; ++draw)
            EXPECT_TRUE(seen.insert(ck::DrawSeed(seed, 1, 50, draw)).second) << "seed " << seed << " draw " << draw;
    EXPECT_NE(ck::DrawSeed(1, 1, 2, 3), ck::DrawSeed(1, 2, 1, 3)) << "kind and id are not interchangeable";
}

TEST_F(SmallContent, DifferentSeedsGiveDifferentReports) {
    Write("Catalogue/Levels.txt", "h\nh\nh\nh\n1,2,0,0\n");
    Write("Catalogue/Shapes.txt", "h\nh\nh\nh\n1,1,1:3\n2,2,1:4|2:4\n");
    const ck::Checker checker(dir_);
    std::set<double> seconds;
    for (uint64_t seed = 0; seed < 8; ++seed) seconds.insert(checker.Run(seed, 40, 1)[0].casualSeconds);
    EXPECT_EQ(seconds.size(), 8u);
}

TEST(Clock, MovesCostTheirLookTapAndTurns) {
    const ck::Pace pace{1.0, 0.1, 2.0, 10.0};
    // A row of three facing the player: no turn; the cubes in view are 3, 2, then 1.
    const ck::Board row{3, 1, 1, {1, 1, 1}};
    EXPECT_DOUBLE_EQ(ck::PlaySeconds(row, {0, 1, 2}, pace), 3 * 3.0 + 0.1 * 0.5 * (3 + 2 + 1));
    // A full 3 x 3 x 2 block: the middle of the back layer is in sight from behind only, so the
    // stack turns to it, and the nine cubes of the back face are in view.
    ck::Board block{3, 3, 2, std::vector<int>(18, 1)};
    EXPECT_DOUBLE_EQ(ck::PlaySeconds(block, {13}, pace), 3.0 + 10.0 + 0.1 * 0.5 * 9);
    EXPECT_DOUBLE_EQ(ck::PlaySeconds(block, {4}, pace), 3.0 + 0.1 * 0.5 * 9);
    EXPECT_THROW(ck::PlaySeconds(row, {0, 0}, pace), std::runtime_error);
}

TEST_F(SmallContent, TimedLevelCountsTheClock) {
    // The same shape without a clock, with far too little time, and with plenty.
    Write("Catalogue/Levels.txt", "h\nh\nh\nh\n1,2,0,0\n2,2,3,0\n3,2,900,0\n");
    const ck::Checker checker(dir_);
    const auto rows = checker.Run(3, 60, 2);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_GT(rows[0].CasualRate(), 50);
    EXPECT_GT(rows[0].casualSeconds, 3);
    EXPECT_EQ(rows[1].CasualRate(), 0);
    EXPECT_EQ(rows[1].WinRate(), 0);
    EXPECT_EQ(rows[2].CasualRate(), rows[0].CasualRate());
    EXPECT_EQ(rows[2].WinRate(), rows[0].WinRate());
}

TEST_F(SmallContent, LevelNamingAMissingShapeStopsTheReport) {
    Write("Catalogue/Levels.txt", "h\nh\nh\nh\n1,1|3,0,0\n");
    const ck::Checker checker(dir_);
    EXPECT_THROW(checker.Run(1, 10, 2), std::runtime_error);
}

TEST(Voxels, FittingKeepsTheRulesAndTheSymmetry) {
    const std::vector<std::pair<const char*, sh::Voxels>> cases = {
        {"heart", sh::Extrude({".#.#.", "#####", "#####", ".###.", "..#.."}, 1)},
        {"full 6 cube", sh::Voxels::Fill(6, 6, 6, [](int, int, int) { return true; })},
        {"plus", sh::Extrude({".#.", "###", ".#."}, 2)},
        {"wall of ten", sh::Extrude({"#####", "#####"}, 1)},
    };
    for (const auto& [name, input] : cases) {
        SCOPED_TRACE(name);
        const sh::Voxels fitted = sh::FitToRules(input);
        ASSERT_GE(fitted.Count(), 9);
        EXPECT_EQ(fitted.Count() % 3, 0);
        EXPECT_TRUE(sh::FitsScreen(fitted));
        if (input.MirrorX().Key() == input.Key()) {
            EXPECT_EQ(fitted.MirrorX().Key(), fitted.Key());
        }
    }
    // Too wide for the screen, and too few cubes.
    EXPECT_EQ(sh::FitToRules(sh::Extrude({"#######"}, 2)).Count(), 0);
    EXPECT_EQ(sh::FitToRules(sh::Extrude({"##"}, 2)).Count(), 0);
}

TEST(Voxels, TurnsAreQuarterTurns) {
    const sh::Voxels l = sh::Extrude({"#..", "#..", "###"}, 2);
    for (auto turn : {&sh::Voxels::TurnX, &sh::Voxels::TurnY, &sh::Voxels::TurnZ}) {
        const sh::Voxels once = (l.*turn)();
        EXPECT_EQ(once.Count(), l.Count());
        EXPECT_NE(once.Key(), l.Key());
        EXPECT_EQ((((once.*turn)().*turn)().*turn)().Key(), l.Key());
    }
    // A turn about the vertical axis brings the right side to the front (z = 0).
    const sh::Voxels marked = sh::Voxels::Fill(3, 1, 1, [](int x, int, int) { return x == 2; });
    const sh::Voxels turned = marked.TurnY();
    EXPECT_TRUE(turned.Get(0, 0, 0));
}

}  // namespace
