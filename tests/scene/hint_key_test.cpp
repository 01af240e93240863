// The space key is the hint button's: under a screen that holds play (the home screen, the
// settings, the continue popup) it spends nothing and crushes nothing the player cannot see.
#include "PlaySceneFixture.h"
#include "board/Tutorial.h"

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

// The tutorial points at its cubes one by one: a hint there (button or key) is refused, so the hand
// never points at a cube a hint crushed, and the lesson goes on with the taps it asks for.
TEST(HintKey, IsRefusedDuringTheTutorialWhichGoesOn) {
    test::SceneDataFolder data;
    test::PlaySession s(data.path());
    ASSERT_TRUE(s.WaitForPlay());
    ASSERT_TRUE(s.Dump()["tutorial"]["playTut"].get<bool>());
    const std::vector<int> grid = s.Grid();
    const int before = Hints(s);
    ASSERT_EQ(s.Do("button OnButtonHint"), "");
    ASSERT_EQ(s.Do("key space"), "");
    ASSERT_EQ(s.Do("frames 60"), "");
    EXPECT_EQ(Hints(s), before);
    EXPECT_EQ(s.Grid(), grid) << "nothing crushed";
    for (int cell : Tutorial::kTutorialCells) {
        ASSERT_EQ(s.Do("tap-cube " + std::to_string(cell)), "") << cell;
        ASSERT_EQ(s.Do("frames 60"), "");
    }
    EXPECT_EQ(s.Dump()["tutorial"]["StepTut"], 3) << "the three taps were the lesson's; the drag is next";
}

}  // namespace
}  // namespace mw
