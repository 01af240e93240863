// The preference store on a full disk: a write or a commit that finds no room is kept in memory,
// read back by the game, and saved once there is room, each transaction's writes together.
#include "FullDiskVfs.h"
#include "TempFolder.h"
#include "platform/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace {

using mw::PrefStore;
using mw::test::FullDiskVfs;
using mw::test::TempFolder;

using mw::test::StoredInFile;

struct FullDisk : ::testing::Test {
    FullDiskVfs disk;  // before the store opens
    TempFolder folder;
    std::unique_ptr<PrefStore> store = PrefStore::Open(folder.path());

    // Runs `check` on the file as another reader sees it, with room on the disk for the moment.
    std::string OnFile(const std::string& key) {
        const bool was = disk.full;
        disk.full = false;
        std::string v = StoredInFile(folder.path(), key);
        disk.full = was;
        return v;
    }
};

TEST_F(FullDisk, WritesAreKeptInOrderReadBackAndSavedOnceThereIsRoom) {
    ASSERT_TRUE(store->SetInt("Coin", 100));
    ASSERT_TRUE(store->SetInt("Old", 1));
    disk.full = true;
    EXPECT_TRUE(store->SetInt("Coin", 250)) << "kept, not refused";
    EXPECT_TRUE(store->DeleteKey("Old"));
    EXPECT_TRUE(store->SetString("CompleteLevel", "1,2,3"));
    EXPECT_GT(disk.refused.load(), 0);
    EXPECT_EQ(store->PendingWrites(), 3u);
    EXPECT_EQ(store->WaitingFor(), PrefStore::Waiting::Space);
    EXPECT_EQ(store->GetInt("Coin"), 250) << "the game reads what it kept";
    EXPECT_FALSE(store->HasKey("Old"));
    EXPECT_EQ(OnFile("Coin"), "100");
    EXPECT_FALSE(store->Flush()) << "still no room";
    EXPECT_EQ(store->PendingWrites(), 3u);

    disk.full = false;
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->PendingWrites(), 0u);
    EXPECT_EQ(store->WaitingFor(), PrefStore::Waiting::Nothing);
    EXPECT_EQ(OnFile("Coin"), "250");
    EXPECT_EQ(OnFile("Old"), "<none>");
    EXPECT_EQ(OnFile("CompleteLevel"), "1,2,3");
}

TEST_F(FullDisk, ATransactionThatFindsNoRoomAtItsCommitIsKeptWhole) {
    ASSERT_TRUE(store->SetInt("Coin", 100));
    disk.full = true;
    {
        PrefStore::Transaction win(*store);
        store->SetInt("Coin", 400);
        store->SetString("CompleteLevel", "7");
        store->SetInt("CurrentLevel", 8);
        EXPECT_TRUE(win.Commit()) << "kept to be saved, so the win is not undone";
    }
    EXPECT_EQ(store->PendingWrites(), 3u);
    EXPECT_EQ(store->GetInt("CurrentLevel"), 8);
    EXPECT_EQ(OnFile("Coin"), "100");
    EXPECT_EQ(OnFile("CurrentLevel"), "<none>");
    // A later write waits behind it, never before it.
    EXPECT_TRUE(store->SetInt("Coin", 450));
    disk.full = false;
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(OnFile("Coin"), "450");
    EXPECT_EQ(OnFile("CompleteLevel"), "7");
    EXPECT_EQ(OnFile("CurrentLevel"), "8");
}

TEST_F(FullDisk, ATransactionThatFillsTheDiskMidwayKeepsItsWritesAndItsScopes) {
    ASSERT_TRUE(store->SetInt("Coin", 100));
    // A value bigger than SQLite's page cache is written out before the commit: that is where the
    // disk fills up, inside the transaction.
    const std::string big(6 << 20, 'x');
    disk.full = true;
    {
        PrefStore::Transaction outer(*store);
        store->SetInt("Coin", 300);
        store->SetString("Big", big);
        ASSERT_GT(disk.refused.load(), 0) << "the disk filled inside the transaction";
        {
            PrefStore::Transaction inner(*store);
            store->SetInt("Undone", 1);
            // left without Commit: only its own write goes
        }
        {
            PrefStore::Transaction inner(*store);
            store->SetInt("Kept", 2);
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(store->GetInt("Coin"), 300);
    EXPECT_FALSE(store->HasKey("Undone"));
    EXPECT_EQ(store->GetInt("Kept"), 2);
    EXPECT_EQ(OnFile("Coin"), "100") << "nothing of it reached the file";
    disk.full = false;
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(OnFile("Coin"), "300");
    EXPECT_EQ(OnFile("Kept"), "2");
    EXPECT_EQ(OnFile("Undone"), "<none>");
    EXPECT_EQ(store->GetString("Big").size(), big.size());
}

TEST_F(FullDisk, ATransactionLeftWithoutCommitOnAFullDiskLeavesNothing) {
    ASSERT_TRUE(store->SetInt("Coin", 100));
    disk.full = true;
    {
        PrefStore::Transaction t(*store);
        store->SetString("Big", std::string(6 << 20, 'y'));
        store->SetInt("Coin", 5);
    }
    EXPECT_EQ(store->PendingWrites(), 0u);
    EXPECT_EQ(store->GetInt("Coin"), 100);
    EXPECT_FALSE(store->HasKey("Big"));
    disk.full = false;
    EXPECT_TRUE(store->SetInt("After", 1));
    EXPECT_EQ(OnFile("After"), "1");
}

}  // namespace
