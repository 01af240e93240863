// The space key is the hint button's: under a screen that holds play (the home screen, the
// settings, the continue popup) it spends nothing and crushes nothing the player cannot see.
#include "PlaySceneFixture.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

int Hints(test::PlaySession& s) { return s.Dump()["counters"]["CountHint"].get<int>(); }

TEST(HintKey, DoesNothingUnderAScreenThatHoldsPlayAndHintsInPlay) {
    test::SceneDataFolder data;
    test::PlaySession s(data.path(), [](PrefStore& store) { store.SetInt("Tutorial", 1); });
    // A returning player starts on the home screen, which holds play.
    ASSERT_EQ(s.Do("frames 60"), "");
    ASSERT_TRUE(s.PopupShown("HomeUI"));
    const int before = Hints(s);
    ASSERT_EQ(s.Do("key space"), "");
    ASSERT_EQ(s.Do("frames 30"), "");
    EXPECT_EQ(Hints(s), before) << "a hint under the home screen";

    ASSERT_TRUE(s.WaitForPlay());
    ASSERT_EQ(s.Do("button ShowPopupSetting"), "");
    ASSERT_EQ(s.Do("frames 30"), "");
    ASSERT_EQ(s.Do("key space"), "");
    ASSERT_EQ(s.Do("frames 30"), "");
    EXPECT_EQ(Hints(s), before) << "a hint under the settings";

    ASSERT_EQ(s.Do("key escape"), "");  // the settings close
    ASSERT_TRUE(s.WaitForPlay());
    ASSERT_EQ(s.Do("key space"), "");
    ASSERT_EQ(s.Do("frames 30"), "");
    EXPECT_EQ(Hints(s), before - 1) << "in play the key hints as the button does";
}

}  // namespace
}  // namespace mw
