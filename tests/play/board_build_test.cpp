// The board build: fly-in delays and start poses, the pool across level changes, the start gate
// and the end check.
#include "PlayFixture.h"

#include "platform/core/Log.h"
#include "platform/render/RenderComponents.h"
#include "play/FadingObject.h"
#include "progress/Data.h"
#include "services/PluginController.h"
#include "../PlayProbe.h"

#include <glm/geometric.hpp>

#include <set>

namespace mw {
namespace {

TEST(DelayTime, GrowsByStepsFromTheCentre) {
    struct Case {
        int sx, sy, sz;
        glm::vec3 p;
        float delay;
    };
    const Case cases[] = {
        {3, 3, 3, {0, 0, 0}, 0.01f},      {3, 3, 3, {10, 0, 0}, 0.15f},   {3, 3, 3, {0, -10, 0}, 0.15f},
        {3, 3, 3, {10, 0, -10}, 0.3f},    {3, 3, 3, {-10, 10, 10}, 0.45f}, {2, 2, 2, {-5, -5, -5}, 0.225f},
        {2, 2, 2, {5, 5, 5}, 0.27f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << "x" << c.sy << "x" << c.sz << " at " << c.p.x << "," << c.p.y << "," << c.p.z);
        EXPECT_NEAR(Cube::GetDelayTime(c.sx, c.sy, c.sz, c.p.x, c.p.y, c.p.z), c.delay, 1e-6f);
    }
}

struct BoardBuildTest : ::testing::Test {
    test::SceneDataFolder data;
    test::PlayScene play{data.path()};

    void SetUp() override { play.Frames(3); }

    // A board of the given size with every cell holding item 1.
    void BuildFull(int x, int y, int z) {
        LevelController& level = play.level();
        level.ClearAllBlock();
        level.xSize = x;
        level.ySize = y;
        level.height = z;
        level.blocks.assign(static_cast<size_t>(x * y * z), 1);
        PlayProbe::SetClockAllowed(play.game(), 3600);
        PlayProbe::SetClockUsed(play.game(), 0);
        level.SetLevel(false);
    }
};

TEST_F(BoardBuildTest, FullCubeFliesInCentreFirstAndSettles) {
    BuildFull(3, 3, 3);
    LevelController& level = play.level();
    ASSERT_EQ(level.blockList.size(), 27u);
    std::map<float, int> byDelay;
    for (SceneObject* obj : level.blockList) {
        const Block* b = obj->GetComponent<Block>();
        EXPECT_EQ(b->targetPos, level.GridPosition(b->id));
        // Rounding to hundredths makes the delays usable as map keys: a whole number divided by
        // 100 gives the same float as the literals below, where a raw sum could differ in its last
        // bit.
        byDelay[std::round(b->delayTime * 100) / 100]++;
        EXPECT_EQ(obj->transform()->localScale(), glm::vec3(10));
    }
    // One centre cell, 6 face cells one step away, 12 edge cells two steps away and 8 corners
    // three steps away make up the 27.
    const std::map<float, int> expected{{0.01f, 1}, {0.15f, 6}, {0.3f, 12}, {0.45f, 8}};
    EXPECT_EQ(byDelay, expected);
    EXPECT_TRUE(level.checkingStart());

    // The pool is fresh, so the gate waits for every cube to land exactly on its cell.
    play.Frames(1);
    EXPECT_FALSE(level.started);
    play.Seconds(5);
    EXPECT_TRUE(level.started);
    for (SceneObject* obj : level.blockList) {
        const Block* b = obj->GetComponent<Block>();
        EXPECT_TRUE(b->canInteract);
        // Compared without a tolerance: a cube has to end on its target itself, not merely close
        // to it.
        EXPECT_EQ(obj->transform()->localPosition(), b->targetPos);
        EXPECT_LT(glm::length(obj->transform()->localEulerAngles() - glm::vec3(0)) , 1e-3f);
    }
}

TEST_F(BoardBuildTest, SingleCubeStartsTwelveTimesOutPushedOneUnit) {
    BuildFull(1, 1, 1);
    ASSERT_EQ(play.level().blockList.size(), 1u);
    const Block* b = play.level().blockList[0]->GetComponent<Block>();
    EXPECT_EQ(b->targetPos, glm::vec3(0));
    // The target is the origin, and twelve times zero would leave the cube with no flight at all.
    // One unit on x and y before the scaling gives 12, 12, 0.
    EXPECT_EQ(b->transform()->localPosition(), glm::vec3(12, 12, 0));
    EXPECT_FLOAT_EQ(b->delayTime, 0.01f);

    // Cells are 10 apart and centred on the origin, so a width of two puts them at -5 and 5, with
    // cell 0 on the negative side.
    BuildFull(2, 1, 1);
    ASSERT_EQ(play.level().blockList.size(), 2u);
    EXPECT_EQ(play.level().blockList[0]->GetComponent<Block>()->targetPos, glm::vec3(-5, 0, 0));
    EXPECT_EQ(play.level().blockList[1]->GetComponent<Block>()->targetPos, glm::vec3(5, 0, 0));
}

TEST_F(BoardBuildTest, PictureComesFromTheItemAndTheOtherSlotsStay) {
    BuildFull(1, 1, 1);
    const Block* b = play.level().blockList[0]->GetComponent<Block>();
    const auto& materials = b->Mesh->sharedMaterials();
    ASSERT_EQ(materials.size(), 3u);
    ASSERT_NE(materials[0], nullptr);
    EXPECT_EQ(materials[0]->mainTexture, "CubeItem/MaterialCube/" + play.level().catalogue.listCubeItems[0].icon_name);
    EXPECT_EQ(materials[1]->name, "CubeBody");
    EXPECT_EQ(materials[2]->name, "CubeEdges");
}

TEST_F(BoardBuildTest, UnknownItemStopsTheBuildAtThatCellWithoutOpeningTheGate) {
    LevelController& level = play.level();
    level.ClearAllBlock();
    level.xSize = 3;
    level.ySize = 1;
    level.height = 1;
    level.blocks = {1, static_cast<int>(level.catalogue.listCubeItems.size()) + 1, 1};
    LogCapture log;
    level.SetLevel(false);
    EXPECT_EQ(level.blockList.size(), 1u);
    EXPECT_FALSE(level.checkingStart());
    bool reported = false;
    for (const auto& line : log.Lines()) reported |= line.text.find("cell 1") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(BoardBuildTest, RestartReusesThePoolAndKeepsCellOrder) {
    play.Play(3);
    // No interstitial on the restarts: it would hold the new level (tested with the ads).
    PluginController::Instance->CheckRemoveAds = 1;
    LevelController& level = play.level();
    const size_t pool = level.pool.PoolBlockObject().size();
    const int objects = play.scene.objectCount();
    ASSERT_GT(pool, 0u);
    for (int round = 0; round < 3; ++round) {
        level.RestartLevel();
        play.Frames(3);
        EXPECT_EQ(level.pool.PoolBlockObject().size(), pool);
        EXPECT_EQ(play.scene.objectCount(), objects) << "no new object on a level change";
        std::vector<int> occupied;
        for (size_t i = 0; i < level.blocks.size(); ++i)
            if (level.blocks[i] != -1) occupied.push_back(static_cast<int>(i));
        std::vector<int> ids;
        for (SceneObject* obj : level.blockList) ids.push_back(obj->GetComponent<Block>()->id);
        EXPECT_EQ(ids, occupied);
    }
    // Every cube came from the pool, and none counts as settled until it has landed on this board:
    // play opens only then, and a cube tapped while it flies in is refused.
    bool flying = false;
    Block* flyer = nullptr;
    for (SceneObject* obj : level.blockList) {
        Block* b = obj->GetComponent<Block>();
        if (b->flyingIn() || b->delayTime > 0) flying = true, flyer = b;
    }
    ASSERT_TRUE(flying);
    EXPECT_FALSE(level.started) << "the board opens when every cube has settled";
    EXPECT_FALSE(play.game().flow().Select(flyer));
    EXPECT_TRUE(play.TrayValues().empty());
    for (int i = 0; i < 600 && !level.started; ++i) play.Frames(1);
    EXPECT_TRUE(level.started);
    for (SceneObject* obj : level.blockList) EXPECT_FALSE(obj->GetComponent<Block>()->flyingIn());
}

TEST_F(BoardBuildTest, ABuildWithoutAClearTakesTheCubesSwitchedOffSinceAndNoOther) {
    play.Play(3);
    LevelController& level = play.level();
    const size_t pool = level.pool.PoolBlockObject().size();
    const std::vector<SceneObject*> before = level.blockList;
    ASSERT_GE(before.size(), 9u);
    // Six cubes leave the board as matches make them leave; the rest stay on it.
    std::set<SceneObject*> off(before.begin(), before.begin() + 6);
    for (SceneObject* obj : off) obj->SetActive(false);
    level.blockList.clear();
    level.xSize = 6;
    level.ySize = level.height = 1;
    level.blocks = {1, 1, 1, 2, 2, 2};
    level.SetLevel(false);
    EXPECT_EQ(level.pool.PoolBlockObject().size(), pool) << "the pool grew while it had free cubes";
    EXPECT_EQ(std::set<SceneObject*>(level.blockList.begin(), level.blockList.end()), off);
    for (size_t i = 6; i < before.size(); ++i) EXPECT_TRUE(before[i]->activeSelf()) << "a cube in play was taken";
    // The pool is dry now: the next cube is a new one.
    level.blockList.clear();
    level.xSize = 1;
    level.blocks = {1};
    level.SetLevel(false);
    EXPECT_EQ(level.pool.PoolBlockObject().size(), pool + 1);
}

TEST_F(BoardBuildTest, EmptyBoardIsWonOnlyAfterTheGate) {
    LevelController& level = play.level();
    level.currentLevel = 4;
    level.ClearAllBlock();
    play.Frames(5);
    EXPECT_FALSE(play.Logged("Complete_Level_4")) << "a cleared board is not a won board";

    level.xSize = level.ySize = level.height = 1;
    // A single cell of -1 is a board with no cubes, which is won as soon as the gate lets play
    // start.
    level.blocks = {-1};
    level.SetLevel(false);
    // SetLevel only prepares the board. The win is found by the frame that follows, so nothing may
    // be logged yet.
    EXPECT_FALSE(play.Logged("Complete_Level_4"));
    play.Frames(1);
    EXPECT_TRUE(play.Logged("Complete_Level_4"));
    EXPECT_FALSE(level.started);
    ASSERT_NE(Data::Instance, nullptr);
    const auto& unlocked = Data::Instance->unlockedLevels;
    EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), 5), unlocked.end());
    // The default here is 0, so -1 can only come from the store: the win has overwritten the
    // cached level.
    EXPECT_EQ(play.store->GetInt("CachedLevel", 0), -1);
}

TEST_F(BoardBuildTest, LastLevelUnlocksNothingAndTheLevelsStartAgain) {
    LevelController& level = play.level();
    // maxLevel is an exclusive bound: the last level that can be played is one below it, and
    // maxLevel itself must never be unlocked.
    level.currentLevel = level.maxLevel - 1;
    EXPECT_EQ(level.NextLevelAfter(level.currentLevel), 1);

    level.ClearAllBlock();
    level.xSize = level.ySize = level.height = 1;
    level.blocks = {-1};
    level.SetLevel(false);
    play.Frames(1);
    EXPECT_TRUE(play.Logged("Complete_Level_" + std::to_string(level.maxLevel - 1)));
    const auto& unlocked = Data::Instance->unlockedLevels;
    EXPECT_EQ(std::find(unlocked.begin(), unlocked.end(), level.maxLevel), unlocked.end());
    EXPECT_EQ(play.store->GetInt("CurrentLevel", 0), 1) << "the win makes level 1 the one to open";
    // The win has already stored 1, but the step is taken from the level just won. Counting on
    // from the stored number would skip level 1 and open 2.
    level.GetNextLevel();
    EXPECT_EQ(level.currentLevel, 1);
}

TEST_F(BoardBuildTest, NextLevelStoresTheNumberAndClearsTheTray) {
    play.Play(2);
    ASSERT_TRUE(play.game().flow().Select(play.level().blockList[0]->GetComponent<Block>()));
    play.level().GetNextLevel();
    EXPECT_EQ(play.level().currentLevel, 3);
    EXPECT_EQ(play.store->GetInt("CurrentLevel", 0), 3);
    EXPECT_TRUE(play.game().flow().tray().ListSelect().empty());
    for (SceneObject* obj : play.level().pool.PoolBlockObject()) EXPECT_FALSE(obj->activeSelf());
    EXPECT_EQ(play.level().blockParent->localEulerAngles(), QuatToEuler(EulerToQuat({-10, 10, 0})));
}

TEST(BoardGeometry, OriginPosTakesTheAxesInTheOrderYZX) {
    // Three different sizes, 2 x 3 x 4 = 24 cells, so that two swapped axes can't go unnoticed as
    // they could on a cube.
    LevelController level;
    level.xSize = 2;
    level.ySize = 3;
    level.height = 4;
    for (int id = 0; id < 24; ++id) {
        const glm::vec3 p = level.GridPosition(id);
        EXPECT_EQ(level.GetOriginPos(id), glm::vec3(p.y, p.z, p.x)) << id;
    }
}

}  // namespace
}  // namespace mw
