// Regenerates content/ with the three content tools into a temporary folder and compares every
// generated file byte for byte with the committed one, so that committed content never drifts
// from its recipes.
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
    ASSERT_EQ(RunTool(Quote(MARLOWIN_LEVEL_CHECKER) + " --content " + Quote(out) + " --seed 1 --out " +
                  Quote(out / "difficulty.csv")),
              0);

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
