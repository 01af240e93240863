// Fuzzes the grid parser and the whole layout after it (box, triples, board grid): any text either
// gives a board whose every cell lies inside its box or ends with one of the layout's errors.
#include "board/ShapeGrid.h"
#include "platform/core/Random.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const mw::CubeItemSet set(1, "set", {1, 2, 3, 4});
    const mw::Shape shape(1, 1, {mw::ItemSet(1, 3), mw::ItemSet(1, 100)});
    mw::Random random(static_cast<std::uint64_t>(size));
    try {
        mw::ShapeGridFile grid = mw::ParseShapeGrid(text);
        const mw::GridBox box = mw::MeasureShapeGrid(grid.cubes);
        if (!grid.carriesValues) {
            const auto picks = mw::DrawItemPicks(
                shape, static_cast<int>(grid.cubes.size()), [&](int id) { return id == 1 ? &set : nullptr; }, random);
            mw::PlaceTriples(grid.cubes, picks, box, random);
        }
        const std::vector<int> blocks = mw::WriteBoardGrid(grid.cubes, box);
        if (static_cast<long long>(blocks.size()) != box.CellCount()) std::abort();
    } catch (const mw::CatalogueError&) {
    } catch (const mw::LevelLayoutError&) {
    }
    return 0;
}
