// The whole game while another process holds the save file's write lock: play goes on, a move's
// snapshot is kept in memory with a notice on screen, and it reaches the file once the lock goes.
#include "PlaySceneFixture.h"
#include "platform/core/SceneObject.h"
#include "session_moves.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace mw {
namespace {

using test::PlaySession;

std::string FileValue(sqlite3* db, const std::string& key) {
    sqlite3_stmt* s = nullptr;
    std::string out = "<none>";
    sqlite3_prepare_v2(db, ("SELECT value FROM prefs WHERE key = '" + key + "'").c_str(), -1, &s, nullptr);
    if (s != nullptr && sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0) != nullptr)
        out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return out;
}

TEST(LockedStore, MovesAreKeptWhileAnotherProcessHoldsTheLockAndSavedAfter) {
    test::SceneDataFolder data;
    PlaySession s(data.path(), test::StartOn(4));
    ASSERT_TRUE(s.WaitForPlay());
    SceneObject* notice = s.scene.Find("SaveNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->activeInHierarchy());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data.path() / PrefStore::kFileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const std::string before = FileValue(other, "CachedLevelSelect");
    bool took = false;
    for (int v : s.Grid())
        if (!took && v >= 1) took = s.TakeCube(v) >= 0;
    ASSERT_TRUE(took);
    ASSERT_EQ(s.Do("frames 30"), "");
    const std::string tray = s.store->GetString("CachedLevelSelect");
    EXPECT_NE(tray, before) << "the game reads its own kept snapshot";
    EXPECT_EQ(FileValue(other, "CachedLevelSelect"), before);
    EXPECT_TRUE(notice->activeInHierarchy());

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(s.Do("frames 30"), "");
    EXPECT_EQ(FileValue(other, "CachedLevelSelect"), tray);
    EXPECT_EQ(s.store->PendingWrites(), 0u);
    EXPECT_FALSE(notice->activeInHierarchy());
    sqlite3_close(other);
}

}  // namespace
}  // namespace mw
