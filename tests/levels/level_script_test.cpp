// The program loads levels on a script's command and its dumps show them: the number, the label, the
// clock of a timed level, the box and the grid. Run as a player's support would run it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file that could not be opened leaves the stream without input, on which parse throws, so a
// dump that was never written fails the test instead of reading as an empty level.
nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in);
}

TEST(LevelScript, LoadsLevelsOneFiftyFiftyOneAndTheLastShapeInTurn) {
#ifndef MARLOWIN_PROGRAM
    GTEST_SKIP() << "the program is not part of this build";
#else
    // The process id in the name keeps runs going on at the same time out of each other's
    // directories.
    const fs::path dir = fs::path(testing::TempDir()) / ("level-script-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const int levels[] = {1, 50, 51, 718};
    {
        // The block closes the stream before the program starts, so the whole script is on disk
        // when it is read.
        std::ofstream script(dir / "levels.txt");
        script << "frames 2\n";
        for (int n : levels) script << "level " << n << "\nframes 2\ndump " << (dir / ("l" + std::to_string(n) + ".json")).string() << "\n";
        script << "quit\n";
    }
    // The quotes keep paths with spaces in one piece when the shell splits the command.
    const std::string cmd = std::string("'") + MARLOWIN_PROGRAM + "' --headless --seed 7 --content '" + MARLOWIN_SOURCE_DIR +
                            "/content' --data-dir '" + (dir / "data").string() + "' --script '" + (dir / "levels.txt").string() +
                            "' --log-level off";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    for (int n : levels) {
        SCOPED_TRACE(n);
        const nlohmann::json level = ReadJson(dir / ("l" + std::to_string(n) + ".json"))["level"];
        EXPECT_EQ(level["number"], n);
        EXPECT_EQ(level["label"], "Level " + std::to_string(n));
        const int cells = level["xSize"].get<int>() * level["ySize"].get<int>() * level["height"].get<int>();
        ASSERT_GT(cells, 0);
        ASSERT_EQ(level["grid"].size(), static_cast<size_t>(cells));
        int cubes = 0;
        // Each comparison adds 1 for a cell above zero, whatever the value in it.
        for (const auto& v : level["grid"]) cubes += v.get<int>() > 0;
        EXPECT_GE(cubes, 9);
        EXPECT_EQ(cubes % 3, 0);
        for (int axis : {level["xSize"].get<int>(), level["ySize"].get<int>(), level["height"].get<int>()}) EXPECT_LE(axis, 6);
    }
    // Level 50 is timed; its clock shows the limit of the shipped list as mm:ss.
    int limit50 = 0;
    {
        std::ifstream levels(std::string(MARLOWIN_SOURCE_DIR) + "/content/Catalogue/Levels.txt");
        std::string line;
        // The search for a comma starts just behind the prefix, so the number after the second
        // comma is read: "50,x,90" gives 90.
        while (std::getline(levels, line))
            if (line.rfind("50,", 0) == 0) limit50 = std::stoi(line.substr(line.find(',', 3) + 1));
    }
    ASSERT_GT(limit50, 0) << "level 50 is timed";
    char clock[8];
    // 125 seconds read 02:05; minutes wrap at 60.
    std::snprintf(clock, sizeof clock, "%02d:%02d", (limit50 / 60) % 60, limit50 % 60);
    EXPECT_EQ(ReadJson(dir / "l50.json")["level"]["clock"], clock);
    fs::remove_all(dir);
#endif
}

}  // namespace
