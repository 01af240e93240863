// The stack under the finger: every new board faces the player whatever the last one was left at,
// and a drag turns the stack by the share of the screen it crosses, on a small screen as on a large.
#include "PlaySceneFixture.h"
#include "session_moves.h"

#include <gtest/gtest.h>

#include <string>

namespace mw {
namespace {

using test::PlaySession;
using test::SceneDataFolder;

float Turn(const PlaySession& s) { return s.Dump()["level"]["turn"].get<float>(); }

// A drag across the middle of the screen, `share` of its width, then the spin let run out.
void DragAcross(PlaySession& s, int width, int height, float share, float seconds = 0.3f) {
    const int y = height / 2;
    const int from = static_cast<int>(static_cast<float>(width) * (0.5f - share / 2.0f));
    const int to = static_cast<int>(static_cast<float>(width) * (0.5f + share / 2.0f));
    ASSERT_EQ(s.Do("drag " + std::to_string(from) + " " + std::to_string(y) + " " + std::to_string(to) + " " +
                   std::to_string(y) + " " + std::to_string(seconds)),
              "");
    ASSERT_EQ(s.Do("wait 3"), "");
}

TEST(StackTurn, EveryNewBoardFacesThePlayer) {
    // How a player leaves a turned board for a new one.
    const char* const ways[] = {"button OnButtonRestart", "level 7", "challenge-stage 2"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        SceneDataFolder data;
        PlaySession s(data.path(), test::StartOn(6));
        ASSERT_TRUE(s.WaitForPlay());
        EXPECT_LT(Turn(s), 1.0f) << "a launch starts front-on";
        DragAcross(s, 540, 960, 0.4f);
        ASSERT_GT(Turn(s), 20.0f) << "the drag turned the stack";
        ASSERT_EQ(s.Do(way), "");
        ASSERT_EQ(s.Do("frames 2"), "");
        EXPECT_LT(Turn(s), 1.0f);
        ASSERT_EQ(s.Do("wait 2"), "");
        EXPECT_LT(Turn(s), 1.0f) << "no spin carried over";
    }
}

// A quarter of the screen's width turns the stack about an eighth of a turn (a whole width about half a
// turn), on a 540-pixel phone and on one twice as large alike.
TEST(StackTurn, ADragTurnsByTheShareOfTheScreenItCrosses) {
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(w);
        SceneDataFolder data;
        PlaySession s(data.path(), test::StartOn(6), {w, h});
        ASSERT_TRUE(s.WaitForPlay());
        DragAcross(s, w, h, 0.25f);
        EXPECT_NEAR(Turn(s), 45.0f, 15.0f);
    }
}

}  // namespace
}  // namespace mw
