// Fuzzes the level tools' text readers: a level line, a shape list and the challenge stages file.
// Any text either parses into a grid whose every cell was given, or ends with LevelLineError; a
// parsed level's escape order only ever lets out cubes that stand on the grid, each once.
#include "levelgen/ChallengeStages.h"
#include "levelgen/LevelCheck.h"
#include "levelgen/LevelGenerator.h"
#include "platform/core/Random.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void CheckOrder(const mw::LevelLine& level) {
    if (static_cast<int>(level.cells.size()) != level.CellCount()) std::abort();
    const mw::EscapeResult r = mw::FindEscapeOrder(level);
    std::vector<char> seen(level.cells.size(), 0);
    for (int id : r.order) {
        if (id < 0 || id >= level.CellCount() || seen[static_cast<std::size_t>(id)]) std::abort();
        const int v = level.cells[static_cast<std::size_t>(id)];
        if (v == 0 || v == -1) std::abort();
        seen[static_cast<std::size_t>(id)] = 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        CheckOrder(mw::ParseLevelLine(text));
    } catch (const mw::LevelLineError&) {
    }
    try {
        for (const mw::ChallengeStage& s : mw::ParseChallengeStages(text)) CheckOrder(s.level);
    } catch (const mw::LevelLineError&) {
    }
    // The shape modes run the searched fill, whose cost grows fast with the grid: small grids only.
    try {
        bool small = true;
        std::size_t start = 0;
        while (start < text.size() && small) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view line = text.substr(start, end - start);
            start = end + 1;
            if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
            small = mw::ParseLevelLine(line, 1000000, true).CellCount() <= 64;
        }
        if (small) {
            mw::Random random(size);
            mw::LevelGenerator gen(random);
            for (bool old : {false, true})
                for (const std::string& level : gen.LevelsFromShapes(text, 1, old)) CheckOrder(mw::ParseLevelLine(level));
        }
    } catch (const mw::LevelLineError&) {
    }
    return 0;
}
