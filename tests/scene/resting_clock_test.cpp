// What a resting window wakes for on the play screen: the clock's next second on a timed level.
#include "PlaySceneFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace mw::test {
namespace {

TEST(RestingPlayScreen, TheClockAsksForAFrameWhenItsNextSecondIsShown) {
    SceneDataFolder data;
    PlaySession s(data.path(), [](PrefStore& p) {
        p.SetInt("CurrentLevel", 10);
        p.SetInt("Tutorial", 1);
    });
    ASSERT_TRUE(s.WaitForPlay());
    // Past the decorations' rest and a frame into a second: the next one is shown almost a second from
    // now, and nothing else asks for a frame sooner.
    ASSERT_EQ(s.Do("wait 7"), "");
    ASSERT_EQ(s.Do("frames 1"), "");
    ASSERT_FALSE(s.Dump()["level"]["clock"].get<std::string>().empty()) << "level 10 is timed";
    const double wanted = s.scene.SecondsUntilWantedFrame();
    EXPECT_GT(wanted, 0.0);
    EXPECT_LE(wanted, 1.0);
    // The text changes on the frame the wish comes due, not before.
    const std::string shown = s.Dump()["level"]["clock"];
    const int frames = static_cast<int>(wanted * 60);
    if (frames > 1) {
        ASSERT_EQ(s.Do("frames " + std::to_string(frames - 1)), "");
        EXPECT_EQ(s.Dump()["level"]["clock"], shown);
    }
    ASSERT_EQ(s.Do("frames 3"), "");
    EXPECT_NE(s.Dump()["level"]["clock"], shown);
}

}  // namespace
}  // namespace mw::test
