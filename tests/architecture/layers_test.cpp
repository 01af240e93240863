// The folders of src/ include downward only, in the order of the layer table in
// docs/architecture.md: a folder includes itself and the folders below it. The check reads that
// table, so the page and the rule cannot drift apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folders named in the first column of the layer table ("| `board/` | ..."), top to bottom.
std::vector<std::string> ReadLayerTable(std::istream& page) {
    std::vector<std::string> order;
    const std::regex row(R"(^\| `([a-z_]+)/` \|)");
    bool inLayers = false;
    std::string line;
    while (std::getline(page, line)) {
        if (line.rfind("## ", 0) == 0) {
            if (inLayers) break;
            inLayers = line == "## Layers";
            continue;
        }
        std::smatch m;
        if (inLayers && std::regex_search(line, m, row)) order.push_back(m[1]);
    }
    return order;
}

struct Finding {
    std::string file;  // relative to the source root
    int line = 0;
    std::string what;
};

// Every include under `src` of a folder above the including file's folder, and every folder of
// `src` that `order` does not list.
std::vector<Finding> CheckLayers(const fs::path& src, const std::vector<std::string>& order) {
    std::vector<Finding> findings;
    auto rank = [&](const std::string& folder) -> long {
        const auto it = std::find(order.begin(), order.end(), folder);
        return it == order.end() ? -1 : it - order.begin();
    };
    for (const fs::directory_entry& d : fs::directory_iterator(src))
        if (d.is_directory() && rank(d.path().filename().string()) < 0)
            findings.push_back({d.path().filename().string() + "/", 0, "is not in the layer table"});

    const std::regex include(R"(^\s*#\s*include\s+"([a-z_]+)/)");
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (ext != ".h" && ext != ".cpp" && ext != ".hpp" && ext != ".inl") continue;
        const fs::path relative = fs::relative(e.path(), src);
        const std::string folder = relative.begin()->string();
        const long own = rank(folder);
        if (own < 0) continue;  // reported above
        std::ifstream in(e.path());
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            std::smatch m;
            if (!std::regex_search(text, m, include)) continue;
            const std::string target = m[1];
            if (target == folder || !fs::is_directory(src / target)) continue;
            const long theirs = rank(target);
            if (theirs < 0 || theirs < own)
                findings.push_back({"src/" + relative.generic_string(), number,
                                    "includes " + target + "/, which is above " + folder + "/ in the layer table"});
        }
    }
    return findings;
}

std::string Describe(const std::vector<Finding>& findings) {
    std::ostringstream out;
    for (const Finding& f : findings) out << "\n  " << f.file << (f.line > 0 ? ":" + std::to_string(f.line) : "") << " " << f.what;
    return out.str();
}

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(LayersTest, EveryIncludeUnderSrcPointsDownTheLayerTable) {
    std::ifstream page(fs::path(MARLOWIN_SOURCE_DIR) / "docs" / "architecture.md");
    ASSERT_TRUE(page) << "docs/architecture.md cannot be read";
    const std::vector<std::string> order = ReadLayerTable(page);
    ASSERT_GE(order.size(), 5u) << "no layer table under \"## Layers\" in docs/architecture.md";
    EXPECT_EQ(order.front(), "app");
    EXPECT_EQ(order.back(), "platform") << "the engine is the bottom layer";
    const std::vector<Finding> findings = CheckLayers(fs::path(MARLOWIN_SOURCE_DIR) / "src", order);
    EXPECT_TRUE(findings.empty()) << findings.size() << " include(s) against the layer order:" << Describe(findings);
}

// The check itself, on a small tree: a planted upward include is found with its file and line, a
// downward or same-folder one and an outside library's are not, and a folder missing from the
// table is named.
TEST(LayersTest, FindsAPlantedUpwardIncludeAndAnUnlistedFolder) {
    const fs::path root = fs::temp_directory_path() / ("marlowin-layers-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(root);
    Write(root / "src/play/Game.cpp", "#include \"play/Game.h\"\n#include \"board/Level.h\"\n#include \"glm/vec3.hpp\"\n");
    Write(root / "src/board/Level.cpp", "// the board\n#include \"platform/Core.h\"\n  #include \"play/Game.h\"\n");
    Write(root / "src/platform/Core.h", "#pragma once\n");
    Write(root / "src/extra/Thing.h", "#pragma once\n");
    std::istringstream page("# t\n## Layers\n| folder | holds |\n|---|---|\n| `play/` | a |\n| `board/` | b |\n| `platform/` | c |\n## Next\n| `extra/` | not the table |\n");
    const std::vector<std::string> order = ReadLayerTable(page);
    ASSERT_EQ(order, (std::vector<std::string>{"play", "board", "platform"}));

    const std::vector<Finding> findings = CheckLayers(root / "src", order);
    fs::remove_all(root);
    ASSERT_EQ(findings.size(), 2u) << Describe(findings);
    const auto upward = std::find_if(findings.begin(), findings.end(), [](const Finding& f) { return f.line > 0; });
    ASSERT_NE(upward, findings.end()) << Describe(findings);
    EXPECT_EQ(upward->file, "src/board/Level.cpp");
    EXPECT_EQ(upward->line, 3);
    EXPECT_NE(upward->what.find("play/"), std::string::npos);
    const auto unlisted = std::find_if(findings.begin(), findings.end(), [](const Finding& f) { return f.line == 0; });
    ASSERT_NE(unlisted, findings.end());
    EXPECT_EQ(unlisted->file, "extra/");
}

}  // namespace
