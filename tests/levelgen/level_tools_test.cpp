// The level controller's arrow rules, wrong-move marks and developer tools on the real play scene:
// the free path and the automatic escape on an arrow board, the marks counting only while play
// runs, the shape editor's spawn and save, and the tools' files.
#include "../scene/PlaySceneFixture.h"
#include "board/LevelController.h"
#include "levelgen/LevelCheck.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "play/Block.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace mw {
namespace {

LevelController* Level(Scene& scene) { return scene.Find("LevelController")->GetComponent<LevelController>(); }

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LevelTools, FreePathOnTheBoardGrid) {
    test::SceneDataFolder data;
    test::PlaySession s(data.path());
    LevelController* level = Level(s.scene);
    level->xSize = 3;
    level->ySize = 1;
    level->height = 1;
    const struct {
        std::vector<int> cells;
        int id, type;
        bool free;
    } cases[] = {
        {{3, 0, 0}, 0, 3, true},    // at x = 0 moving left
        {{5, 0, 3}, 2, 3, false},   // a cube two cells to the left
        {{-1, 0, 3}, 2, 3, true},   // holes and empty cells never block
        {{5, 5, 5}, 1, 7, true},    // no arrow: free
        {{5, 5, 5}, 1, 0, true},
        {{4, 4, 0}, 0, 4, false},
    };
    for (const auto& c : cases) {
        level->blocks = c.cells;
        EXPECT_EQ(level->challengeBoard.CheckFreeToMove(c.id, c.type), c.free) << c.id << " " << c.type;
    }
}

TEST(LevelTools, WrongMovesCountOnlyWhilePlayRunsAndStopAtFive) {
    test::SceneDataFolder data;
    test::PlaySession s(data.path());
    ASSERT_TRUE(s.WaitForPlay());
    LevelController* level = Level(s.scene);
    std::vector<SceneObject*> marks, lives;
    for (int i = 0; i < 5; ++i) {
        marks.push_back(s.scene.CreateObject("mark" + std::to_string(i)));
        lives.push_back(s.scene.CreateObject("life" + std::to_string(i)));
    }
    level->challengeBoard.wrongMoveTracks = marks;
    level->challengeBoard.lifeTracks = lives;
    level->challengeBoard.wrongMoveUI = s.scene.CreateObject("panel");
    level->challengeBoard.wrongMoveUI->SetActive(false);
    level->challengeBoard.ShowChallengeUI();
    for (SceneObject* m : marks) EXPECT_FALSE(m->activeSelf());
    EXPECT_TRUE(level->challengeBoard.wrongMoveUI->activeSelf());
    EXPECT_EQ(lives[4]->transform()->localScale(), glm::vec3(0.0f));
    s.Do("frames 90");
    for (SceneObject* l : lives) EXPECT_NEAR(l->transform()->localScale().x, 0.9f, 1e-3f);

    level->holds.HoldPlay(PlayHold::Screen);
    level->challengeBoard.ChallengeWrongMove();
    EXPECT_EQ(level->challengeBoard.WrongMoves(), 0);
    EXPECT_FALSE(marks[4]->activeSelf());
    level->holds.ReleasePlay(PlayHold::Screen);

    level->challengeBoard.ChallengeWrongMove();
    EXPECT_TRUE(marks[4]->activeSelf());  // the marks light from the last to the first
    EXPECT_FALSE(marks[3]->activeSelf());
    for (int i = 0; i < 6; ++i) level->challengeBoard.ChallengeWrongMove();
    EXPECT_EQ(level->challengeBoard.WrongMoves(), 5);
    for (SceneObject* m : marks) EXPECT_TRUE(m->activeSelf());
}

TEST(LevelTools, CheckValidLevelLeavesTheBoardInPlayAlone) {
    test::SceneDataFolder data;
    test::PlaySession s(data.path());
    ASSERT_TRUE(s.WaitForPlay());
    LevelController* level = Level(s.scene);
    const std::vector<int> grid = level->blocks;
    EXPECT_TRUE(level->editor.CheckValidLevel("1|1|1|4"));
    EXPECT_FALSE(level->editor.CheckValidLevel("2|1|1|4|3"));
    EXPECT_FALSE(level->editor.CheckValidLevel("2|1|1|4"));  // malformed: logged, false
    EXPECT_EQ(level->blocks, grid);
}

TEST(LevelTools, ShapeEditorSpawnsOnFreeFacesAndSavesTheShape) {
    test::SceneDataFolder data;
    test::PlaySession s(data.path());
    ASSERT_TRUE(s.WaitForPlay());
    LevelController* level = Level(s.scene);
    level->ClearAllBlock();
    level->blockList.clear();
    level->editor.SpawnRootBlock();
    ASSERT_EQ(level->blockList.size(), 1u);
    Transform* root = level->blockList[0]->transform();

    RaycastHit hit;
    hit.normal = root->TransformDirection({1, 0, 0});  // the root's +x face, in the world
    EXPECT_TRUE(level->editor.SpawnBlock(hit, root));
    EXPECT_EQ(level->blockList.back()->transform()->localPosition(), glm::vec3(10, 0, 0));
    EXPECT_FALSE(level->editor.SpawnBlock(hit, root));  // that face has its neighbour now
    EXPECT_EQ(level->blockList.size(), 2u);
    hit.normal = root->TransformDirection({0, 0, -1});
    EXPECT_TRUE(level->editor.SpawnBlock(hit, root));
    EXPECT_EQ(level->blockList.back()->transform()->localPosition(), glm::vec3(0, 0, -10));

    // Axes z, x, y: z runs -1..0, x 0..1, y 0: a 2 x 2 x 1 grid with one corner empty.
    const std::string line = level->editor.GenerateShapeData();
    EXPECT_EQ(line, "2|2|1|1|1|-1|1");  // (z -1, x 1) has no cube
    EXPECT_EQ(Slurp(data.path() / "levelgen" / "shape.txt"), line + "\n");
    level->editor.BoxShapeGenerate();
    std::istringstream lines(Slurp(data.path() / "levelgen" / "shape.txt"));
    int count = 0;
    for (std::string l; std::getline(lines, l);) ++count;
    EXPECT_EQ(count, 9);
}

TEST(LevelTools, AutoEscapeLetsThreeFreeCubesFly) {
    test::SceneDataFolder data;
    test::PlaySession s(data.path());
    ASSERT_TRUE(s.WaitForPlay());
    LevelController* level = Level(s.scene);
    // Every cube of the board gets an arrow that leaves along x: the row's last cube first.
    const int cubesBefore = s.CubesOnBoard();
    ASSERT_GE(cubesBefore, 4);
    for (int& v : level->blocks)
        if (v > 0) v = 4;
    level->challengeBoard.AutoEscape();
    int left = 0;
    for (int v : level->blocks) left += v > 0;
    EXPECT_EQ(left, cubesBefore - 3);
    int flying = 0;
    for (SceneObject* o : level->blockList)
        if (Block* b = o->GetComponent<Block>(); b != nullptr && b->flyingAway()) ++flying;
    EXPECT_EQ(flying, 3);
}

}  // namespace
}  // namespace mw
