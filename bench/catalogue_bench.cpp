// The catalogue load at scene start, and one level load: a grid of about a thousand cubes read,
// measured, given its triples and written into the board grid (goal: well under 1 ms).
#include "board/Catalogue.h"
#include "board/ShapeGrid.h"
#include "platform/assets/Assets.h"
#include "platform/core/Random.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {"Catalogue/Levels", "Catalogue/Shapes", "Catalogue/CubeItems", "Catalogue/CubeItemSets"};

// One missing table rejects the whole folder, so a run never mixes real tables with generated
// ones.
bool HasCatalogue(const fs::path& dir) {
    for (const char* f : kFiles)
        if (!fs::exists(dir / (std::string(f) + ".txt"))) return false;
    return true;
}

// A catalogue as large as the shipped one: 50 levels, shapes 1 to 688, 94 items in 10 sets.
fs::path GeneratedCatalogue() {
    // The static is initialised once per process, so repeated calls by the benchmark library reuse
    // the same folder.
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "mw-catalogue-bench-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so the pattern must be a writable buffer
        // and afterwards holds the real folder name.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        const fs::path d = pattern;
        fs::create_directories(d / "Catalogue");
        std::ofstream levels(d / "Catalogue/Levels.txt");
        levels << "#\n#\n#\nid,shape_ids,time,gold_blocks\n";
        // Level 50 names shapes 50, 150 and 250, all inside the 688 shapes written below.
        for (int i = 1; i <= 50; ++i) levels << i << ',' << i << '|' << i + 100 << '|' << i + 200 << ",180,0\n";
        std::ofstream shapes(d / "Catalogue/Shapes.txt");
        shapes << "#\n#\n#\nid,shape_id,item_sets\n";
        // The offset of 3 keeps a shape's two sets different: shape 688 gets sets 9 and 2.
        for (int i = 1; i <= 688; ++i) shapes << i << ',' << i << ',' << 1 + i % 10 << ":6|" << 1 + (i + 3) % 10 << ":4\n";
        std::ofstream items(d / "Catalogue/CubeItems.txt");
        items << "#\n#\nid,icon_name\n";
        for (int i = 1; i <= 94; ++i) items << i << ",item_picture_" << i << "\n";
        std::ofstream sets(d / "Catalogue/CubeItemSets.txt");
        sets << "#\n#\nid,name,items\n";
        for (int s = 0; s < 10; ++s) {
            sets << s + 1 << ",set" << s + 1 << ',';
            // Set s + 1 takes nine consecutive items: the first holds 1 to 9, the last 82 to 90,
            // within the 94 items.
            for (int k = 0; k < 9; ++k) sets << (k ? "|" : "") << 1 + s * 9 + k;
            sets << "\n";
        }
        // The four streams are flushed and closed as the lambda ends, before a caller can read the
        // tables.
        return d;
    }();
    return dir;
}

void BM_CatalogueLoad(benchmark::State& state) {
    const fs::path content = fs::path(MARLOWIN_SOURCE_DIR) / "content";
    const fs::path dir = HasCatalogue(content) ? content : GeneratedCatalogue();
    state.SetLabel(dir == content ? "content/" : "generated");
    const mw::Assets assets(dir.string());
    for (auto _ : state) {
        // New vectors each round put their allocation and growth, like the file reads, inside the
        // measured time.
        std::vector<mw::Level> levels;
        std::vector<mw::Shape> shapes;
        std::vector<mw::CubeItem> items;
        std::vector<mw::CubeItemSet> sets;
        mw::ParseLevels(assets.LoadText(kFiles[0]).bytes, levels);
        mw::ParseShapes(assets.LoadText(kFiles[1]).bytes, shapes);
        mw::ParseCubeItems(assets.LoadText(kFiles[2]).bytes, items);
        mw::ParseCubeItemSets(assets.LoadText(kFiles[3]).bytes, sets);
        benchmark::DoNotOptimize(levels.data());
        benchmark::DoNotOptimize(shapes.data());
        benchmark::DoNotOptimize(items.data());
        benchmark::DoNotOptimize(sets.data());
    }
}
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMicrosecond);

// 999 cubes (a multiple of three, as every shape must be) in a 10 x 10 x 10 box.
void BM_GridLoadAndTriples(benchmark::State& state) {
    std::string text;
    // The digits of i become the coordinates: 357 gives 7,5,3. The last, 998, gives 8,9,9, so only
    // the corner 9,9,9 is left out.
    for (int i = 0; i < 999; ++i)
        text += std::to_string(i % 10) + "," + std::to_string(i / 10 % 10) + "," + std::to_string(i / 100) + "\r\n";
    const mw::Shape shape(1, 1, {mw::ItemSet(1, 200), mw::ItemSet(2, 200)});
    const mw::CubeItemSet a(1, "a", {1, 2, 3, 4, 5, 6, 7, 8, 9});
    const mw::CubeItemSet b(2, "b", {10, 11, 12, 13, 14, 15});
    // The lookup hands out pointers to the local sets, which must outlive it; an id other than 1
    // or 2 gives null.
    const mw::CubeItemSetLookup find = [&](int id) { return id == 1 ? &a : id == 2 ? &b : nullptr; };
    mw::Random random(1);
    for (auto _ : state) {
        // The text is parsed again each round because the triples are written into the cubes
        // themselves.
        mw::ShapeGridFile grid = mw::ParseShapeGrid(text);
        const mw::GridBox box = mw::MeasureShapeGrid(grid.cubes);
        const auto picks = mw::DrawItemPicks(shape, static_cast<int>(grid.cubes.size()), find, random);
        mw::PlaceTriples(grid.cubes, picks, box, random);
        std::vector<int> blocks = mw::WriteBoardGrid(grid.cubes, box);
        benchmark::DoNotOptimize(blocks.data());
    }
}
BENCHMARK(BM_GridLoadAndTriples)->Unit(benchmark::kMicrosecond);

}  // namespace
