// The picture assist's marks: make-marks draws them again byte for byte, no two of them are alike in
// outline, there are enough for the level with the most pictures, and the game names exactly them.
#include "../scene/PlaySceneFixture.h"

#include "board/LevelController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifdef MARLOWIN_MAKE_MARKS
#include "Marks.h"
#endif

namespace mw {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The most distinct pictures any level of the difficulty report holds (a row lists one count per
// candidate shape, separated by '|').
int MostPicturesOfALevel() {
    std::ifstream report(fs::path(MARLOWIN_SOURCE_DIR) / "content" / "difficulty.csv");
    std::string line;
    std::getline(report, line);
    int most = 0;
    while (std::getline(report, line)) {
        std::istringstream row(line);
        std::string kind, id, cubes, pictures;
        std::getline(row, kind, ',');
        std::getline(row, id, ',');
        std::getline(row, cubes, ',');
        std::getline(row, pictures, ',');
        std::istringstream each(pictures);
        for (std::string n; std::getline(each, n, '|');) most = std::max(most, static_cast<int>(std::stod(n)));
    }
    return most;
}

TEST(PictureMarks, ToolRemakesThemAndTheyCoverEveryLevel) {
#ifndef MARLOWIN_MAKE_MARKS
    GTEST_SKIP() << "make-marks is not part of this build";
#else
    const int most = MostPicturesOfALevel();
    ASSERT_GE(most, 10) << "the difficulty report was read";
    EXPECT_GE(PictureMarks::kMarkCount, most) << "a level holds more pictures than there are marks";
    EXPECT_EQ(static_cast<int>(marks::MarkNames().size()), PictureMarks::kMarkCount);

    test::SceneDataFolder out;
    const std::string command = std::string("'") + MARLOWIN_MAKE_MARKS + "' --out '" + out.path().string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const fs::path shipped = fs::path(MARLOWIN_SOURCE_DIR) / "content";
    for (int i = 0; i < PictureMarks::kMarkCount; ++i) {
        const std::string name = PictureMarks::MarkName(i) + ".png";
        ASSERT_TRUE(fs::exists(out.path() / name)) << name;
        EXPECT_EQ(Bytes(out.path() / name), Bytes(shipped / name)) << name << " differs from the committed one";
    }
    EXPECT_FALSE(fs::exists(out.path() / (PictureMarks::MarkName(PictureMarks::kMarkCount) + ".png")));

    // Alike in outline: the shapes share most of their union. The tool's own limit is 0.8; the
    // marks shipped keep well clear of it.
    double closest = 0;
    std::string pair;
    for (int i = 0; i < PictureMarks::kMarkCount; ++i)
        for (int j = i + 1; j < PictureMarks::kMarkCount; ++j)
            if (const double o = marks::Overlap(marks::MarkMask(i), marks::MarkMask(j)); o > closest) {
                closest = o;
                pair = marks::MarkNames()[i] + " and " + marks::MarkNames()[j];
            }
    EXPECT_LT(closest, 0.8) << pair;
    // Every mark is a shape, not an empty square or a full one.
    for (int i = 0; i < PictureMarks::kMarkCount; ++i) {
        const auto mask = marks::MarkMask(i);
        const auto inside = std::count(mask.begin(), mask.end(), 1);
        EXPECT_GT(inside, static_cast<long>(mask.size() / 16)) << marks::MarkNames()[i];
        EXPECT_LT(inside, static_cast<long>(mask.size() * 9 / 10)) << marks::MarkNames()[i];
    }
#endif
}

}  // namespace
}  // namespace mw
