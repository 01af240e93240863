// Play on a board of 1,000 cubes (10 x 10 x 10) in the real play scene: one steady frame of the
// settled board with the clock running (and the same frame with 27 cubes beside it), one tap (the ray through the pointer and the selection it
// makes, with the snapshot the selection writes; the cube is sent home untimed), and one snapshot
// write, with its median and 99th percentile.
#include "app/PlayDriver.h"
#include "board/LevelController.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "play/Block.h"
#include "play/GameController.h"
#include "progress/HomeUI.h"
#include "scene/PlayScene.h"
#include "../tests/PlayProbe.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A board of side^3 cubes of the eight first pictures in the play scene, in play and at rest.
struct BigBoard {
    // Removed after the scene is gone: the remote configuration's worker may still write its cache
    // into it while the scene lives.
    struct DataFolder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("marlowin-play-bench-" + std::to_string(::getpid()));
        ~DataFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } folder;
    const std::filesystem::path& data = folder.path;
    std::unique_ptr<mw::PrefStore> store;
    mw::Scene scene;
    mw::HeadlessBackend backend;
    // Empty when the board is in play with every cube landed; otherwise what is wrong.
    std::string problem;

    explicit BigBoard(int side = 10) {
        // The debug log's lines (one per snapshot) would measure the terminal, not the game.
        mw::Log::SetLevel("warn");
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        store = mw::PrefStore::Open(data);
        store->SetInt("Tutorial", 1);
        store->SetInt("CurrentLevel", 2);
        scene.SetPrefs(store.get());
        scene.SetDataDir(data.string());
        scene.SetContentDir(std::string(MARLOWIN_SOURCE_DIR) + "/content");
        scene.random().Seed(1);
        backend.ReadScreen(scene.screen());
        mw::BuildPlayScene(scene);
        for (int i = 0; i < 3; ++i) scene.Frame(1.0f / 60);
        // A returning player starts on the home screen, which holds play: leave it as the play button does.
        if (mw::HomeUI* home = mw::GameController::Instance->screens().popups().home; home != nullptr && home->showing()) home->HideFx();
        mw::LevelController& level = *mw::GameController::Instance->levelController;
        level.ClearAllBlock();
        mw::GameController::Instance->flow().ResetSelect();
        const int cubes = side * side * side;
        level.xSize = level.ySize = level.height = side;
        level.blocks.assign(static_cast<size_t>(cubes), 0);
        for (int i = 0; i < cubes; ++i) level.blocks[static_cast<size_t>(i)] = 1 + (i / 3) % 8;
        mw::PlayProbe::SetClockAllowed(*mw::GameController::Instance, 1000000);
        mw::PlayProbe::SetClockUsed(*mw::GameController::Instance, 0);
        level.SetLevel(false);
        for (int i = 0; i < 600; ++i) scene.Frame(1.0f / 60);
        if (!level.started) problem = "the level did not start";
        if (level.blockList.size() != static_cast<size_t>(cubes)) problem = std::to_string(level.blockList.size()) + " cubes on the board";
        for (mw::SceneObject* obj : level.blockList) {
            const mw::Block* b = obj->GetComponent<mw::Block>();
            if (b->delayTime > 0 || b->flyingIn() || b->inTrayFlight() || b->inReturnFlight() || b->flyingAway())
                problem = "a cube is still moving";
        }
    }
};

// The frame alone, out of line so that callgrind can collect exactly these frames:
// --toggle-collect='*SteadyPlayFrame*'.
[[gnu::noinline]] void SteadyPlayFrame(mw::Scene& scene) { scene.Frame(1.0f / 60); }

void BM_FrameWithThousandCubes(benchmark::State& state) {
    BigBoard board(static_cast<int>(state.range(0)));
    if (!board.problem.empty()) {
        state.SkipWithError(board.problem.c_str());
        return;
    }
    for (auto _ : state) SteadyPlayFrame(board.scene);
    if (!mw::GameController::Instance->levelController->started) state.SkipWithError("play stopped during the frames");
}
// 10: the thousand cubes; 3: the same frame with 27 cubes, so that the difference is what the cubes
// themselves cost.
BENCHMARK(BM_FrameWithThousandCubes)->Arg(10)->Arg(3)->Unit(benchmark::kMicrosecond);

// The same frames drawn as a window draws them (the draw list brought up to date for the main camera;
// no GL), at rest and with the stack turning a little every frame as a drag turns it, beside the
// headless frames of the same boards. Out of line for callgrind: --toggle-collect='*SteadyPlayFrame*' and
// --toggle-collect='*TurningPlayFrame*'
// counts the frames, '*DrawPlayList*' the draw list alone.
[[gnu::noinline]] void DrawPlayList(mw::Renderer& renderer, mw::Scene& scene, const mw::Camera& camera) {
    renderer.Render(scene, camera);
}
[[gnu::noinline]] void TurningPlayFrame(mw::Scene& scene, mw::Transform& stack) {
    stack.SetLocalEulerAngles(stack.localEulerAngles() + glm::vec3(0, 0.5f, 0));
    scene.Frame(1.0f / 60);
}

template <bool kDrawn, bool kTurning>
void BM_BoardFrames(benchmark::State& state) {
    BigBoard board(static_cast<int>(state.range(0)));
    if (!board.problem.empty()) {
        state.SkipWithError(board.problem.c_str());
        return;
    }
    mw::Transform& stack = *mw::GameController::Instance->levelController->blockParent;
    const mw::Camera& camera = *mw::Camera::main(board.scene);
    mw::NullRenderer renderer;
    // The first list is built outside what callgrind counts.
    if (kDrawn) renderer.Render(board.scene, camera);
    for (auto _ : state) {
        if (kTurning) TurningPlayFrame(board.scene, stack);
        else SteadyPlayFrame(board.scene);
        if (kDrawn) DrawPlayList(renderer, board.scene, camera);
    }
    if (!mw::GameController::Instance->levelController->started) state.SkipWithError("play stopped during the frames");
    if (kDrawn) {
        const mw::DrawList::Counters& c = renderer.drawList().counters();
        state.counters["rebuilds"] = static_cast<double>(c.rebuilds);
        state.counters["patches"] = static_cast<double>(c.patches);
        state.counters["instances"] = renderer.stats().instances;
    }
}
BENCHMARK(BM_BoardFrames<true, false>)->Name("BM_DrawnFrameAtRest")->Arg(10)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardFrames<false, true>)->Name("BM_TurningFrame")->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardFrames<true, true>)->Name("BM_DrawnTurningFrame")->Arg(10)->Unit(benchmark::kMicrosecond);

// The board build of a side^3 grid as a new level builds it: the board cleared, every cube taken
// from the pool, dressed, placed and switched on, and the level in progress written. The pool is
// warm (the board was built once before the loop), as it is from the second level on. Its anchor is
// the catalogue benchmark's BM_GridLoadAndTriples: the level's grid read and its triples made.
// Out of line for callgrind: --toggle-collect='*BuildBoard*'.
[[gnu::noinline]] void BuildBoard(mw::LevelController& level, const std::vector<int>& grid, int side) {
    level.ClearAllBlock();
    mw::GameController::Instance->flow().ResetSelect();
    level.xSize = level.ySize = level.height = side;
    level.blocks = grid;
    level.SetLevel(false);
}

void BM_BoardBuild(benchmark::State& state) {
    BigBoard board(3);
    if (!board.problem.empty()) {
        state.SkipWithError(board.problem.c_str());
        return;
    }
    const int side = static_cast<int>(state.range(0));
    std::vector<int> grid(static_cast<size_t>(side * side * side));
    for (size_t i = 0; i < grid.size(); ++i) grid[i] = 1 + static_cast<int>(i / 3) % 8;
    mw::LevelController& level = *mw::GameController::Instance->levelController;
    BuildBoard(level, grid, side);
    board.scene.Frame(1.0f / 60);
    for (auto _ : state) {
        BuildBoard(level, grid, side);
        state.PauseTiming();
        board.scene.Frame(1.0f / 60);
        state.ResumeTiming();
    }
    if (level.blockList.size() != grid.size()) state.SkipWithError("the board is not whole");
    state.counters["pool"] = static_cast<double>(level.pool.PoolBlockObject().size());
    state.counters["per_cube"] = benchmark::Counter(static_cast<double>(grid.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_BoardBuild)->Arg(3)->Arg(5)->Arg(7)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

// The median and 99th percentile of `micros`, as counters.
void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * static_cast<double>(micros.size())))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

void BM_TapOnThousandCubes(benchmark::State& state) {
    BigBoard board;
    if (!board.problem.empty()) {
        state.SkipWithError(board.problem.c_str());
        return;
    }
    mw::GameController& game = *mw::GameController::Instance;
    const mw::Camera& camera = *mw::Camera::main(board.scene);
    // A point where a player would tap the board, found as the play tests find theirs.
    std::optional<glm::vec2> point;
    std::string why;
    for (mw::SceneObject* cube : game.levelController->blockList)
        if ((point = mw::TapPointOf(board.scene, camera, cube, why))) break;
    if (!point) {
        state.SkipWithError(("no cube can be tapped: " + why).c_str());
        return;
    }
    const glm::vec2 centre = *point;
    std::vector<double> micros;
    micros.reserve(1 << 16);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        mw::RaycastHit hit;
        if (!mw::Physics::Raycast(board.scene, camera.ScreenPointToRay(centre), hit, 2000.0f, game.stack().stack().layers)) {
            state.SkipWithError("the ray hits no cube");
            return;
        }
        mw::Block* block = hit.gameObject->GetComponent<mw::Block>();
        game.flow().Select(block);
        const auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity())
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        state.PauseTiming();
        // Send the cube home, as an undo does, so that every round taps a full board.
        game.flow().ResetSelect();
        game.levelController->blocks[static_cast<size_t>(block->id)] = block->Value;
        block->MoveTo3();
        block->PositionSelect = -1;
        for (int i = 0; i < 20; ++i) board.scene.Frame(1.0f / 60);
        state.ResumeTiming();
    }
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_TapOnThousandCubes)->Unit(benchmark::kMicrosecond);

void BM_SnapshotWrite(benchmark::State& state) {
    BigBoard board;
    if (!board.problem.empty()) {
        state.SkipWithError(board.problem.c_str());
        return;
    }
    mw::LevelController& level = *mw::GameController::Instance->levelController;
    // Each write on its own clock, so that the rare slow one (a WAL checkpoint) shows in p99.
    std::vector<double> micros;
    micros.reserve(1 << 18);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        level.SaveCurrentLevel();
        const auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity())
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_SnapshotWrite)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
