// The victory popup's celebration in the real scene: as the popup opens, the stars the level earned
// count up to their total, the fanfare plays and the confetti flies; with less motion the confetti
// fades in where it stands instead.
#include "PlaySceneFixture.h"
#include "session_moves.h"

#include "board/PlayChoices.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/ConfettiBurst.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mw {
namespace {

using test::PlaySession;
using test::SceneDataFolder;

struct VictoryCelebration : ::testing::Test {
    void TearDown() override { PlayChoices::lessMotion = false; }

    // Level 5 cleared with hints, up to the frame the victory popup opens in.
    void WinLevel(PlaySession& s) {
        ASSERT_TRUE(s.WaitForPlay());
        ASSERT_EQ(test::FinishWithHints(s), "");
        for (int i = 0; i < 300 && !s.PopupShown("PopupVictory"); ++i) ASSERT_EQ(s.Do("frames 1"), "");
        ASSERT_TRUE(s.PopupShown("PopupVictory"));
    }
    static ConfettiBurst& Burst(PlaySession& s) {
        return *s.scene.Find("Confetti")->GetComponent<ConfettiBurst>();
    }
    static std::string Stars(PlaySession& s) { return s.scene.Find("StarsEarned")->GetComponent<Text>()->text; }
    static std::vector<glm::vec2> Places(ConfettiBurst& burst) {
        std::vector<glm::vec2> out;
        for (Image* piece : burst.pieces) out.push_back(piece->rectTransform()->anchoredPosition());
        return out;
    }
};

TEST_F(VictoryCelebration, TheStarsCountUpTheFanfarePlaysAndTheConfettiFlies) {
    SceneDataFolder data;
    PlaySession s(data.path(), test::WithHints(test::StartOn(5)));
    const int before = s.Counters()["TotalStar"];
    WinLevel(s);
    if (HasFatalFailure()) return;
    ASSERT_EQ(s.Do("frames 1"), "");
    const std::string total = "+" + std::to_string(s.Counters()["TotalStar"].get<int>() - before) + " stars";
    EXPECT_NE(s.scene.Find("Jubilo"), nullptr) << "the fanfare";
    ConfettiBurst& burst = Burst(s);
    ASSERT_TRUE(burst.playing());
    EXPECT_FALSE(burst.still());
    const std::vector<glm::vec2> start = Places(burst);
    ASSERT_EQ(s.Do("wait 0.3"), "");
    EXPECT_NE(Stars(s), total) << "still counting";
    EXPECT_NE(Stars(s), "+0 stars") << "counting up";
    const std::vector<glm::vec2> later = Places(burst);
    int moved = 0;
    for (size_t i = 0; i < start.size(); ++i) moved += glm::length(later[i] - start[i]) > 100.0f ? 1 : 0;
    EXPECT_EQ(moved, static_cast<int>(start.size())) << "every piece flies";
    ASSERT_EQ(s.Do("wait 0.7"), "");
    EXPECT_EQ(Stars(s), total);
    ASSERT_EQ(s.Do("wait 1.5"), "");
    EXPECT_FALSE(burst.playing()) << "the burst ends";
}

TEST_F(VictoryCelebration, WithLessMotionTheConfettiFadesInWhereItStands) {
    SceneDataFolder data;
    PlaySession s(data.path(), test::WithHints(test::StartOn(5)));
    PlayChoices::lessMotion = true;
    WinLevel(s);
    if (HasFatalFailure()) return;
    ASSERT_EQ(s.Do("frames 1"), "");
    ConfettiBurst& burst = Burst(s);
    ASSERT_TRUE(burst.playing());
    EXPECT_TRUE(burst.still());
    const std::vector<glm::vec2> start = Places(burst);
    const float alphaAtStart = burst.pieces.front()->color.a;
    ASSERT_EQ(s.Do("wait 0.3"), "");
    EXPECT_EQ(Places(burst), start) << "nothing flies";
    EXPECT_GT(burst.pieces.front()->color.a, alphaAtStart) << "fading in";
}

}  // namespace
}  // namespace mw
