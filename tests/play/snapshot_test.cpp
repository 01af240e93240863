// The level snapshot: written as one whole, rebuilt at the next scene start, dropped when broken;
// and the tutorial's tap gate on level 1.
#include "PlayFixture.h"

#include "platform/core/Log.h"
#include "platform/ui/Text.h"
#include "../PlayProbe.h"

namespace mw {
namespace {

TEST(Snapshot, LevelInProgressComesBackInTheNextScene) {
    test::SceneDataFolder data;
    std::vector<int> grid;
    std::vector<std::pair<int, int>> tray;  // cell and value by slot
    float clock = 0;
    int combo = 0;
    {
        auto prepare = PrefStore::Open(data.path());
        prepare->SetInt("Tutorial", 1);
        prepare->SetInt("CurrentLevel", 2);
    }
    {
        test::PlayScene play(data.path());
        play.Frames(2);
        for (int i = 0; i < 600 && !play.level().started; ++i) play.Frames(1);
        ASSERT_TRUE(play.level().started);
        // Two cubes of one value and one of another: a tray of three without a crush.
        auto byValue = play.BoardByValue();
        ASSERT_GE(byValue.size(), 2u);
        auto first = byValue.begin();
        auto second = std::next(first);
        ASSERT_TRUE(play.game().flow().Select(first->second[0]));
        ASSERT_TRUE(play.game().flow().Select(second->second[0]));
        ASSERT_TRUE(play.game().flow().Select(first->second[1]));
        PlayProbe::SetCombo(play.game(), 2);
        PlayProbe::SetComboTime(play.game(), 1.5f);
        play.Seconds(1);
        play.level().SaveCurrentLevel();
        grid = play.level().blocks;
        for (Block* b : play.game().flow().tray().ListSelect()) tray.emplace_back(b->id, b->Value);
        clock = play.game().clock().used();
        combo = play.game().flow().combo();
    }
    test::PlayScene again(data.path());
    again.Frames(2);
    EXPECT_EQ(again.level().currentLevel, 2);
    EXPECT_EQ(again.level().blocks, grid);
    ASSERT_EQ(again.game().flow().tray().ListSelect().size(), tray.size());
    for (size_t i = 0; i < tray.size(); ++i) {
        const Block* b = again.game().flow().tray().ListSelect()[i];
        EXPECT_EQ(std::make_pair(b->id, b->Value), tray[i]) << "slot " << i;
        EXPECT_EQ(b->transform()->parent(), again.game().flow().tray().PositionSelect[i]);
        EXPECT_EQ(b->targetPos, again.level().GridPosition(b->id)) << "an undo sends it home";
    }
    EXPECT_FLOAT_EQ(again.game().clock().used(), clock);
    EXPECT_EQ(again.game().flow().combo(), combo);
    EXPECT_EQ(again.game().parts().comboLabel->text, "X" + std::to_string(combo));
    EXPECT_EQ(again.game().parts().levelLabel->text, "Level 2");
}

TEST(Snapshot, UnreadableSnapshotIsDroppedAndTheLevelStartsAfresh) {
    // The first three numbers are the board's sizes. 2|2|1 needs four cells, so 2|2|1|5|-1 is too
    // short; x is no number; and a cell of 0 is refused because a saved empty cell is written as
    // -1.
    const std::string broken[] = {"", "3|3", "2|2|1|5|x|5|5", "2|2|1|5|-1", "2|2|1|0|-1|5|5"};
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        test::SceneDataFolder data;
        {
            auto prepare = PrefStore::Open(data.path());
            prepare->SetInt("Tutorial", 1);
            prepare->SetInt("CurrentLevel", 2);
            // The cached level equals the current one, so the snapshot belongs to the level about
            // to start.
            prepare->SetInt("CachedLevel", 2);
            prepare->SetString("CachedLevelData", text);
        }
        // Set up before the scene, so that messages from its loading are caught as well.
        LogCapture log;
        test::PlayScene play(data.path());
        play.Frames(3);
        EXPECT_TRUE(log.Contains("cannot be read"));
        EXPECT_FALSE(play.level().blocks.empty()) << "the level loaded from the catalogue";
        EXPECT_NE(play.store->GetString("CachedLevelData"), text) << "replaced by the fresh board's snapshot";
        EXPECT_TRUE(play.Logged("Start_level_2"));
    }
}

// Trays that play never leaves behind. One with a gap closes up to the left; one that would put two
// cubes in a slot, a cube in the tray and on the board, or a full tray, is dropped whole.
TEST(Snapshot, TrayRestoresClosedUpOrNotAtAll) {
    struct Case {
        const char* tray;
        bool restored;
    };
    const std::string grid = "2|2|1|1|-1|-1|-1";
    for (const Case c : {Case{"1|1|0;2|1|4", true}, Case{"2|1|5", true}, Case{"1|1|0;2|1|0", false},
                         Case{"1|1|0;1|1|1", false}, Case{"0|1|0", false},
                         Case{"1|1|0;2|1|1;3|1|2;1|1|3;2|1|4;3|1|5;1|1|6", false}}) {
        SCOPED_TRACE(c.tray);
        test::SceneDataFolder data;
        {
            auto prepare = PrefStore::Open(data.path());
            prepare->SetInt("Tutorial", 1);
            prepare->SetInt("CurrentLevel", 2);
            prepare->SetInt("CachedLevel", 2);
            prepare->SetString("CachedLevelData", grid);
            prepare->SetString("CachedLevelSelect", c.tray);
        }
        LogCapture log;
        test::PlayScene play(data.path());
        play.Frames(3);
        GameController& game = play.game();
        if (!c.restored) {
            EXPECT_TRUE(log.Contains("cannot be read"));
            EXPECT_TRUE(game.flow().tray().ListSelect().empty());
            continue;
        }
        ASSERT_EQ(play.level().blocks, (std::vector<int>{1, -1, -1, -1}));
        for (size_t i = 0; i < game.flow().tray().ListSelect().size(); ++i) {
            const Block* b = game.flow().tray().ListSelect()[i];
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->PositionSelect, static_cast<int>(i));
            EXPECT_EQ(b->transform()->parent(), game.flow().tray().PositionSelect[i]) << "slot " << i;
        }
        // Every cube standing in a slot is one the tray knows.
        size_t inSlots = 0;
        for (Transform* slot : game.flow().tray().PositionSelect)
            for (Transform* child : slot->children()) inSlots += child->gameObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(inSlots, game.flow().tray().ListSelect().size());
    }
}

TEST(Snapshot, LevelOneIsNeverSavedAndTheGridTextHasOneFieldPerCell) {
    test::SceneDataFolder data;
    test::PlayScene play(data.path());
    play.store->SetInt("Tutorial", 1);
    play.Frames(3);
    play.level().tutorial.playTut = false;
    play.level().currentLevel = 1;
    play.Board(3, 3, 3, std::vector<int>(27, 1));
    ASSERT_TRUE(play.game().flow().Select(play.Cell(0)));
    EXPECT_EQ(play.store->GetInt("CachedLevel", -7), -7);

    play.level().currentLevel = 4;
    play.level().blocks[5] = 0;
    play.level().SaveCurrentLevel();
    const std::string text = play.store->GetString("CachedLevelData");
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 29) << "30 fields";
    EXPECT_EQ(text.rfind("3|3|3|-1|1|1|1|1|-1|1", 0), 0u) << "taken and escaped cells are both -1";
    EXPECT_EQ(play.store->GetString("CachedLevelSelect"), "0|1|0");
}

TEST(Tutorial, OnlyTheShownCubesThenTheDragThenDone) {
    test::SceneDataFolder data;
    test::PlayScene play(data.path());
    play.Frames(2);
    for (int i = 0; i < 600 && !play.level().started; ++i) play.Frames(1);
    ASSERT_TRUE(play.level().started);
    LevelController& level = play.level();
    ASSERT_TRUE(level.tutorial.playTut);
    PlayProbe::SetClockAllowed(play.game(), 3600);
    EXPECT_EQ(level.tutorial.StepTut, 0);
    EXPECT_TRUE(level.tutorial.HandTutorial->activeSelf());
    EXPECT_EQ(level.tutorial.TextTutorial->text, "TAP TO SELECT");

    for (int cell : {0, 1}) {
        if (Block* other = play.Cell(cell); other != nullptr) play.Tap(other);
    }
    EXPECT_TRUE(play.game().flow().tray().ListSelect().empty()) << "step 0 takes only cell 2";
    EXPECT_EQ(level.tutorial.StepTut, 0);
    for (int cell : {2, 0, 1}) {
        Block* b = play.Cell(cell);
        ASSERT_NE(b, nullptr) << cell;
        play.Tap(b);
        play.Seconds(0.6f);
    }
    EXPECT_EQ(level.tutorial.StepTut, 3);
    EXPECT_EQ(play.store->GetInt("Tutorial", 0), 0) << "not done before the drag";
    EXPECT_FALSE(level.tutorial.HandTutorial->activeSelf());
    EXPECT_TRUE(level.tutorial.tutRotate->activeSelf());
    EXPECT_EQ(level.tutorial.TextTutorial->text, "DRAG TO ROTATE");

    // A press on open board space, clear of every interface element.
    const glm::vec2 p{play.scene.screen().width * 0.5f, play.scene.screen().height * 0.7f};
    // Held for just under half a second the step is not done yet; past it, it is.
    play.scene.input().PointerDown(p);
    play.Frames(1);
    play.Seconds(0.45f);
    EXPECT_TRUE(level.tutorial.playTut);
    play.Seconds(0.1f);
    play.scene.input().PointerUp(p);
    play.Frames(1);
    EXPECT_FALSE(level.tutorial.playTut);
    EXPECT_EQ(play.store->GetInt("Tutorial", 0), 1);
    EXPECT_FALSE(level.tutorial.tutRotate->activeSelf());
    EXPECT_FALSE(level.tutorial.TextTutorial->gameObject()->activeSelf());
}

}  // namespace
}  // namespace mw
