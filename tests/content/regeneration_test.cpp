// Regenerates content/ with the content tools into a temporary folder and compares every
// generated file byte for byte with the committed one, so that committed content never drifts
// from its recipes. The difficulty report plays hundreds of thousands of games, so only a slice of
// its rows is replayed here (tools/make-content replays all of them); its plot is redrawn from the
// committed report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = MARLOWIN_SOURCE_DIR;
const fs::path kFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
// The replayed rows: the last timed levels of the list and the first levels after it.
const char* const kSlice = "46-55";
constexpr int kSliceRows = 10;

std::string Bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

int RunTool(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

TEST(ContentRegeneration, ToolsReproduceTheCommittedContent) {
#ifndef MARLOWIN_MAKE_PICTURES
    GTEST_SKIP() << "make-pictures is not part of this build";
#else
    if (!fs::exists(kFont)) GTEST_SKIP() << "the emoji font is not installed";
    const fs::path out = fs::temp_directory_path() / ("marlowin-content-" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    ASSERT_EQ(RunTool(Quote(MARLOWIN_MAKE_PICTURES) + " --font " + Quote(kFont) + " --out " + Quote(out)), 0);
    ASSERT_EQ(RunTool(Quote(MARLOWIN_MAKE_SHAPES) + " --seed 1 --out " + Quote(out)), 0);
#ifdef MARLOWIN_MAKE_FONT_ATLAS
    fs::create_directories(out / "fonts");
    fs::create_directories(out / "Texts");
    ASSERT_EQ(RunTool(Quote(MARLOWIN_MAKE_FONT_ATLAS) + " --font " + Quote(kSource / "content/fonts/Comfortaa-Bold.ttf") +
                      " --texts " + Quote(kSource / "content/Texts") + " --page-texts " +
                      Quote(out / "Texts/page.json") + " --out " + Quote(out / "fonts/Comfortaa-Bold-atlas")),
              0);
#endif
#ifdef MARLOWIN_MAKE_PUZZLES
    ASSERT_EQ(RunTool(Quote(MARLOWIN_MAKE_PUZZLES) + " --font " + Quote(kFont) + " --out " + Quote(out)), 0);
#endif
    // The skins, and every picture readable on each of them in each colour.
    ASSERT_EQ(RunTool(Quote(MARLOWIN_MAKE_SKINS) + " --out " + Quote(out)), 0);
    const fs::path slice = fs::temp_directory_path() / ("marlowin-difficulty-" + std::to_string(::getpid()) + ".csv");
    ASSERT_EQ(RunTool(Quote(MARLOWIN_LEVEL_CHECKER) + " --content " + Quote(out) + " --seed 1 --levels " +
                      kSlice + " --out " + Quote(slice)),
              0);
    ASSERT_EQ(RunTool(Quote(MARLOWIN_LEVEL_CHECKER) + " --replot " + Quote(kSource / "content" / "difficulty.csv") +
                      " --plot " + Quote(out / "difficulty.png")),
              0);
    // Every replayed row stands in the committed report as it is.
    const std::string committedReport = Bytes(kSource / "content" / "difficulty.csv");
    std::istringstream rows(Bytes(slice));
    std::string row;
    int replayed = 0;
    for (std::getline(rows, row); std::getline(rows, row); ++replayed)
        EXPECT_NE(committedReport.find("\n" + row + "\n"), std::string::npos) << row;
    EXPECT_EQ(replayed, kSliceRows);
    fs::remove(slice);

    std::set<fs::path> generated;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), out);
        generated.insert(rel);
        const fs::path committed = kSource / "content" / rel;
        ASSERT_TRUE(fs::exists(committed)) << rel << " is generated but not committed";
        EXPECT_TRUE(Bytes(entry.path()) == Bytes(committed)) << rel << " differs from the committed file";
    }
    EXPECT_GT(generated.size(), 688u);
    // Nothing stale in the shape folder: every file there is one the tools make.
    for (const auto& entry : fs::directory_iterator(kSource / "content" / "Shapes"))
        EXPECT_TRUE(generated.count(fs::relative(entry.path(), kSource / "content")))
            << entry.path() << " is committed but no tool makes it";
    fs::remove_all(out);
#endif
}

}  // namespace
