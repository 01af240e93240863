// The whole game on a full disk: a level won while nothing can be written is shown as won, the
// notice at the foot of the screen says that progress waits for room, and the win reaches the file
// once there is room again.
#include "../prefs/FullDiskVfs.h"
#include "PlaySceneFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "scene/SaveNotice.h"
#include "session_moves.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace mw {
namespace {

using test::PlaySession;

std::string FileValue(const std::filesystem::path& folder, const std::string& key) {
    sqlite3* db = nullptr;
    std::string out = "<none>";
    sqlite3_open_v2((folder / PrefStore::kFileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, ("SELECT value FROM prefs WHERE key = '" + key + "'").c_str(), -1, &s, nullptr);
    if (s != nullptr && sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0) != nullptr)
        out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

TEST(FullDiskGame, AWinOnAFullDiskIsKeptSaidAndSavedOnceThereIsRoom) {
    test::FullDiskVfs disk;
    test::SceneDataFolder data;
    PlaySession s(data.path(), test::WithHints(test::StartOn(4)));
    ASSERT_TRUE(s.WaitForPlay());
    const std::string coinsBefore = FileValue(data.path(), "Coin");
    disk.full = true;
    ASSERT_EQ(test::FinishWithHints(s), "");
    ASSERT_EQ(s.Do("frames 60"), "");
    const int coins = s.store->GetInt("Coin", -1);
    EXPECT_EQ(s.store->GetInt("CurrentLevel"), 5) << "the game goes on from what it kept";
    EXPECT_EQ(FileValue(data.path(), "CurrentLevel"), "4") << "nothing reached the file";
    SceneObject* notice = s.scene.Find("SaveNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeInHierarchy());
    const Text* line = notice->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, "Progress is waiting to be saved: the disk is full");

    disk.full = false;
    ASSERT_EQ(s.Do("frames 60"), "");
    EXPECT_FALSE(notice->activeInHierarchy());
    EXPECT_EQ(FileValue(data.path(), "CurrentLevel"), "5");
    EXPECT_EQ(FileValue(data.path(), "Coin"), std::to_string(coins));
    EXPECT_NE(FileValue(data.path(), "Coin"), coinsBefore) << "the win paid coins";
    EXPECT_NE(FileValue(data.path(), "CompleteLevel"), "<none>");
}

}  // namespace
}  // namespace mw
