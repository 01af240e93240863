// Play on a board of 1,000 cubes (10 x 10 x 10): one frame of the settled board, one tap (the ray
// through the pointer and the selection it makes, with the snapshot the selection writes; the cube
// is sent home untimed), and one snapshot write.
#include "app/PlayDriver.h"
#include "board/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#include "play/Block.h"
#include "play/GameController.h"
#include "scene/PlayScene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

struct BigBoard {
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("marlowin-play-bench-" + std::to_string(::getpid()));
    std::unique_ptr<mw::PrefStore> store;
    mw::Scene scene;
    mw::HeadlessBackend backend;

    BigBoard() {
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
        mw::LevelController& level = *mw::GameController::Instance->levelController;
        level.ClearAllBlock();
        level.xSize = level.ySize = level.height = 10;
        level.blocks.assign(1000, 0);
        for (int i = 0; i < 1000; ++i) level.blocks[static_cast<size_t>(i)] = 1 + (i / 3) % 8;
        mw::GameController::Instance->MaxTime = 1000000;
        level.SetLevel(false);
        for (int i = 0; i < 600; ++i) scene.Frame(1.0f / 60);
    }
    ~BigBoard() {
        std::filesystem::remove_all(data);
    }
};

void BM_FrameWithThousandCubes(benchmark::State& state) {
    BigBoard board;
    for (auto _ : state) board.scene.Frame(1.0f / 60);
}
BENCHMARK(BM_FrameWithThousandCubes)->Unit(benchmark::kMicrosecond);

void BM_TapOnThousandCubes(benchmark::State& state) {
    BigBoard board;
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
    for (auto _ : state) {
        mw::RaycastHit hit;
        if (!mw::Physics::Raycast(board.scene, camera.ScreenPointToRay(centre), hit, 2000.0f, game.blockLayer)) {
            state.SkipWithError("the ray hits no cube");
            return;
        }
        mw::Block* block = hit.gameObject->GetComponent<mw::Block>();
        game.SelectBlock(block);
        state.PauseTiming();
        // Send the cube home, as an undo does, so that every round taps a full board.
        game.ListSelect.clear();
        game.levelController->blocks[static_cast<size_t>(block->id)] = block->Value;
        block->MoveTo3();
        block->PositionSelect = -1;
        for (int i = 0; i < 20; ++i) board.scene.Frame(1.0f / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TapOnThousandCubes)->Unit(benchmark::kMicrosecond);

void BM_SnapshotWrite(benchmark::State& state) {
    BigBoard board;
    mw::LevelController& level = *mw::GameController::Instance->levelController;
    for (auto _ : state) level.SaveCurrentLevel();
}
BENCHMARK(BM_SnapshotWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
