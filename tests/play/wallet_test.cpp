// The wallet on its own: a store and no scene. What it reads back, what each change writes, and how
// an action's writes are grouped into one store transaction.
#include "play/GameController.h"
#include "play/Wallet.h"
#include "store/StoredLimits.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <type_traits>
#include <utility>

namespace mw {
namespace {

struct WalletTest : ::testing::Test {
    std::unique_ptr<PrefStore> store = PrefStore::OpenInMemory();
    Wallet wallet{store.get()};

    void Store(int stars, int coins, int hints, int undos) {
        store->SetInt("TotalStar", stars);
        store->SetInt("Coin", coins);
        store->SetInt("CountHint", hints);
        store->SetInt("CountUndo", undos);
    }
    void ExpectStored(int stars, int coins, int hints, int undos) {
        EXPECT_EQ(store->GetInt("TotalStar", -1), stars);
        EXPECT_EQ(store->GetInt("Coin", -1), coins);
        EXPECT_EQ(store->GetInt("CountHint", -1), hints);
        EXPECT_EQ(store->GetInt("CountUndo", -1), undos);
    }
};

TEST_F(WalletTest, LoadClampsEachCountAndKeepsDefaultsForMissingKeys) {
    Store(INT_MAX, -7, INT_MIN, 3);
    wallet.Load();
    EXPECT_EQ(wallet.stars(), kMaxCount);
    EXPECT_EQ(wallet.coins(), 0);
    EXPECT_EQ(wallet.hints(), 0);
    EXPECT_EQ(wallet.undos(), 3);

    // A new player: boosters start at their keys' five, coins at what the wallet holds.
    auto fresh = PrefStore::OpenInMemory();
    Wallet newPlayer(fresh.get());
    newPlayer.Reset({0, 40, 1, 1});
    newPlayer.Load();
    EXPECT_EQ(newPlayer.stars(), 0);
    EXPECT_EQ(newPlayer.coins(), 40);
    EXPECT_EQ(newPlayer.hints(), 5);
    EXPECT_EQ(newPlayer.undos(), 5);
    EXPECT_FALSE(fresh->HasKey("Coin")) << "loading writes nothing";
}

TEST_F(WalletTest, EveryChangeIsStoredAtOnceAndClamped) {
    wallet.Reset({kMaxCount - 10, 50, 2, 1});
    wallet.AddStars(25);
    ExpectStored(kMaxCount, -1, -1, -1);
    wallet.AddCoins(-80);  // paying more than is there leaves none, never a debt
    EXPECT_EQ(wallet.coins(), 0);
    EXPECT_TRUE(wallet.UseHint());
    EXPECT_TRUE(wallet.UseUndo());
    ExpectStored(kMaxCount, 0, 1, 0);
    wallet.RefillUndos(5);
    wallet.RefillHints(5);
    ExpectStored(kMaxCount, 0, 5, 5);
}

TEST_F(WalletTest, WhatCannotBePaidChangesNothing) {
    Store(499, 0, 0, 0);
    wallet.Load();
    EXPECT_FALSE(wallet.PayStars(500));
    EXPECT_FALSE(wallet.UseHint());
    EXPECT_FALSE(wallet.UseUndo());
    EXPECT_EQ(wallet.stars(), 499);
    EXPECT_EQ(wallet.hints(), 0);
    ExpectStored(499, 0, 0, 0);
    EXPECT_TRUE(wallet.PayStars(499));
    ExpectStored(0, 0, 0, 0);
}

TEST_F(WalletTest, AChangeReachesTheStoreWholeOrNotAtAll) {
    Store(100, 10, 3, 3);
    wallet.Load();
    {
        Wallet::Change change(wallet);
        wallet.PayStars(60);
        wallet.AddCoins(5);
        // Left without its commit: the game ended in the middle of the action.
    }
    ExpectStored(100, 10, 3, 3);

    {
        Wallet::Change change(wallet);
        wallet.PayStars(30);
        {
            Wallet::Change inner(wallet);  // a part of the action that stores its own writes
            wallet.UseHint();
            EXPECT_TRUE(inner.Commit());
        }
        wallet.AddCoins(5);
        EXPECT_TRUE(change.Commit());
    }
    // The in-memory counts ran on from the abandoned change: 40 - 30 stars, 15 + 5 coins.
    ExpectStored(10, 20, 2, 3);
}

TEST_F(WalletTest, ApplyRunsAnActionAsOneChange) {
    Store(0, 0, 0, 0);
    wallet.Load();
    EXPECT_TRUE(wallet.Apply([](Wallet& w) {
        w.AddStars(150);
        w.AddCoins(102);
    }));
    ExpectStored(150, 102, 0, 0);

    // Inside an outer transaction that is never committed, the action's writes go with it.
    {
        PrefStore::Transaction outer(*store);
        EXPECT_TRUE(wallet.Apply([](Wallet& w) { w.AddStars(1); }));
    }
    EXPECT_EQ(store->GetInt("TotalStar"), 150);
}

TEST(WalletWithoutStore, CountsLiveInMemoryAndChangesCommit) {
    Wallet wallet;
    wallet.Load();
    EXPECT_EQ(wallet.hints(), 5) << "nothing to read: the counts stay a new player's";
    Wallet::Change change(wallet);
    wallet.AddStars(3);
    EXPECT_TRUE(change.Commit());
    EXPECT_EQ(wallet.stars(), 3);
}

// What the gameplay controller gives everyone else of its counts is read-only, even from a
// controller held as non-const: a screen or a driver cannot rewrite stars, coins, boosters or the clock.
template <typename T>
constexpr bool kReadOnly = std::is_const_v<std::remove_reference_t<T>>;
static_assert(kReadOnly<decltype(std::declval<GameController&>().wallet())>);
static_assert(kReadOnly<decltype(std::declval<GameController&>().clock())>);
static_assert(kReadOnly<decltype(std::declval<GameController&>().skins())>);
static_assert(kReadOnly<decltype(std::declval<GameController&>().flow().tray())>);

}  // namespace
}  // namespace mw
