// Each player action reaches the store in one transaction: a game ended at any moment keeps the
// state before the action or the state after it, never a mix. The store's commits are counted
// with SQLite's commit hook while the action runs; a write outside a transaction is a commit of its
// own, so an action that wrote its keys one by one would show several.
#include "PlayFixture.h"

#include "../PlayProbe.h"
#include "platform/prefs/PrefIntArray.h"
#include "store/StoreKeys.h"
#include "progress/SkinWallet.h"
#include "screens/PlayRequests.h"

#include <functional>

#include <sqlite3.h>

namespace mw {
namespace {

int commits = 0;
int CountCommit(void*) {
    ++commits;
    return 0;
}
int HookCommits(sqlite3* db, const char**, const sqlite3_api_routines*) {
    sqlite3_commit_hook(db, CountCommit, nullptr);
    return SQLITE_OK;
}

// Every connection opened while it lives counts its commits.
struct CommitCounter {
    CommitCounter() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(HookCommits)); }
    ~CommitCounter() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(HookCommits)); }
};

struct ActionTransactions : ::testing::Test {
    CommitCounter counter;  // before the fixture's store is opened
    test::SceneDataFolder data;
    test::PlayScene play{data.path()};

    void SetUp() override {
        play.store->SetInt("Tutorial", 1);
        play.Frames(3);
        play.level().tutorial.playTut = false;
        play.level().currentLevel = 2;  // a level whose board is saved
    }
    GameController& game() { return play.game(); }
    void Select(int cell) { ASSERT_TRUE(game().flow().Select(play.Cell(cell))); }
    template <typename Action>
    int CommitsOf(Action&& action) {
        commits = 0;
        action();
        return commits;
    }
};

TEST_F(ActionTransactions, AHintStoresItsStarsItsBoardAndTheBoosterTogether) {
    play.Board(5, 1, 1, {1, 1, 2, 1, 3});
    Select(0);
    Select(1);
    play.Seconds(0.5f);
    const int stars = game().wallet().stars();
    EXPECT_EQ(CommitsOf([&] { game().OnButtonHint(); }), 1);
    // All three parts of the hint are in the store.
    EXPECT_GT(keys::TotalStar.Get(*play.store), stars);
    EXPECT_EQ(keys::CountHint.Get(*play.store), 4);
    EXPECT_EQ(play.store->GetString("CachedLevelSelect"), "") << "the crushed pair left the tray";
    // The grid (x|y|height|cells): the two cubes of the tray and the board's third are gone.
    EXPECT_EQ(keys::CachedLevelData.Get(*play.store), "5|1|1|-1|-1|2|-1|3");
}

TEST_F(ActionTransactions, AnUndoStoresTheBoosterAndTheCubeBackOnTheBoardTogether) {
    play.Board(3, 1, 1, {1, 2, 3});
    Select(0);
    Select(1);
    play.Seconds(0.5f);
    EXPECT_EQ(CommitsOf([&] { game().OnButtonUndo(); }), 1);
    EXPECT_EQ(keys::CountUndo.Get(*play.store), 4);
    EXPECT_EQ(play.store->GetString("CachedLevelSelect"), "0|1|0");
}

TEST_F(ActionTransactions, AChallengeClaimStoresTheClaimAndItsCoinsTogether) {
    game().UseChallengeRewards({20, 30});
    const int coins = game().wallet().coins();
    EXPECT_EQ(CommitsOf([&] { game().ShowPopupNext(true, 1, true); }), 1);
    EXPECT_EQ(keys::Coin.Get(*play.store), coins + 30);
    EXPECT_EQ(PrefIntArray::GetIntArray(*play.store, keys::ChallengeClaimed.name), std::vector<std::int32_t>{1});
    // Claimed once: a second win of the stage pays nothing more.
    game().ShowPopupNext(true, 1, true);
    EXPECT_EQ(keys::Coin.Get(*play.store), coins + 30);
    EXPECT_EQ(PrefIntArray::GetIntArray(*play.store, keys::ChallengeClaimed.name), std::vector<std::int32_t>{1});
}

TEST_F(ActionTransactions, EveryOtherActionIsOneCommit) {
    play.Board(6, 1, 1, {1, 2, 3, 4, 5, 6});
    Select(0);
    Select(1);
    play.Seconds(0.5f);
    struct Case {
        const char* action;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"a continue paid with stars", [&] { PlayProbe::SetStars(game(), 500); ASSERT_TRUE(static_cast<PlayRequests&>(game()).BuyContinue(100)); }},
        {"a continue paid by an advertisement", [&] { static_cast<AdRewards&>(game()).GrantReward(VideoReward::Continue); }},
        {"the shop's advertisement coins", [&] { static_cast<AdRewards&>(game()).GrantReward(VideoReward::ShopCoins); }},
        {"a hint refill", [&] { static_cast<AdRewards&>(game()).GrantReward(VideoReward::HintRefill); }},
        {"a colour pick", [&] { static_cast<SkinWallet&>(game()).ChangeColor(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        EXPECT_EQ(CommitsOf(c.run), 1);
    }
}

}  // namespace
}  // namespace mw
