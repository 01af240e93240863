// The board objects in a scene: catalogue load at start, the level-load sequence and its
// failures, what reaches the labels, the grid and analytics.
#include "scene/BoardScene.h"

#include "BoardFixture.h"
#include "board/LevelController.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "play/GameController.h"
#include "services/AnalyticsController.h"
#include "services/PlayContext.h"
#include "../PlayProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace mw {
namespace {

struct BoardSceneTest : ::testing::Test {
    test::ContentFolder content;
    test::ContentFolder data;
    std::unique_ptr<PrefStore> prefs = PrefStore::OpenInMemory();
    Scene scene;
    BoardSceneObjects board;

    // Leaves Build to the tests, because stored values and files have to be in place before the
    // first frame reads them.
    void SetUp() override { content.WriteSmallCatalogue(); }

    void Build() {
        scene.SetContentDir(content.dir());
        scene.SetDataDir(data.dir());
        scene.SetPrefs(prefs.get());
        scene.random().Seed(7);
        board = AddBoardObjects(scene);
        // The play scene hands the gameplay controller its analytics through the context.
        PlayContext& context = scene.System<PlayContext>();
        context.analytics = board.analytics;
        context.level = board.levelController;
        HandOutPlayContext(scene, context);
        scene.FlushNewBehaviours();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(1.0f / 60);
    }
    LevelController& level() { return *board.levelController; }
    std::string Events() { return test::ReadWhole(data.path() / "analytics.jsonl"); }
};

TEST_F(BoardSceneTest, FirstLevelLoadsOneFrameAfterStart) {
    Build();
    EXPECT_EQ(GameController::Instance, board.gameController);
    Frames(1);
    ASSERT_NE(board.camera, nullptr);
    EXPECT_EQ(Camera::main(scene), board.camera->GetComponent<Camera>());
    EXPECT_EQ(Camera::main(scene)->orthographicSize, 80.0f);
    EXPECT_TRUE(level().catalogue.CatalogueLoaded());
    EXPECT_EQ(level().catalogue.listLevels.size(), 3u);
    EXPECT_EQ(level().catalogue.listCubeItems.size(), 5u);
    EXPECT_EQ(level().currentLevel, 1);
    EXPECT_TRUE(level().tutorial.playTut) << "no Tutorial key stored";
    EXPECT_TRUE(level().blocks.empty()) << "the wait is first checked on the next frame";

    Frames(1);
    EXPECT_EQ(level().xSize, 2);
    EXPECT_EQ(level().ySize, 2);
    EXPECT_EQ(level().height, 1);
    ASSERT_EQ(level().blocks.size(), 4u);
    EXPECT_EQ(level().blocks[3], -1);
    const int v = level().blocks[0];
    EXPECT_TRUE(v >= 1 && v <= 3) << "from the fruit set";
    EXPECT_EQ(level().blocks[1], v);
    EXPECT_EQ(level().blocks[2], v);
    EXPECT_EQ(level().ListItemCube, std::vector<int>{v});
    EXPECT_EQ(board.levelTxt->text, "Level 1");
    EXPECT_EQ(board.textTime->text, "03:00");
    EXPECT_EQ(board.gameController->clock().allowed(), 180);
    EXPECT_EQ(level().boardsBuilt(), 1);
    EXPECT_EQ(Events(), "{\"event\":\"login\"}\n{\"event\":\"Start_level_1\"}\n");

    Frames(10);
    EXPECT_EQ(level().boardsBuilt(), 1) << "one load, one build";
}

TEST_F(BoardSceneTest, StoredLevelAndLoadingAnotherOnPurpose) {
    prefs->SetInt("CurrentLevel", 2);
    prefs->SetInt("Tutorial", 1);
    Build();
    Frames(2);
    EXPECT_FALSE(level().tutorial.playTut);
    EXPECT_EQ(level().currentLevel, 2);
    ASSERT_EQ(level().blocks.size(), 6u);
    std::map<int, int> counts;
    for (int b : level().blocks) ++counts[b];
    for (const auto& [value, n] : counts) EXPECT_EQ(n % 3, 0) << value;
    EXPECT_EQ(board.levelTxt->text, "Level 2");
    EXPECT_EQ(board.textTime->text, "") << "a time of 0 shows no clock";

    // Level 2 has no limit: going 1 -> 2 drops the clock of level 1.
    level().LoadLevelNumber(1);
    Frames(1);
    EXPECT_EQ(level().blocks.size(), 4u);
    EXPECT_EQ(board.textTime->text, "03:00");
    PlayProbe::SetClockUsed(*board.gameController, 42);
    level().LoadLevelNumber(2);
    Frames(1);
    EXPECT_EQ(level().blocks.size(), 6u) << "the board was cleared before the load";
    EXPECT_EQ(board.textTime->text, "");
    EXPECT_EQ(board.gameController->clock().used(), 0);
    EXPECT_EQ(board.gameController->clock().allowed(), 0);
    EXPECT_EQ(level().boardsBuilt(), 3);
    EXPECT_EQ(prefs->GetInt("CurrentLevel", 0), 2) << "nothing written by the load";
    const std::string events = Events();
    EXPECT_NE(events.find("Start_level_2\"}\n{\"event\":\"Start_level_1\"}\n{\"event\":\"Start_level_2"),
              std::string::npos)
        << events;
}

TEST_F(BoardSceneTest, LevelsAboveFiftyUseTheShapeCycleAndNoClock) {
    content.Write("Catalogue/Shapes.txt", "#\n#\n#\n#\n1,101,1:5\n21,102,2:2\n");
    Build();
    Frames(2);
    ASSERT_EQ(board.textTime->text, "03:00");
    PlayProbe::SetClockUsed(*board.gameController, 12.5f);
    level().LoadLevelNumber(51);
    Frames(1);
    EXPECT_EQ(level().blocks.size(), 6u) << "shape 21";
    for (const int v : level().blocks) EXPECT_TRUE(v == 4 || v == 5) << v;
    EXPECT_EQ(board.levelTxt->text, "Level 51");
    EXPECT_EQ(board.textTime->text, "");
    EXPECT_EQ(board.gameController->clock().used(), 0);
    EXPECT_EQ(board.gameController->clock().allowed(), 0);
    EXPECT_NE(Events().find("{\"event\":\"Start_level_51\"}"), std::string::npos);
}

// A level that cannot be built is logged and level 1 is built in its place.
TEST_F(BoardSceneTest, MissingLevelOrShapeFallsBackToLevelOne) {
    struct Case {
        int level;
        // True when the number itself finds no level, as with 4 and 0. For 3 and 51 the level is
        // found and only its shape is missing, so the lookup logs nothing.
        bool logsLevelFail;
    };
    // 4 is beyond the three records and below 51; 3 names shape 9, which does not exist; 51 needs
    // shape 21, which does not exist either.
    for (const Case c : {Case{4, true}, Case{3, false}, Case{51, false}, Case{0, true}}) {
        SCOPED_TRACE(c.level);
        Scene scene;
        scene.SetContentDir(content.dir());
        auto store = PrefStore::OpenInMemory();
        store->SetInt("CurrentLevel", c.level);
        scene.SetPrefs(store.get());
        LogCapture log;
        const BoardSceneObjects objects = AddBoardObjects(scene);
        // More frames than a normal load takes, which leaves room for the failed attempt and the
        // fallback.
        for (int i = 0; i < 4; ++i) scene.Frame(1.0f / 60);
        EXPECT_EQ(log.Count("Level fail"), c.logsLevelFail ? 1 : 0);
        EXPECT_TRUE(log.Contains("level " + std::to_string(c.level) + " cannot be built"));
        EXPECT_EQ(objects.levelController->currentLevel, 1);
        EXPECT_FALSE(objects.levelController->blocks.empty());
        // Just the fallback was built; the failed attempt is not counted.
        EXPECT_EQ(objects.levelController->boardsBuilt(), 1);
        EXPECT_EQ(objects.levelTxt->text, "Level 1");
    }
}

TEST_F(BoardSceneTest, FailingLoaderShowsItsTextAndNoBoardIsBuilt) {
    struct Case {
        const char* file;
        const char* text;  // null: the file is missing
        const char* label;
    };
    const Case cases[] = {
        {"Catalogue/Levels.txt", "h\nh\nh\nh\n1,1,180,0\n\r\n", "Catalogue/Levels line 6"},
        {"Catalogue/Shapes.txt", "h\nh\nh\nh\n1,101,1:\n", "Catalogue/Shapes line 5"},
        {"Catalogue/CubeItems.txt", "h\nh\nh\n1\n", "Catalogue/CubeItems line 4"},
        {"Catalogue/CubeItemSets.txt", nullptr, "Catalogue/CubeItemSets: not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        content.WriteSmallCatalogue();
        if (c.text)
            content.Write(c.file, c.text);
        else
            std::filesystem::remove(content.path() / c.file);
        Scene scene;
        scene.SetContentDir(content.dir());
        const BoardSceneObjects objects = AddBoardObjects(scene);
        for (int i = 0; i < 5; ++i) scene.Frame(1.0f / 60);
        EXPECT_NE(objects.levelTxt->text.find(c.label), std::string::npos) << objects.levelTxt->text;
        EXPECT_FALSE(objects.levelController->catalogue.CatalogueLoaded());
        EXPECT_FALSE(objects.levelController->tutorial.playTut) << "the tutorial flag is skipped too";
        EXPECT_TRUE(objects.levelController->blocks.empty());
        EXPECT_EQ(objects.levelController->boardsBuilt(), 0);
    }
    // The loaders after the failing one never ran; the ones before kept their records.
    content.WriteSmallCatalogue();
    content.Write("Catalogue/Shapes.txt", "h\nh\nh\nh\n1,101,1:5\nbad\n");
    Scene scene;
    scene.SetContentDir(content.dir());
    const BoardSceneObjects objects = AddBoardObjects(scene);
    scene.Frame(1.0f / 60);
    EXPECT_EQ(objects.levelController->catalogue.listLevels.size(), 3u);
    EXPECT_EQ(objects.levelController->catalogue.listShapes.size(), 1u);
    EXPECT_TRUE(objects.levelController->catalogue.listCubeItems.empty());
}

TEST_F(BoardSceneTest, BadGridsEndTheLoadWithAFallBack) {
    // A missing grid, a line with too few fields, two cubes that cannot form a triple, values that
    // do not fit their box, and a mix of lines with and without a value.
    const std::pair<const char*, const char*> cases[] = {
        {"missing", nullptr},
        {"bad line", "1,2\n"},
        {"not a multiple of three", "0,0,0\n1,0,0\n"},
        {"values outside their box", "4,0,0,1\n5,0,0,1\n6,0,0,1\n"},
        {"a value line and lines without", "0,0,0,1\n1,0,0\n2,0,0\n"},
    };
    for (const auto& [what, grid] : cases) {
        SCOPED_TRACE(what);
        content.WriteSmallCatalogue();
        if (grid)
            content.Write("Shapes/Shape101.txt", grid);
        else
            std::filesystem::remove(content.path() / "Shapes/Shape101.txt");
        Scene scene;
        scene.SetContentDir(content.dir());
        LogCapture log;
        const BoardSceneObjects objects = AddBoardObjects(scene);
        for (int i = 0; i < 3; ++i) scene.Frame(1.0f / 60);
        // The level record was found in each case; it is the grid that fails, so the lookup
        // message must not appear.
        EXPECT_EQ(log.Count("Level fail"), 0);
        if (std::string(what) == "a value line and lines without") {
            // Written as read: value 0 for the lines without one; the board build is what refuses it.
            EXPECT_EQ(objects.levelController->blocks, (std::vector<int>{1, 0, 0}));
            // boardsBuilt() counts grids handed on to be built, so it rises here although the
            // result is refused.
            EXPECT_EQ(objects.levelController->boardsBuilt(), 1);
        } else {
            // Logged; level 51 is tried next, which this small catalogue cannot build either.
            EXPECT_TRUE(log.Contains("level 1 cannot be built"));
            EXPECT_TRUE(objects.levelController->blocks.empty());
            EXPECT_EQ(objects.levelController->boardsBuilt(), 0);
        }
    }
}

TEST_F(BoardSceneTest, AnEmptyGridGivesAnEmptyBoard) {
    // An empty file differs from a missing one: it is a valid grid of zero cubes, so there is no
    // fallback and the level start is still logged.
    content.Write("Shapes/Shape101.txt", "");
    Build();
    Frames(2);
    EXPECT_TRUE(level().blocks.empty());
    EXPECT_EQ(level().boardsBuilt(), 1);
    EXPECT_NE(Events().find("Start_level_1"), std::string::npos);
}

TEST_F(BoardSceneTest, TheCatalogueTheProgramReadIsTakenInsteadOfTheFiles) {
    auto parsed = std::make_shared<ParsedCatalogue>();
    ASSERT_EQ(LevelCatalogue::LoadCatalogue(content.dir(), *parsed), "");
    EXPECT_EQ(parsed->levels.size(), 3u);
    // The files go: the level still loads, from what was read.
    for (const char* file : {"Catalogue/Levels.txt", "Catalogue/Shapes.txt", "Catalogue/CubeItems.txt",
                             "Catalogue/CubeItemSets.txt"})
        std::filesystem::remove(content.path() / file);
    Build();
    level().catalogue.UseCatalogue(parsed);
    Frames(2);
    EXPECT_TRUE(level().catalogue.CatalogueLoaded());
    EXPECT_EQ(level().catalogue.listLevels.size(), 3u);
    EXPECT_FALSE(level().blocks.empty());

    // Other files named by then are read, not replaced by the catalogue of the default ones.
    content.WriteSmallCatalogue();
    auto again = std::make_shared<ParsedCatalogue>();
    ASSERT_EQ(LevelCatalogue::LoadCatalogue(content.dir(), *again), "");
    LogCapture log;
    Scene other;
    other.SetContentDir(content.dir());
    const BoardSceneObjects objects = AddBoardObjects(other);
    objects.levelController->catalogue.UseCatalogue(again);
    objects.levelController->catalogue.levelsFile[1] = "Catalogue/Elsewhere";
    for (int i = 0; i < 3; ++i) other.Frame(1.0f / 60);
    EXPECT_FALSE(objects.levelController->catalogue.CatalogueLoaded());
    EXPECT_TRUE(log.Contains("Catalogue/Elsewhere: not found"));
}

TEST_F(BoardSceneTest, CachedLevelTakesTheRestorePath) {
    prefs->SetInt("CurrentLevel", 2);
    prefs->SetInt("CachedLevel", 2);
    // Capturing starts before Build so that messages from the first frames are caught.
    LogCapture log;
    Build();
    Frames(2);
    // The store names level 2 but holds no grid: the snapshot is dropped and the level loads afresh.
    EXPECT_TRUE(log.Contains("cannot be read"));
    // -1 marks that no level is cached, so the next start will not try the same snapshot again.
    EXPECT_EQ(prefs->GetInt("CachedLevel", 0), -1);
    EXPECT_EQ(level().currentLevel, 2);
}

}  // namespace
}  // namespace mw

namespace mw {
namespace {

// The shipped content through the same load: every catalogue level and a few beyond 50 build a
// board whose values are valid items, each on a multiple of three cubes.
TEST(BoardSceneContent, ShippedLevelsLoad) {
    const std::string content = std::string(MARLOWIN_SOURCE_DIR) + "/content";
    if (!std::filesystem::exists(content + "/Catalogue/Levels.txt")) GTEST_SKIP() << "no content yet";
    Scene scene;
    scene.SetContentDir(content);
    LogCapture log;
    const BoardSceneObjects board = AddBoardObjects(scene);
    scene.Frame(1.0f / 60);
    LevelController& level = *board.levelController;
    ASSERT_TRUE(level.catalogue.CatalogueLoaded()) << board.levelTxt->text;
    ASSERT_GE(level.catalogue.listLevels.size(), 50u);

    std::vector<int> numbers;
    for (int n = 1; n <= 60; ++n) numbers.push_back(n);
    numbers.insert(numbers.end(), {718, 719});
    for (const int n : numbers) {
        SCOPED_TRACE(n);
        const int builds = level.boardsBuilt();
        level.LoadLevelNumber(n);
        scene.Frame(1.0f / 60);
        ASSERT_EQ(level.boardsBuilt(), builds + 1) << "level " << n << " was not built";
        std::map<int, int> counts;
        for (const int v : level.blocks)
            if (v != -1) ++counts[v];
        ASSERT_FALSE(counts.empty());
        for (const auto& [value, count] : counts) {
            EXPECT_TRUE(value >= 1 && value <= static_cast<int>(level.catalogue.listCubeItems.size())) << value;
            EXPECT_EQ(count % 3, 0) << "value " << value;
        }
    }
    EXPECT_EQ(log.Count("not built"), 0);
}

}  // namespace
}  // namespace mw
