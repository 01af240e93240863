// Undo and hint, the continue after a loss, the coins of a won level and the clock.
#include "PlayFixture.h"

#include "platform/ui/Text.h"
#include "progress/Data.h"
#include "screens/PopupContinue.h"
#include "screens/PopupVictory.h"
#include "../PlayProbe.h"

namespace mw {
namespace {

using BoosterTest = test::PlayLoopTest;

TEST_F(BoosterTest, UndoReturnsTheLatestSelectionToItsCell) {
    play.Board(3, 1, 1, {1, 2, 3});
    for (int cell : {0, 1, 2}) Select(cell);
    play.Seconds(0.5f);
    game().OnButtonUndo();
    EXPECT_EQ(play.TrayValues(), (std::vector<int>{1, 2}));
    EXPECT_EQ(play.level().blocks, (std::vector<int>{-1, -1, 3}));
    play.Seconds(0.3f);
    Block* back = play.Cell(2);
    EXPECT_EQ(back->transform()->parent(), play.level().blockParent);
    EXPECT_EQ(back->transform()->localPosition(), back->targetPos);
    EXPECT_EQ(back->transform()->localScale(), glm::vec3(10));
    EXPECT_EQ(back->PositionSelect, -1);
    game().OnButtonUndo();
    EXPECT_EQ(play.TrayValues(), std::vector<int>{1});
    EXPECT_EQ(game().wallet().undos(), 3);
    EXPECT_EQ(play.store->GetInt("CountUndo", 0), 3);
    EXPECT_EQ(play.store->GetString("CachedLevelSelect"), "0|1|0");
}

TEST_F(BoosterTest, UndoOfTheLeftTwinClosesTheGapAndEmptyTrayCostsNothing) {
    play.Board(3, 1, 1, {1, 2, 1});
    for (int cell : {0, 1, 2}) Select(cell);  // tray: cell 2, cell 0, cell 1
    play.Seconds(0.5f);
    game().OnButtonUndo();
    EXPECT_EQ(game().flow().tray().ListSelect(), (std::vector<Block*>{play.Cell(0), play.Cell(1)}));
    play.Seconds(0.3f);
    play.ExpectTrayAtSlots();

    game().flow().ResetSelect();
    const int before = game().wallet().undos();
    game().OnButtonUndo();
    EXPECT_EQ(game().wallet().undos(), before);
}

TEST_F(BoosterTest, UndoCountRunsOutIntoTheBadge) {
    play.Board(2, 1, 1, {1, 2});
    PlayProbe::SetUndos(game(), 1);
    Select(0);
    game().OnButtonUndo();
    EXPECT_EQ(game().wallet().undos(), 0);
    Select(1);
    game().OnButtonUndo();
    EXPECT_EQ(game().flow().tray().ListSelect().size(), 1u) << "no undo left";
}

TEST_F(BoosterTest, HintCompletesTheFirstTrayGroupFromTheBoard) {
    play.Board(5, 1, 1, {1, 1, 2, 1, 3});
    PlayProbe::SetCombo(game(), 0);
    PlayProbe::SetStars(game(), 0);
    Select(0);
    Select(1);
    Select(2);
    play.Seconds(0.5f);
    game().OnButtonHint();
    EXPECT_EQ(play.TrayValues(), std::vector<int>{2});
    EXPECT_EQ(play.level().blocks[3], -1) << "the board's 1 is taken where it stands";
    EXPECT_EQ(game().flow().combo(), 1);
    EXPECT_EQ(game().wallet().stars(), 1);
    EXPECT_EQ(game().wallet().hints(), 4);
    EXPECT_EQ(play.store->GetInt("CountHint", 0), 4);
    play.Seconds(0.6f);
    for (int cell : {0, 1, 3}) EXPECT_FALSE(play.Cell(cell)->gameObject()->activeSelf()) << cell;
    play.ExpectTrayAtSlots();
}

TEST_F(BoosterTest, HintWithoutPartnersOnTheBoardDoesNothingAndKeepsTheBooster) {
    play.Board(3, 1, 1, {1, 1, 2});
    Select(0);
    Select(1);
    const int hints = game().wallet().hints();
    game().OnButtonHint();
    EXPECT_EQ(game().wallet().hints(), hints);
    EXPECT_EQ(play.TrayValues(), (std::vector<int>{1, 1}));
    EXPECT_EQ(game().flow().combo(), 0);

    // An empty tray takes the earliest board cube and two equals; on an empty board nothing at all.
    play.Board(4, 1, 1, {2, 3, 3, 3});
    EXPECT_EQ(play.level().GetAHint({}).size(), 1u) << "the earliest cube has no equals";
    EXPECT_FALSE(game().flow().Hint());
    play.Board(4, 1, 1, {3, 3, 2, 3});
    EXPECT_TRUE(game().flow().Hint());
    EXPECT_EQ(play.level().blocks, (std::vector<int>{-1, -1, 2, -1}));
    play.level().blocks = {-1, -1, -1, -1};
    EXPECT_TRUE(play.level().GetAHint({}).empty());
}

TEST_F(BoosterTest, SaveLifeEmptiesTheTrayAndGivesAMinute) {
    play.Board(10, 1, 1, {1, 2, 2, 3, 1, 1, 2, 3, 3, 4});
    for (int cell : {0, 1, 2, 3}) Select(cell);
    PlayProbe::SetClockUsed(game(), 30);
    game().flow().ShowContinue();
    EXPECT_FALSE(play.level().started) << "the lost attempt is held";
    game().flow().SaveLife();
    EXPECT_TRUE(game().flow().tray().ListSelect().empty());
    EXPECT_TRUE(play.level().started);
    EXPECT_FLOAT_EQ(game().clock().used(), -30.0f);
    EXPECT_EQ(game().flow().combo(), 3);
}

TEST_F(BoosterTest, CoinsForAFirstCompletionAndForAReplay) {
    struct Case {
        int level, first, replay;
    };
    for (const Case c : {Case{3, 107, 15}, Case{10, 198, 29}}) {
        SCOPED_TRACE(c.level);
        play.level().currentLevel = c.level;
        const int start = game().wallet().coins();
        game().RecordWin();
        EXPECT_EQ(game().wallet().coins(), start + c.first);
        game().RecordWin();
        EXPECT_EQ(game().wallet().coins(), start + c.first + c.replay);
        EXPECT_EQ(game().lastCoinAdd(), c.replay);
        EXPECT_EQ(play.store->GetInt("Coin", 0), game().wallet().coins());
    }
}

TEST_F(BoosterTest, ClockCountsDownAndTimeUpOpensTheContinue) {
    play.Board(2, 1, 1, {1, 2});
    play.level().currentLevel = 5;
    PlayProbe::SetClockAllowed(game(), 12);
    PlayProbe::SetClockUsed(game(), 0);
    play.Frames(1);
    EXPECT_EQ(game().parts().clock->text, "00:11");
    EXPECT_EQ(game().parts().clock->color, glm::vec4(1));
    play.Seconds(2.5f);
    EXPECT_EQ(game().parts().clock->text, "00:09");
    EXPECT_NE(game().parts().clock->color, glm::vec4(1)) << "the warning colour in the last ten seconds";
    play.Seconds(10);
    EXPECT_FALSE(play.level().started);
    EXPECT_TRUE(game().screens().popups().continueOffer->gameObject()->activeSelf());
}

TEST_F(BoosterTest, LevelWonByTapsUnlocksTheNextAndPaysStars) {
    play.Board(3, 1, 1, {4, 4, 4});
    play.level().currentLevel = 7;
    PlayProbe::SetStars(game(), 0);
    for (int cell : {0, 1, 2}) play.Tap(play.Cell(cell));
    play.Seconds(1.5f);
    EXPECT_TRUE(play.Logged("Complete_Level_7"));
    const auto& unlocked = Data::Instance->unlockedLevels;
    EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), 8), unlocked.end());
    EXPECT_EQ(game().wallet().stars(), 1 + 150);
    EXPECT_EQ(play.store->GetInt("TotalStar", 0), 151);
    play.Seconds(1.5f);
    EXPECT_TRUE(game().screens().popups().victory->gameObject()->activeSelf());
}

}  // namespace
}  // namespace mw
