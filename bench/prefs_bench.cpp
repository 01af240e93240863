// The cost of a committed preference write (with its median and 99th percentile), of a transaction of
// ten writes such as a level snapshot, and of writing the 144-entry unlocked-level list.
#include "platform/core/Log.h"
#include "platform/prefs/PrefIntArray.h"
#include "platform/prefs/PrefStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

// Measures how long a preference store on disk takes to accept three kinds of write. Each
// benchmark opens a store in its own temporary folder and gives RunTimed an operation that takes a
// rising counter and returns whether the write succeeded. RunTimed stops at the first refusal and
// otherwise reports percentiles. The folder must be declared before the store, so that the store
// is destroyed first and the folder removed after it.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mw-prefs-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Times each call of `op` on its own, so that the rare slow one (a WAL checkpoint) shows in p99.
template <typename Op>
void RunTimed(benchmark::State& state, Op op) {
    std::vector<double> micros;
    // Room for 1,048,576 samples is set aside first, so no reallocation disturbs the run; later
    // calls still run but are not recorded.
    micros.reserve(1 << 20);
    std::int32_t i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = op(++i);
        const auto end = std::chrono::steady_clock::now();
        if (!ok) {
            state.SkipWithError("the store refused a write");
            break;
        }
        if (micros.size() < micros.capacity())
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    // The index is rounded down: with 50 samples, 0.99 gives 49.5 and so index 49, the largest.
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * static_cast<double>(micros.size())))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

void BM_CommittedWrite(benchmark::State& state) {
    mw::Log::SetLevel("warn");
    BenchFolder dir;
    auto store = mw::PrefStore::Open(dir.path());
    // Without this check the figures could come from a store that never reaches the disk.
    if (!store->IsPersistent()) {
        state.SkipWithError("no store on disk");
        return;
    }
    RunTimed(state, [&](std::int32_t i) { return store->SetInt("TotalStar", i); });
}
BENCHMARK(BM_CommittedWrite)->MinTime(2.0);

void BM_SnapshotTransaction(benchmark::State& state) {
    BenchFolder dir;
    auto store = mw::PrefStore::Open(dir.path());
    const std::string board(600, '1');
    RunTimed(state, [&](std::int32_t i) {
        mw::PrefStore::Transaction t(*store);
        const bool ok = store->SetInt("CachedLevel", i) && store->SetString("CachedLevelData", board) &&
                        store->SetString("CachedLevelSelect", "3,4,5") && store->SetInt("MaxTime", 300) &&
                        store->SetFloat("TimeGame", static_cast<float>(i) * 0.5f) && store->SetInt("Combo", i % 7) &&
                        store->SetFloat("TimeCombo", 3.5f) && store->SetFloat("TimeComboMax", 14.7f) &&
                        store->SetInt("TotalStar", i) && store->SetInt("CountHint", 5);
        // The chain of writes stops at the first failure, and then Commit is not called.
        return ok && t.Commit();
    });
}
BENCHMARK(BM_SnapshotTransaction)->MinTime(2.0);

void BM_IntArrayWrite144(benchmark::State& state) {
    BenchFolder dir;
    auto store = mw::PrefStore::Open(dir.path());
    // Three ids here and the 141 from 0 to 140 make the 144 entries.
    std::vector<std::int32_t> ids = {0, 30, 70};
    for (int i = 0; i <= 140; ++i) ids.push_back(i);
    RunTimed(state, [&](std::int32_t i) {
        // Changing one entry makes each list differ from the one written before.
        ids[0] = i;
        return mw::PrefIntArray::SetIntArray(*store, "UnlockedLevels", ids);
    });
}
BENCHMARK(BM_IntArrayWrite144)->MinTime(2.0);

}  // namespace
