// From nothing to the first frame on the screen, offscreen: the window backend with its GL context,
// the preference store, the whole play scene with the level catalogue, one frame and its drawing.
// This is what a player waits for between tapping the icon and seeing the game (the level's own
// fly-in comes after).
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefStore.h"
#include "platform/sdl/SdlBackend.h"
#include "scene/PlayScene.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

void BM_StartToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("marlowin-startup-" + std::to_string(::getpid()));
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        std::string error;
        mw::SdlBackendOptions options;
        options.vsync = false;
        auto backend = mw::SdlBackend::Create(options, error);
        if (!backend) {
            state.SkipWithError(("no GL context: " + error).c_str());
            return;
        }
        auto store = mw::PrefStore::Open(data);
        {
            mw::Scene scene;
            scene.SetPrefs(store.get());
            scene.SetDataDir(data.string());
            scene.SetContentDir(std::string(MARLOWIN_SOURCE_DIR) + "/content");
            backend->ReadScreen(scene.screen());
            scene.System<mw::AudioSystem>().UseMixer(mw::OpenMixer(true));
            mw::BuildPlayScene(scene);
            backend->PollEvents(scene);
            scene.Frame(1.0f / 60);
            backend->Present(scene);
            state.PauseTiming();
        }
        store.reset();
        backend.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
