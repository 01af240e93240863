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

using test::StoredInFile;

TEST(FullDiskGame, AWinOnAFullDiskIsKeptSaidAndSavedOnceThereIsRoom) {
    test::FullDiskVfs disk;
    test::SceneDataFolder data;
    PlaySession s(data.path(), test::WithHints(test::StartOn(4)));
    ASSERT_TRUE(s.WaitForPlay());
    const std::string coinsBefore = StoredInFile(data.path(), "Coin");
    disk.full = true;
    ASSERT_EQ(test::FinishWithHints(s), "");
    ASSERT_EQ(s.Do("frames 60"), "");
    const int coins = s.store->GetInt("Coin", -1);
    EXPECT_EQ(s.store->GetInt("CurrentLevel"), 5) << "the game goes on from what it kept";
    EXPECT_EQ(StoredInFile(data.path(), "CurrentLevel"), "4") << "nothing reached the file";
    SceneObject* notice = s.scene.Find("SaveNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeInHierarchy());
    const Text* line = notice->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text, "Progress is waiting to be saved: the disk is full");

    disk.full = false;
    ASSERT_EQ(s.Do("frames 60"), "");
    EXPECT_FALSE(notice->activeInHierarchy());
    EXPECT_EQ(StoredInFile(data.path(), "CurrentLevel"), "5");
    EXPECT_EQ(StoredInFile(data.path(), "Coin"), std::to_string(coins));
    EXPECT_NE(StoredInFile(data.path(), "Coin"), coinsBefore) << "the win paid coins";
    EXPECT_NE(StoredInFile(data.path(), "CompleteLevel"), "<none>");
}

}  // namespace
}  // namespace mw
