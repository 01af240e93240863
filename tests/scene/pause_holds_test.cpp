// Who holds play: every screen that covers play holds its own reason, and play runs only while the
// level's start gate is open and nothing holds it. First the rule on its own, then the screens of
// the real game overlapping each other, driven as a script drives them.
#include "PlaySceneFixture.h"
#include "board/LevelController.h"
#include "platform/core/SceneObject.h"
#include "session_moves.h"

#include <gtest/gtest.h>

#include <vector>

namespace mw {
namespace {

using test::FillTrayWithoutTriple;
using test::PlaySession;
using test::StartOn;

// One step of a hold sequence: +reason takes a hold, -reason releases one, G/g opens/closes the gate.
struct Step {
    char op;
    PlayHold why;
    bool runsAfter;
};

TEST(PlayHolds, EachReasonReleasesOnlyItsOwnHold) {
    constexpr PlayHold C = PlayHold::ContinuePopup, A = PlayHold::Advert, S = PlayHold::Settings,
                       K = PlayHold::CompleteCard;
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases{
        {"the gate alone", {{'G', C, true}, {'g', C, false}}},
        {"a hold before the gate opens", {{'+', S, false}, {'G', C, false}, {'-', S, true}}},
        {"an ad closing over the continue popup", {{'G', C, true}, {'+', C, false}, {'+', A, false}, {'-', A, false}, {'-', C, true}}},
        {"released twice", {{'G', C, true}, {'+', S, false}, {'-', S, true}, {'-', S, true}, {'+', A, false}, {'-', S, false}}},
        {"taken twice is one hold", {{'G', C, true}, {'+', A, false}, {'+', A, false}, {'-', A, true}}},
        {"settings over the card, the card goes first", {{'+', K, false}, {'+', S, false}, {'G', C, false}, {'-', K, false}, {'-', S, true}}},
        {"a released hold after the level is won", {{'G', C, true}, {'+', S, false}, {'g', C, false}, {'-', S, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene;
        auto* level = scene.CreateObject("LevelController")->AddComponent<LevelController>();
        level->SetEnabled(false);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            switch (s.op) {
            case '+': level->holds.HoldPlay(s.why); break;
            case '-': level->holds.ReleasePlay(s.why); break;
            case 'G': level->holds.SetStartGate(true); break;
            case 'g': level->holds.SetStartGate(false); break;
            }
            EXPECT_EQ(level->started, s.runsAfter) << "after step " << i + 1;
        }
    }
}

// A timed level with a full tray; the continue popup is up, a rewarded ad is offered over it.
struct HeldUnderPopup : ::testing::Test {
    test::SceneDataFolder data;
    std::unique_ptr<PlaySession> s;

    void Lose() {
        s = std::make_unique<PlaySession>(data.path(), StartOn(10));
        ASSERT_TRUE(s->WaitForPlay());
        ASSERT_GE(s->Counters()["MaxTime"].get<int>(), 1) << "level 10 is timed";
        ASSERT_TRUE(FillTrayWithoutTriple(*s));
        ASSERT_EQ(s->Do("frames 20"), "");
        ASSERT_TRUE(s->PopupShown("PopupContinue"));
    }
    float Clock() const { return s->Counters()["TimePush"].get<float>(); }
};

TEST_F(HeldUnderPopup, ASkippedRewardedAdLeavesPlayHeldUnderTheContinuePopup) {
    Lose();
    if (HasFatalFailure()) return;
    const float clock = Clock();
    ASSERT_EQ(s->Do("button OnButtonWatch"), "");
    ASSERT_EQ(s->Do("frames 30"), "");
    EXPECT_FALSE(s->Started());
    ASSERT_EQ(s->Do("button OnButtonSkipAd"), "");
    ASSERT_EQ(s->Do("wait 200"), "");
    EXPECT_TRUE(s->PopupShown("PopupContinue"));
    EXPECT_FALSE(s->Started()) << "the popup still holds play";
    EXPECT_FLOAT_EQ(Clock(), clock) << "the clock stood still under the popup";
    EXPECT_EQ(s->Tray().size(), 7u);
}

TEST_F(HeldUnderPopup, ARewardedAdWatchedToTheEndContinuesThePlay) {
    Lose();
    if (HasFatalFailure()) return;
    ASSERT_EQ(s->Do("button OnButtonWatch"), "");
    ASSERT_EQ(s->Do("wait 6"), "");
    EXPECT_FALSE(s->Started()) << "the reward closes the popup, which fades out first";
    ASSERT_EQ(s->Do("button OnButtonCloseAd"), "");
    ASSERT_EQ(s->Do("frames 60"), "");
    EXPECT_FALSE(s->PopupShown("PopupContinue"));
    EXPECT_TRUE(s->Started());
    EXPECT_TRUE(s->Tray().empty());
}

TEST_F(HeldUnderPopup, ARewardedAdThatFailsToShowGivesUpAndTheReplayRuns) {
    Lose();
    if (HasFatalFailure()) return;
    ASSERT_EQ(s->Do("ads-fail-shows 1"), "");
    ASSERT_EQ(s->Do("button OnButtonWatch"), "");
    ASSERT_EQ(s->Do("frames 30"), "");
    EXPECT_FALSE(s->PopupShown("PopupContinue"));
    EXPECT_TRUE(s->Tray().empty());
    EXPECT_TRUE(s->WaitForPlay()) << "the replayed level is not held by anything";
}

}  // namespace
}  // namespace mw
