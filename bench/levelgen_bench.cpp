// The arrow level generator: a level made on the catalogue's largest shape, the check that clears
// it, and the escape search's worst case, a row of cubes that all point the same way (the search
// re-resolves every cube behind the first once for each chain that reaches it: 2^(n-1) calls for
// a row of n, so a row of 31, the longest maxDepth 30 lets through, takes 2^30).
#include "app/LevelgenCommand.h"
#include "levelgen/LevelCheck.h"
#include "levelgen/LevelGenerator.h"
#include "platform/core/Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

// The catalogue shape with the most cubes.
const mw::LevelLine& LargestShape(int* number = nullptr) {
    static int largest = 0;
    static const mw::LevelLine shape = [] {
        const auto shapes = mw::ReadCatalogueShapes(std::string(MARLOWIN_SOURCE_DIR) + "/content");
        const auto cubes = [](const mw::LevelLine& l) { return std::count(l.cells.begin(), l.cells.end(), 0); };
        auto best = shapes.begin();
        for (auto it = shapes.begin(); it != shapes.end(); ++it)
            if (cubes(it->second) > cubes(best->second)) best = it;
        largest = best->first;
        return best->second;
    }();
    if (number != nullptr) *number = largest;
    return shape;
}

void BM_GetLevelDataOnLargestShape(benchmark::State& state) {
    int number = 0;
    const mw::LevelLine& shape = LargestShape(&number);
    std::uint64_t seed = 1, calls = 0;
    for (auto _ : state) {
        mw::Random random(seed++);
        mw::LevelGenerator gen(random);
        gen.SetShape(shape, 1);
        benchmark::DoNotOptimize(gen.GetLevelData());
        calls += gen.findAWayCalls;
    }
    state.counters["shape"] = number;
    state.counters["cubes"] = static_cast<double>(std::count(shape.cells.begin(), shape.cells.end(), 0));
    state.counters["cells"] = shape.CellCount();
    state.counters["FindAWay calls"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GetLevelDataOnLargestShape)->Unit(benchmark::kMillisecond);

void BM_CheckValidLevelOnLargestShape(benchmark::State& state) {
    mw::Random random(1);
    mw::LevelGenerator gen(random);
    gen.SetShape(LargestShape(), 1);
    const std::string level = gen.GetLevelData();
    bool valid = false;
    for (auto _ : state) benchmark::DoNotOptimize(valid = mw::CheckValidLevel(level));
    if (!valid) state.SkipWithError("the generated level does not clear");
}
BENCHMARK(BM_CheckValidLevelOnLargestShape)->Unit(benchmark::kMicrosecond);

// The rear cube of a row of n cubes that all point right, at maxDepth 30.
void BM_FindAWayRowWorstCase(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    mw::Random random(1);
    mw::LevelGenerator gen(random);
    gen.xSize = n;
    gen.ySize = 1;
    gen.height = 1;
    gen.blocks.assign(static_cast<std::size_t>(n), mw::ToInt(mw::BlockType::RIGHT));
    gen.maxDepth = 30;
    for (auto _ : state) {
        gen.findAWayCalls = 0;
        benchmark::DoNotOptimize(gen.FindAWay(0, mw::ToInt(mw::BlockType::RIGHT), {}));
    }
    state.counters["calls"] = static_cast<double>(gen.findAWayCalls);
    state.counters["ns per call"] = benchmark::Counter(static_cast<double>(gen.findAWayCalls),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_FindAWayRowWorstCase)->DenseRange(16, 24, 4)->Unit(benchmark::kMillisecond);
// The longest row maxDepth 30 lets through: about a minute, run once.
BENCHMARK(BM_FindAWayRowWorstCase)->Arg(31)->Iterations(1)->Unit(benchmark::kSecond);

// The same search on a generator's own fill: an 8 x 6 x 16 box filled from its middle at
// maxDepth 30, the heaviest mode.
void BM_GenerateNewTest(benchmark::State& state) {
    std::uint64_t seed = 1, calls = 0;
    for (auto _ : state) {
        mw::Random random(seed++);
        mw::LevelGenerator gen(random);
        benchmark::DoNotOptimize(gen.GenerateNewTest());
        calls += gen.findAWayCalls;
    }
    state.counters["FindAWay calls"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GenerateNewTest)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
