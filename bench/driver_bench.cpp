// A headless scripted session of the play scene: how long `frames 6000` (100 s of game time) takes.
#include "app/Driver.h"
#include "app/FrameLoop.h"
#include "platform/core/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/prefs/PrefStore.h"
#include "scene/PlayScene.h"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

// Times a whole scripted run through the driver, frame loop and play scene, with in-memory
// preferences and a headless backend. Each iteration builds a new scene seeded with 1, so no run
// inherits state from the one before. The clock is stopped during that setup and while the loop
// and scene are shut down.
void BM_ScriptedFrames6000(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto store = mw::PrefStore::OpenInMemory();
        auto scene = std::make_unique<mw::Scene>();
        scene->SetPrefs(store.get());
        scene->SetContentDir(MARLOWIN_SOURCE_DIR "/content");
        scene->random().Seed(1);
        mw::HeadlessBackend backend;
        backend.ReadScreen(scene->screen());
        mw::BuildPlayScene(*scene);
        mw::FrameLoop loop(*scene, backend);
        auto driver = mw::BuildDriver(loop);
        std::istringstream script("frames 6000\n");
        state.ResumeTiming();

        const mw::ScriptResult result = mw::RunScript(*driver, script, "bench");
        if (result.exitCode != 0) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(scene->time().frameCount);

        state.PauseTiming();
        // The loop refers to the scene, so it is finished while the scene still exists.
        loop.Finish();
        scene.reset();
        state.ResumeTiming();
    }
    // Items are frames, so the reported rate is frames per second of real time.
    state.SetItemsProcessed(state.iterations() * 6000);
}
BENCHMARK(BM_ScriptedFrames6000)->Unit(benchmark::kMillisecond);

}  // namespace
