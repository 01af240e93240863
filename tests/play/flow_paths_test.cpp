// The level entry points of buttons and popups (next level, load a level, restart), an undo right
// after a restored snapshot, the direct turning style, the editing mode, and resting cubes (and
// idle behaviours) leaving the frame loop.
#include "PlayFixture.h"

#include "platform/core/Log.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Text.h"
#include "screens/PopupVictory.h"
#include "services/PluginController.h"
#include "../PlayProbe.h"

#include <glm/gtc/quaternion.hpp>

namespace mw {
namespace {

struct FlowTest : ::testing::Test {
    test::SceneDataFolder data;
    std::unique_ptr<test::PlayScene> play;

    void SetUp() override {
        {
            auto store = PrefStore::Open(data.path());
            store->SetInt("Tutorial", 1);
            store->SetInt("CurrentLevel", 2);
            // An interstitial takes the focus and freezes time; these tests step levels without one.
            store->SetInt("RemoveAds", 1);
        }
        play = std::make_unique<test::PlayScene>(data.path());
        play->Frames(3);
        for (int i = 0; i < 600 && !level().started; ++i) play->Frames(1);
        ASSERT_TRUE(level().started);
    }
    LevelController& level() { return play->level(); }
    GameController& game() { return play->game(); }
    void WaitForStart() {
        for (int i = 0; i < 600 && !level().started; ++i) play->Frames(1);
        ASSERT_TRUE(level().started) << "level " << level().currentLevel << " did not start";
    }
    // Takes one board cube of each of the first `n` values into the tray; their cells.
    std::vector<int> TakeDistinct(size_t n) {
        std::vector<int> cells;
        for (auto& [value, cubes] : play->BoardByValue()) {
            if (cells.size() == n) break;
            cells.push_back(cubes.front()->id);
            EXPECT_TRUE(game().flow().Select(cubes.front()));
        }
        play->Seconds(0.5f);
        return cells;
    }
    // A board cube that a tap can reach.
    Block* Reachable() {
        std::string why;
        for (auto& [value, cubes] : play->BoardByValue())
            for (Block* b : cubes)
                if (TapPointOf(play->scene, *Camera::main(play->scene), b->gameObject(), why)) return b;
        ADD_FAILURE() << "no cube can be tapped: " << why;
        return nullptr;
    }
    int Cubes() const {
        int n = 0;
        for (int v : play->level().blocks) n += v >= 1 ? 1 : 0;
        return n;
    }
};

TEST_F(FlowTest, NextLevelLoadsTheNextOneAndAfterTheLastTheFirst) {
    TakeDistinct(2);
    static_cast<PlayRequests&>(game()).OnButtonNextLevel();
    EXPECT_EQ(level().currentLevel, 3);
    EXPECT_EQ(play->store->GetInt("CurrentLevel", 0), 3);
    EXPECT_TRUE(game().flow().tray().ListSelect().empty());
    WaitForStart();
    EXPECT_TRUE(play->Logged("Start_level_3"));
    EXPECT_EQ(game().parts().levelLabel->text, "Level 3");
    EXPECT_GT(Cubes(), 0);

    // The last level of the game: the levels start again from the first.
    play->Play(level().maxLevel - 1);
    TakeDistinct(1);
    const int builds = level().boardsBuilt();
    static_cast<PlayRequests&>(game()).OnButtonNextLevel();
    play->Seconds(1);
    EXPECT_EQ(level().currentLevel, 1);
    EXPECT_EQ(play->store->GetInt("CurrentLevel", 0), 1);
    EXPECT_EQ(level().boardsBuilt(), builds + 1);
    EXPECT_TRUE(game().flow().tray().ListSelect().empty());
}

// A shape whose grid holds no cube builds an empty board: it opens at once and is won as play
// starts, instead of a dead screen with no win and no way on.
TEST_F(FlowTest, AnEmptyBoardIsWonAsSoonAsPlayStarts) {
    level().ClearAllBlock();
    game().flow().ResetSelect();
    level().xSize = level().ySize = level().height = 0;
    level().SetLevel(false);
    auto shown = [&] { return game().screens().popups().victory->gameObject()->activeSelf(); };
    for (int i = 0; i < 120 && !shown(); ++i) play->Frames(1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(play->store->GetInt("CurrentLevel"), 3);
}

TEST_F(FlowTest, LoadLevelLeavesTheChallengeAndPlaysThatLevel) {
    level().challenge = true;
    TakeDistinct(1);
    static_cast<PlayRequests&>(game()).LoadLevel(7);
    EXPECT_FALSE(level().challenge);
    EXPECT_EQ(level().currentLevel, 7);
    EXPECT_TRUE(game().flow().tray().ListSelect().empty());
    WaitForStart();
    EXPECT_TRUE(play->Logged("Start_level_7"));
    EXPECT_EQ(game().parts().levelLabel->text, "Level 7");
    const int cubes = Cubes();
    EXPECT_GT(cubes, 0);
    EXPECT_EQ(cubes % 3, 0);
    EXPECT_EQ(static_cast<int>(level().blockList.size()), cubes);
}

TEST_F(FlowTest, RestartButtonRestartsANormalLevelButNotAChallenge) {
    play->Play(4);
    const int full = Cubes();
    TakeDistinct(2);
    ASSERT_EQ(Cubes(), full - 2);
    const int builds = level().boardsBuilt();
    game().OnButtonRestart();
    EXPECT_TRUE(game().flow().tray().ListSelect().empty());
    WaitForStart();
    EXPECT_EQ(level().boardsBuilt(), builds + 1);
    EXPECT_EQ(level().currentLevel, 4);
    EXPECT_EQ(Cubes(), full);

    // A challenge level: the interstitial is offered, the level is not restarted.
    TakeDistinct(2);
    level().challenge = true;
    const std::vector<int> grid = level().blocks;
    const int challengeBuilds = level().boardsBuilt();
    ASSERT_NE(PluginController::Instance, nullptr);
    PluginController::Instance->CheckRemoveAds = 0;
    PluginController::Instance->HaveShowInter = true;
    LogCapture log;
    game().OnButtonRestart();
    play->Seconds(1);
    EXPECT_TRUE(log.Contains("Request interstitial"));
    EXPECT_EQ(level().boardsBuilt(), challengeBuilds);
    EXPECT_EQ(level().blocks, grid);
    EXPECT_EQ(game().flow().tray().ListSelect().size(), 2u);
}

TEST(FlowRestore, UndoAfterARestoredSnapshotSendsTheLeftmostCubeHome) {
    test::SceneDataFolder data;
    {
        auto store = PrefStore::Open(data.path());
        store->SetInt("Tutorial", 1);
        store->SetInt("CurrentLevel", 2);
    }
    struct Taken {
        int cell, value;
        glm::vec3 home;
    };
    std::vector<Taken> taken;
    std::vector<int> gridBefore;
    {
        test::PlayScene play(data.path());
        play.Frames(3);
        for (int i = 0; i < 600 && !play.level().started; ++i) play.Frames(1);
        ASSERT_TRUE(play.level().started);
        gridBefore = play.level().blocks;
        // Two cubes of different values: slot 0 is the first one taken.
        for (auto& [value, cubes] : play.BoardByValue()) {
            if (taken.size() == 2) break;
            taken.push_back({cubes.front()->id, value, cubes.front()->targetPos});
            ASSERT_TRUE(play.game().flow().Select(cubes.front()));
        }
        play.Seconds(0.5f);
        ASSERT_EQ(play.TrayValues(), (std::vector<int>{taken[0].value, taken[1].value}));
    }  // the session ends here, as when the game is killed: the snapshot of the last tap stays

    test::PlayScene again(data.path());
    again.Frames(3);
    for (int i = 0; i < 600 && !again.level().started; ++i) again.Frames(1);
    ASSERT_TRUE(again.level().started);
    ASSERT_EQ(again.TrayValues(), (std::vector<int>{taken[0].value, taken[1].value}));
    const int undos = again.game().wallet().undos();
    Block* home = again.game().flow().tray().ListSelect()[0];

    // Restored cubes carry no selection stamps: the leftmost one counts as the latest.
    again.game().OnButtonUndo();
    EXPECT_EQ(again.game().wallet().undos(), undos - 1);
    EXPECT_EQ(again.TrayValues(), std::vector<int>{taken[1].value});
    std::vector<int> expected = gridBefore;
    expected[static_cast<size_t>(taken[1].cell)] = -1;
    EXPECT_EQ(again.level().blocks, expected) << "only the second cube is still out of the board";
    again.Seconds(0.5f);
    EXPECT_EQ(home->id, taken[0].cell);
    EXPECT_EQ(home->Value, taken[0].value);
    EXPECT_EQ(home->PositionSelect, -1);
    EXPECT_EQ(home->transform()->parent(), again.level().blockParent);
    EXPECT_EQ(home->transform()->localPosition(), taken[0].home);
    EXPECT_EQ(home->transform()->localScale(), glm::vec3(10));
    again.ExpectTrayAtSlots();
    EXPECT_EQ(again.store->GetString("CachedLevelSelect"),
              std::to_string(taken[1].cell) + "|" + std::to_string(taken[1].value) + "|0");
}

// The direct turning style: the pivot follows the pointer's path in world space, runs on after a
// release while moving and brakes to a stop; physics does not spin the stack.
struct TurnStyleTest : FlowTest {
    Transform* pivot() { return game().stack().stack().pivot->transform(); }
    glm::vec3 World(glm::vec2 screen) { return Camera::main(play->scene)->ScreenToWorldPoint({screen.x, screen.y, 10.0f}); }
    // Presses at `from`, moves to `to` in `steps` frames; `holdStill` frames at `to`, then releases.
    void Drag(glm::vec2 from, glm::vec2 to, int steps, int holdStill) {
        play->scene.input().PointerDown(from);
        play->Frames(1);
        for (int i = 1; i <= steps; ++i) {
            play->scene.input().PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            play->Frames(1);
        }
        for (int i = 0; i < holdStill; ++i) play->Frames(1);
        play->scene.input().PointerUp(to);
        play->Frames(1);
    }
    // The turn from `before` to the pivot's rotation now, in world axes.
    glm::quat TurnSince(const glm::quat& before) { return pivot()->rotation() * glm::inverse(before); }
    void SetUp() override {
        FlowTest::SetUp();
        StackInput::Tuning tuning = game().stack().tuning();
        tuning.style = RotateStyle::Direct;
        game().stack().Tune(tuning);
    }
};

TEST_F(TurnStyleTest, DragTurnsTheStackAboutFixedWorldAxesByTheDistanceDragged) {
    const glm::vec2 centre{270, 700};
    const float gain = 50.0f / game().stack().stack().camera->orthographicSize * game().stack().tuning().rotateSpeed * 0.02f;  // degrees per world unit
    struct Case {
        const char* name;
        glm::vec2 move;
    };
    for (const Case& c : {Case{"right", {120, 0}}, Case{"left", {-90, 0}}, Case{"up", {0, -120}}}) {
        SCOPED_TRACE(c.name);
        const glm::quat before = pivot()->rotation();
        const glm::vec3 d = World(centre + c.move) - World(centre);
        Drag(centre, centre + c.move, 8, 5);
        const glm::quat turn = TurnSince(before);
        // A horizontal drag spins the stack about the down axis, a vertical one tips it about the
        // left axis (by minus the distance), both by the distance times the gain.
        const glm::vec3 expectedAxis =
            c.move.y == 0 ? glm::vec3(0, -1, 0) * (d.x > 0 ? 1.0f : -1.0f) : glm::vec3(-1, 0, 0) * (d.y > 0 ? -1.0f : 1.0f);
        const float expectedAngle = glm::length(d) * gain;
        EXPECT_NEAR(glm::degrees(glm::angle(turn)), expectedAngle, 0.05f * expectedAngle);
        EXPECT_GT(glm::dot(glm::axis(turn), expectedAxis), 0.999f);
        EXPECT_EQ(game().stack().stack().body->angularVelocity, glm::vec3(0)) << "style 2 turns without physics";
        // Held still before the release: no run-on.
        const glm::quat released = pivot()->rotation();
        play->Seconds(1);
        EXPECT_LT(glm::degrees(glm::angle(TurnSince(released))), 1e-3f);
        EXPECT_FALSE(game().flow().tray().ListSelect().size() > 0) << "a drag is no tap";
    }
}

TEST_F(TurnStyleTest, TheSameDragTurnsAsFarAtAnyZoom) {
    const glm::vec2 centre{270, 700};
    float angles[2];
    const float size = game().stack().stack().camera->orthographicSize;
    for (int k = 0; k < 2; ++k) {
        game().stack().stack().camera->orthographicSize = size * static_cast<float>(k + 1);
        const glm::quat before = pivot()->rotation();
        Drag(centre, centre + glm::vec2(100, 0), 6, 5);
        angles[k] = glm::degrees(glm::angle(TurnSince(before)));
    }
    EXPECT_GT(angles[0], 1.0f);
    EXPECT_NEAR(angles[1], angles[0], 0.02f * angles[0]);
}

TEST_F(TurnStyleTest, ReleaseWhileMovingRunsOnAndBrakesToAStop) {
    const glm::vec2 centre{270, 700};
    const glm::quat before = pivot()->rotation();
    Drag(centre, centre + glm::vec2(150, 0), 6, 0);
    const float atRelease = glm::degrees(glm::angle(TurnSince(before)));
    play->Frames(3);
    const float soon = glm::degrees(glm::angle(TurnSince(before)));
    EXPECT_GT(soon, atRelease) << "the spin runs on after the release";
    play->Seconds(2);
    const glm::quat stopped = pivot()->rotation();
    play->Seconds(1);
    EXPECT_LT(glm::degrees(glm::angle(TurnSince(stopped))), 1e-3f) << "the spin has braked to a stop";
    EXPECT_LT(glm::degrees(glm::angle(TurnSince(before))), 180.0f);
}

TEST_F(TurnStyleTest, TutorialHoldsTheStackStill) {
    level().tutorial.playTut = true;
    level().tutorial.StepTut = 3;
    const glm::quat before = pivot()->rotation();
    Drag({270, 700}, {420, 700}, 6, 0);
    play->Seconds(1);
    EXPECT_LT(glm::degrees(glm::angle(TurnSince(before))), 1e-3f);
}

// Editing mode: taps act on cubes even while play is stopped; "d" switches between creating (a new
// cube against the face the tap hit) and deleting; a deleted cube is gone for good, and level
// changes afterwards still work.
TEST_F(FlowTest, EditingModeDeletesTappedCubesEvenWhilePlayIsStopped) {
    Text* label = play->scene.CreateObject("debugTxt")->AddComponent<Text>();
    game().parts().editModeLabel = label;
    game().SetEditMode(true);
    level().started = false;

    Block* cube = Reachable();
    ASSERT_NE(cube, nullptr);
    const int cell = cube->id;
    SceneObject* object = cube->gameObject();
    const size_t pool = level().pool.PoolBlockObject().size();
    const size_t onBoard = level().blockList.size();

    // Create mode first: the tap selects nothing and puts a new cube against the face it hit.
    play->Tap(cube);
    EXPECT_TRUE(game().flow().tray().ListSelect().empty());
    ASSERT_EQ(level().blockList.size(), onBoard + 1);
    Block* spawned = level().blockList.back()->GetComponent<Block>();
    ASSERT_NE(spawned, nullptr);
    play->Frames(1);

    play->scene.input().KeyDown("d");
    play->Frames(1);
    play->scene.input().KeyUp("d");
    EXPECT_EQ(label->text, "Delete");
    play->Tap(spawned);  // the new cube first: it stands in front of the one it was put against
    play->Frames(1);
    EXPECT_EQ(level().blockList.size(), onBoard);
    EXPECT_EQ(level().pool.PoolBlockObject().size(), pool);
    play->Tap(cube);
    play->Frames(1);
    EXPECT_TRUE(game().flow().tray().ListSelect().empty()) << "an editing tap never selects";
    EXPECT_EQ(level().blockList.size(), onBoard - 1);
    EXPECT_EQ(std::count(level().blockList.begin(), level().blockList.end(), object), 0);
    EXPECT_EQ(level().pool.PoolBlockObject().size(), pool - 1) << "the pool must not keep a destroyed cube";
    EXPECT_EQ(play->Cell(cell), nullptr);

    play->scene.input().KeyDown("d");
    play->Frames(1);
    play->scene.input().KeyUp("d");
    EXPECT_EQ(label->text, "Create");

    // The pool is whole: the next board is built from it.
    game().SetEditMode(false);
    static_cast<PlayRequests&>(game()).RestartLevel();
    WaitForStart();
    EXPECT_EQ(static_cast<int>(level().blockList.size()), Cubes());
}

TEST_F(FlowTest, RestingCubesLeaveTheFrameLoopAndWakeForEveryMotion) {
    play->Seconds(3);
    for (SceneObject* obj : level().blockList) EXPECT_TRUE(obj->GetComponent<Block>()->idle()) << obj->name();

    Block* cube = play->BoardByValue().begin()->second.front();
    ASSERT_TRUE(game().flow().Select(cube));
    EXPECT_FALSE(cube->idle());
    play->Seconds(0.5f);
    play->ExpectTrayAtSlots();
    EXPECT_TRUE(cube->idle());

    game().OnButtonUndo();
    EXPECT_FALSE(cube->idle());
    play->Seconds(0.5f);
    EXPECT_EQ(cube->transform()->localPosition(), cube->targetPos);
    EXPECT_TRUE(cube->idle());

    // A new board: every cube flies in again and lands where the grid says.
    static_cast<PlayRequests&>(game()).RestartLevel();
    WaitForStart();
    play->Seconds(3);
    for (SceneObject* obj : level().blockList) {
        const Block* b = obj->GetComponent<Block>();
        EXPECT_EQ(obj->transform()->localPosition(), b->targetPos) << "cell " << b->id;
        EXPECT_TRUE(b->idle());
    }
}

// The engine side of resting: an idle behaviour misses its Update only, also after it was switched
// off and on, until it is woken.
struct Counting : Behaviour {
    int updates = 0, fixed = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
};

TEST(IdleBehaviour, SkipsUpdateOnlyUntilWoken) {
    Scene scene;
    Counting* b = scene.CreateObject("b")->AddComponent<Counting>();
    scene.Frame(0.05f);
    ASSERT_EQ(b->updates, 1);
    b->SetIdle(true);
    scene.Frame(0.05f);
    b->gameObject()->SetActive(false);
    b->gameObject()->SetActive(true);
    scene.Frame(0.05f);
    EXPECT_EQ(b->updates, 1);
    EXPECT_GE(b->fixed, 5) << "fixed steps go on while idle";
    b->SetIdle(false);
    scene.Frame(0.05f);
    EXPECT_EQ(b->updates, 2);
    // Going idle before the first Start: the Update waits for the wake-up as well.
    Counting* late = scene.CreateObject("late")->AddComponent<Counting>();
    late->SetIdle(true);
    scene.Frame(0.05f);
    EXPECT_EQ(late->updates, 0);
    late->SetIdle(false);
    scene.Frame(0.05f);
    EXPECT_EQ(late->updates, 1);
}

}  // namespace
}  // namespace mw
