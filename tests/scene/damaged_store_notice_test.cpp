// A save file that cannot be read is moved aside and a new game begins: the player is told so on
// screen, with where the old file went, for a while.
#include "PlaySceneFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "scene/SaveNotice.h"

#include <gtest/gtest.h>

#include <fstream>

namespace mw {
namespace {

TEST(DamagedStoreNotice, SaysWhereTheOldSaveWentThenGoes) {
    test::SceneDataFolder data;
    std::ofstream(data.path() / PrefStore::kFileName) << std::string(8192, 'x');
    test::PlaySession s(data.path());
    const std::filesystem::path aside = s.store->MovedAsideTo();
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(std::filesystem::exists(aside));
    ASSERT_EQ(s.Do("frames 30"), "");
    SceneObject* notice = s.scene.Find("SaveNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeInHierarchy());
    const Text* line = notice->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text,
              "Your saved progress could not be read, so a new game has begun. The old save file was kept as " +
                  aside.string());
    ASSERT_EQ(s.Do("wait 15"), "");
    EXPECT_FALSE(notice->activeInHierarchy());
}

TEST(DamagedStoreNotice, AHealthyStoreSaysNothing) {
    test::SceneDataFolder data;
    test::PlaySession s(data.path());
    EXPECT_TRUE(s.store->MovedAsideTo().empty());
    ASSERT_EQ(s.Do("frames 30"), "");
    EXPECT_FALSE(s.scene.Find("SaveNotice")->activeInHierarchy());
}

}  // namespace
}  // namespace mw
