// `marlowin levelgen`: the modes write where they are told, appending modes append, and a bad input
// ends with a message, a non-zero exit and nothing written.
#include "app/LevelgenCommand.h"
#include "app/Program.h"
#include "levelgen/ChallengeStages.h"
#include "levelgen/LevelCheck.h"
#include "../prefs/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace mw {
namespace {

namespace fs = std::filesystem;

// One finished run: the exit code and the full text of both streams, so a test can check a
// refusal's message as well as its code.
struct CommandRun {
    int code;
    std::string out, err;
};

// Runs the program inside the test process with string streams in place of the console. The
// argument list is taken by value, so putting the command's name in front leaves the caller's list
// as it was.
CommandRun Levelgen(std::vector<std::string> args) {
    std::ostringstream out, err;
    args.insert(args.begin(), "levelgen");
    const int code = RunProgram(args, out, err, nullptr);
    return {code, out.str(), err.str()};
}

// Binary mode keeps line ends as they are on disk, which the exact comparisons below rely on. A
// file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// comparison.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A newline at the very end adds no extra entry, while a blank line in the middle counts as one.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// text is on disk before the next command runs.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

TEST(LevelgenCommand, ShapeModeAppendsOneLevelPerShapeLine) {
    test::TempFolder dir;
    Write(dir / "shape.txt", "2|2|1|0|0|0|-1\n3|1|1|0|0|0\n");
    Write(dir / "levelnew.txt", "kept\n");
    const std::string out = dir.path().string();
    ASSERT_EQ(Levelgen({"shapes", (dir / "shape.txt").string(), "--out", out, "--seed", "3"}).code, 0);
    const std::vector<std::string> once = LinesOf(Slurp(dir / "levelnew.txt"));
    // The line that was there plus one level for each of the two shapes.
    ASSERT_EQ(once.size(), 3u);
    EXPECT_EQ(once[0], "kept");
    // The first shape's last cell is a hole and must still be one in the generated level.
    EXPECT_EQ(ParseLevelLine(once[1]).cells[3], -1);
    EXPECT_TRUE(CheckValidLevel(once[2]));
    // CommandRun again with the same seed: the file doubles, the new lines equal the first run's.
    ASSERT_EQ(Levelgen({"shapes", (dir / "shape.txt").string(), "--out", out, "--seed", "3"}).code, 0);
    const std::vector<std::string> twice = LinesOf(Slurp(dir / "levelnew.txt"));
    ASSERT_EQ(twice.size(), 5u);
    EXPECT_EQ(twice[3], once[1]);
    EXPECT_EQ(twice[4], once[2]);
    // The old mode scales by --multi and appends to its own file.
    ASSERT_EQ(Levelgen({"old-shapes", (dir / "shape.txt").string(), "--out", out, "--multi", "2", "--name", "old.txt"}).code, 0);
    const std::vector<std::string> old = LinesOf(Slurp(dir / "old.txt"));
    ASSERT_EQ(old.size(), 2u);
    // A 2|2|1 shape doubled along each axis is 4|4|2.
    EXPECT_EQ(old[0].rfind("4|4|2|", 0), 0u);
}

TEST(LevelgenCommand, BoxesAppendEightFullBoxes) {
    test::TempFolder dir;
    ASSERT_EQ(Levelgen({"boxes", "--out", dir.path().string()}).code, 0);
    const std::vector<std::string> lines = LinesOf(Slurp(dir / "shape.txt"));
    // Each box grows one axis by one over the box before it, in the order x, height, y: 10|11|10,
    // then 11|11|10, then 11|11|11, then 11|12|11.
    const char* const sizes[] = {"10|11|10|", "11|11|10|", "11|11|11|", "11|12|11|",
                                 "12|12|11|", "12|12|12|", "12|13|12|", "13|13|12|"};
    ASSERT_EQ(lines.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(lines[i].rfind(sizes[i], 0), 0u) << lines[i].substr(0, 12);
        const LevelLine box = ParseLevelLine(lines[i], 1);
        // As many ones as cells means no holes: the first box must hold 10 * 11 * 10 = 1100 of
        // them.
        EXPECT_EQ(std::count(box.cells.begin(), box.cells.end(), 1), box.CellCount());
    }
}

TEST(LevelgenCommand, CheckAppendsOneResultPerLine) {
    test::TempFolder dir;
    // A lone cube, two cubes facing each other, and two pointing the same way, where the front one
    // leaves first. Only the middle level cannot be cleared.
    Write(dir / "levels.txt", "1|1|1|4\n2|1|1|4|3\n2|1|1|4|4\n");
    const CommandRun run = Levelgen({"check", (dir / "levels.txt").string(), "--results", "results.txt", "--out", dir.path().string()});
    // A level that cannot be cleared is a result, not an error, so the exit code stays 0.
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Slurp(dir / "results.txt"), "1:True\n2:False\n3:True\n");
    EXPECT_NE(run.out.find("2 of 3"), std::string::npos);
}

TEST(LevelgenCommand, ModesWriteTheirFilesReproducibly) {
    test::TempFolder dir;
    const std::string out = dir.path().string();
    for (const char* mode : {"levels", "endless"}) {
        ASSERT_EQ(Levelgen({mode, "--out", out, "--seed", "9"}).code, 0) << mode;
    }
    const std::string levels = Slurp(dir / "levels.txt");
    EXPECT_EQ(LinesOf(levels).size(), 58u);
    EXPECT_EQ(ParseLevelLine(LinesOf(Slurp(dir / "endless.txt"))[0]).CellCount(), 125);
    ASSERT_EQ(Levelgen({"levels", "--out", out, "--seed", "9"}).code, 0);
    // Appending would have left 116 lines here instead of 58.
    EXPECT_EQ(Slurp(dir / "levels.txt"), levels);  // overwritten with the same levels
    ASSERT_EQ(Levelgen({"levels", "--out", out, "--seed", "10"}).code, 0);
    EXPECT_NE(Slurp(dir / "levels.txt"), levels);

    // Cell 2 is given direction 4, towards larger x, and the fill points cells 1 and 0 after it,
    // so the result does not depend on a seed.
    ASSERT_EQ(Levelgen({"challenge", "3|1|1|0|0|0", "--start", "2", "--escape", "4", "--out", out}).code, 0);
    EXPECT_EQ(Slurp(dir / "test.txt"), "3|1|1|4|4|4\n");
    // One hole scaled by 2 becomes 2 * 2 * 2 = 8 holes.
    ASSERT_EQ(Levelgen({"challenge-multi", "1|1|1|-1", "--multi", "2", "--out", out}).code, 0);
    EXPECT_EQ(Slurp(dir / "test.txt"), "2|2|2|-1|-1|-1|-1|-1|-1|-1|-1\n");
}

TEST(LevelgenCommand, BadInputsAreRefusedAndNothingIsWritten) {
    test::TempFolder dir;
    const std::string out = dir.path().string();
    // The first line is good and the second has two of its four cells, so a command that wrote as
    // it read would leave a level behind.
    Write(dir / "short.txt", "2|2|1|0|0|0|0\n2|2|1|0|0\n");
    Write(dir / "checks.txt", "1|1|1|4\n\n1|1|1|4\n");
    Write(dir / "levelnew.txt", "kept\n");
    // Code 1 goes with an input file that is missing or malformed, code 2 with a bad command line.
    const struct {
        std::vector<std::string> args;
        int code;
        const char* message;
    } cases[] = {
        {{"shapes", (dir / "missing.txt").string(), "--out", out}, 1, "no such file"},
        {{"shapes", (dir / "short.txt").string(), "--out", out}, 1, "line 2: the line is short"},
        {{"check", (dir / "checks.txt").string(), "--results", "r.txt", "--out", out}, 1, "line 2"},
        {{"check", (dir / "missing.txt").string(), "--results", "r.txt", "--out", out}, 1, "no such file"},
        {{"challenge", "3|1|1|0|0|0", "--start", "3", "--escape", "4", "--out", out}, 2, "outside 0 to 2"},
        {{"challenge", "3|1|1|0|0|0", "--start", "1", "--escape", "7", "--out", out}, 2, "outside 1 to 6"},
        {{"challenge", "3|1|1|0|0", "--start", "1", "--escape", "4", "--out", out}, 2, "short"},
        {{"challenge", "3|1|1|0|0|0", "--start", "0,1", "--escape", "4", "--out", out}, 2, "2 cells but"},
        {{"challenge-multi", "1|1|1|0", "--multi", "two", "--out", out}, 2, "not a number"},
        {{"levels", "--out", out, "--seed", "-4"}, 2, "not a number"},
        {{"levels"}, 2, "needs --out"},
        {{"sideways", "--out", out}, 2, "unknown mode"},
        {{"boxes", "--out", out, "--name", "../escape.txt"}, 2, "inside the output folder"},
        {{"levels", "--out", out, "--colour", "red"}, 2, "unknown option"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        const CommandRun run = Levelgen(c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // Only the files written by hand are there, unchanged.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"checks.txt", "levelnew.txt", "short.txt"}));
    EXPECT_EQ(Slurp(dir / "levelnew.txt"), "kept\n");
    // The refused --name pointed one folder up, where the listing above would not see it.
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "escape.txt"));
}

TEST(LevelgenCommand, StagesFileParsesBackAndEveryStageClears) {
    const std::string text = MakeChallengeStages(std::string(MARLOWIN_SOURCE_DIR) + "/content", 6, 1);
    EXPECT_EQ(MakeChallengeStages(std::string(MARLOWIN_SOURCE_DIR) + "/content", 6, 1), text);
    const std::vector<ChallengeStage> stages = ParseChallengeStages(text);
    ASSERT_EQ(stages.size(), 6u);
    for (const ChallengeStage& s : stages) {
        EXPECT_TRUE(FindEscapeOrder(s.level).cleared) << s.id;
        EXPECT_GT(s.reward, 0);
    }
    // Three refusals: a first stage numbered 2, a level made only of a hole, and a line with four
    // comma-separated fields instead of five.
    EXPECT_THROW(ParseChallengeStages("2,10,1,1,1|1|1|4\n"), LevelLineError);
    EXPECT_THROW(ParseChallengeStages("1,10,1,1,1|1|1|-1\n"), LevelLineError);
    EXPECT_THROW(ParseChallengeStages("1,10,1,1|1|1|4\n"), LevelLineError);
}

TEST(LevelgenCommand, ShippedStagesAreTheGeneratorsOwn) {
    const std::string content = std::string(MARLOWIN_SOURCE_DIR) + "/content";
    // The comparison is byte for byte, so a change to the generator or the catalogue shapes that
    // alters any stage fails here until the stored file is made again.
    EXPECT_EQ(Slurp(fs::path(content) / "Challenges" / "Stages.txt"), MakeChallengeStages(content, 24, 1))
        << "content/Challenges/Stages.txt is not what tools/make-content makes";
}

}  // namespace
}  // namespace mw
