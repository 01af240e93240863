// The driver's `level N` command and the `level` dump key on the board objects.
#include "app/BoardDriver.h"

#include "BoardFixture.h"
#include "app/Driver.h"
#include "app/FrameLoop.h"
#include "board/LevelController.h"
#include "platform/core/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "scene/BoardScene.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

// Works the board through typed driver commands and reads the outcome from the JSON dump and the
// controller. Execute returns an empty string for an accepted command and a message for a refused
// one. Loading is spread over frames, so each load is followed by a "frames" command before the
// dump is read.
TEST(BoardDriver, LevelCommandLoadsTheLevelAndTheDumpShowsIt) {
    test::ContentFolder content;
    content.WriteSmallCatalogue();
    Scene scene;
    scene.SetContentDir(content.dir());
    HeadlessBackend backend;
    FrameLoop loop(scene, backend);
    Driver driver(loop);
    AddStandardCommands(driver);
    AddBoardCommands(driver);
    const BoardSceneObjects board = AddBoardObjects(scene);
    scene.FlushNewBehaviours();

    // The first frame reads the catalogue and chooses the level; the second builds the board.
    ASSERT_EQ(driver.Execute("frames 2"), "");
    nlohmann::json level = driver.Dump()["level"];
    EXPECT_EQ(level["number"], 1);
    EXPECT_EQ(level["label"], "Level 1");
    EXPECT_EQ(level["clock"], "03:00");
    EXPECT_EQ(level["started"], false);
    EXPECT_EQ(level["xSize"], 2);
    EXPECT_EQ(level["ySize"], 2);
    EXPECT_EQ(level["height"], 1);
    ASSERT_EQ(level["grid"].size(), 4u);
    // Grid 101 has cubes at (2,3), (3,3) and (2,4). Its box is two by two, and the last cell,
    // (3,4), has no cube and so holds -1.
    EXPECT_EQ(level["grid"][3], -1);

    ASSERT_EQ(driver.Execute("level 2"), "");
    ASSERT_EQ(driver.Execute("frames 1"), "");
    level = driver.Dump()["level"];
    EXPECT_EQ(level["number"], 2);
    EXPECT_EQ(level["label"], "Level 2");
    EXPECT_EQ(level["xSize"], 3);
    EXPECT_EQ(level["grid"].size(), 6u);
    EXPECT_EQ(board.levelController->blocks.size(), 6u);

    // No number, zero, a word, a negative number and one argument too many.
    for (const char* bad : {"level", "level 0", "level two", "level -1", "level 1 2"})
        EXPECT_NE(driver.Execute(bad), "") << bad;
    EXPECT_EQ(board.levelController->currentLevel, 2) << "a refused command changes nothing";
}

}  // namespace
}  // namespace mw
