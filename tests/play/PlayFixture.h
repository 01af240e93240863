// The real play scene for the play tests: shipped content, a fresh data folder with its store, a
// fixed seed and the analytics events kept in memory; helpers to run time and to pick cubes.
#pragma once

#include "../scene/PlaySceneFixture.h"
#include "app/PlayDriver.h"
#include "platform/render/Camera.h"
#include "board/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "play/Block.h"
#include "play/GameController.h"
#include "progress/HomeUI.h"
#include "scene/PlayScene.h"
#include "../PlayProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace mw::test {

struct PlayScene {
    explicit PlayScene(const std::filesystem::path& data) : store(PrefStore::Open(data)) {
        scene.SetPrefs(store.get());
        scene.SetDataDir(data.string());
        scene.SetContentDir(ShippedContent());
        scene.random().Seed(12345);
        backend.ReadScreen(scene.screen());
        PlaySceneOptions options;
        options.analytics = std::make_unique<RecordingAnalytics>(&events);
        BuildPlayScene(scene, std::move(options));
    }

    LevelController& level() { return *GameController::Instance->levelController; }
    GameController& game() { return *GameController::Instance; }

    // The play tests begin where a returning player has pressed play: the home screen that a
    // launch shows is left as soon as it is up.
    bool leaveHomeAtOnce = true;
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) {
            if (leaveHomeAtOnce) LeaveHome();
            scene.Frame(dt);
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Loads level `n` and lets it settle until play starts.
    void Play(int n) {
        LeaveHome();
        level().LoadLevelNumber(n);
        for (int i = 0; i < 600 && !level().started; ++i) Frames(1);
        ASSERT_TRUE(level().started) << "level " << n << " did not start";
    }
    // A returning player's launch shows the home screen over the board: leave it for play.
    void LeaveHome() {
        if (game().screens().popups().home != nullptr && game().screens().popups().home->showing()) game().screens().popups().home->HideFx();
    }
    bool Logged(const std::string& event) const {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    // The board cubes grouped by item value, in pool order.
    std::map<int, std::vector<Block*>> BoardByValue() {
        std::map<int, std::vector<Block*>> out;
        for (SceneObject* obj : level().blockList) {
            Block* b = obj->GetComponent<Block>();
            if (obj->activeInHierarchy() && b->PositionSelect < 0) out[b->Value].push_back(b);
        }
        return out;
    }
    std::vector<int> TrayValues() {
        std::vector<int> out;
        for (Block* b : game().flow().tray().ListSelect()) out.push_back(b->Value);
        return out;
    }

    // A board of the given size and cell values, settled and in play.
    void Board(int x, int y, int z, std::vector<int> cells) {
        level().ClearAllBlock();
        game().flow().ResetSelect();
        level().xSize = x;
        level().ySize = y;
        level().height = z;
        level().blocks = std::move(cells);
        PlayProbe::SetClockAllowed(game(), 3600);  // a crafted board must not run out of time under the test
        PlayProbe::SetClockUsed(game(), 0);
        level().SetLevel(false);
        LeaveHome();
        for (int i = 0; i < 600 && !level().started; ++i) Frames(1);
        Seconds(3);  // and the cubes at rest, their landing sounds and sparkles over
    }
    Block* Cell(int id) {
        for (SceneObject* obj : level().blockList)
            if (Block* b = obj->GetComponent<Block>(); b->id == id) return b;
        return nullptr;
    }
    // Presses at `down` and releases at `up` in the next frame.
    void Press(glm::vec2 down, glm::vec2 up) {
        scene.input().PointerDown(down);
        Frames(1);
        scene.input().PointerMove(up);
        scene.input().PointerUp(up);
        Frames(1);
    }
    glm::vec2 TapPoint(Block* b) {
        std::string why;
        const auto p = TapPointOf(scene, *Camera::main(scene), b->gameObject(), why);
        EXPECT_TRUE(p.has_value()) << why;
        return p.value_or(glm::vec2(0));
    }
    void Tap(Block* b) {
        const glm::vec2 p = TapPoint(b);
        Press(p, p);
    }
    // Every tray cube stands on its slot.
    void ExpectTrayAtSlots() {
        for (size_t i = 0; i < game().flow().tray().ListSelect().size(); ++i) {
            const glm::vec3 at = game().flow().tray().ListSelect()[i]->transform()->position();
            const glm::vec3 slot = game().flow().tray().PositionSelect[i]->position();
            EXPECT_NEAR(at.x, slot.x, 1e-3f) << "tray cube " << i;
            EXPECT_NEAR(at.y, slot.y, 1e-3f) << "tray cube " << i;
            EXPECT_GE(game().flow().tray().ListSelect()[i]->PositionSelect, 0);
        }
    }

    std::vector<std::string> events;
    std::unique_ptr<PrefStore> store;
    Scene scene;
    HeadlessBackend backend;
};

// The play tests' fixture: the scene past the tutorial, on level 2 (a level that is saved), a
// board laid out by the test, cubes taken by cell.
struct PlayLoopTest : ::testing::Test {
    SceneDataFolder data;
    PlayScene play{data.path()};
    void SetUp() override {
        play.store->SetInt("Tutorial", 1);
        play.Frames(3);
        play.level().tutorial.playTut = false;
        play.level().currentLevel = 2;
    }
    GameController& game() { return play.game(); }
    void Select(int cell) { ASSERT_TRUE(game().flow().Select(play.Cell(cell))); }
};

}  // namespace mw::test
