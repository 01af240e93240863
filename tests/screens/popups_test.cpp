// The fade popups: the 0.3 s linear fades, the blocker during the fade-out, and the outcome the last
// hide chose.
#include "PopupFixture.h"
#include "platform/ui/Text.h"
#include "../PlayProbe.h"

#include <gtest/gtest.h>

namespace mw {
namespace {

using test::PopupScene;

// Shows a popup and checks the fade-in frame by frame: linear over 0.3 s, landing exactly on 1.
template <typename P>
void ExpectFadeIn(PopupScene& s, P* popup) {
    popup->Show();
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->Group->alpha, 0.0f);
    for (int frame = 1; frame <= 17; ++frame) {
        s.Frames(1);
        EXPECT_NEAR(popup->Group->alpha, frame / 18.0f, 1e-3f) << "frame " << frame;
    }
    s.Frames(2);
    EXPECT_EQ(popup->Group->alpha, 1.0f);
    EXPECT_FALSE(popup->blocker->activeSelf());
}

// Starts a hide and checks the fade-out: blocker up and popup on until the end, then both off.
template <typename P, typename Outcome>
void ExpectFadeOut(PopupScene& s, P* popup, Outcome typeHide) {
    popup->Hide(typeHide);
    EXPECT_TRUE(popup->blocker->activeSelf());
    EXPECT_EQ(popup->Group->alpha, 1.0f);
    s.Frames(9);
    EXPECT_NEAR(popup->Group->alpha, 0.5f, 1e-3f);
    EXPECT_TRUE(popup->blocker->activeSelf());
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    s.Frames(10);
    EXPECT_EQ(popup->Group->alpha, 0.0f);
    EXPECT_FALSE(popup->blocker->activeSelf());
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

// Play is running and a snapshot of level 7 is stored beforehand, so the stop, the cleared board
// and the dropped snapshot can each be seen as a change.
TEST(PopupContinue, ShowStopsPlayAndFadesInThenGivingUpLogsTheFailureAndReplays) {
    PopupScene s;
    s.level->started = true;
    s.level->currentLevel = 7;
    s.level->blocks = {3, -1, 3, 3};
    s.prefs->SetInt("CachedLevel", 7);
    ExpectFadeIn(s, s.popupContinue);
    EXPECT_FALSE(s.level->started);

    s.popupContinue->OnButtonCancel();
    EXPECT_TRUE(s.events.empty()) << "the outcome waits for the end of the fade";
    EXPECT_EQ(s.prefs->GetInt("CachedLevel"), 7);
    // The cancel button has already begun a hide, and this starts a second one over it. The single
    // event below therefore also shows that a restarted fade gives up only once.
    ExpectFadeOut(s, s.popupContinue, ContinueOutcome::GiveUp);
    EXPECT_EQ(s.events, std::vector<std::string>{"Fail_Level_7"});
    EXPECT_EQ(s.prefs->GetInt("CachedLevel"), -1) << "the snapshot is dropped";
    EXPECT_TRUE(s.level->blocks.empty()) << "the board is cleared for the replay";
    EXPECT_EQ(s.level->currentLevel, 7);
}

TEST(PopupContinue, ContinuingCostsFiveHundredStarsStoredAtOnce) {
    struct Case {
        int stars;
        bool pays;
        int left;
    };
    for (const Case c : {Case{499, false, 499}, Case{500, true, 0}, Case{1200, true, 700}}) {
        PopupScene s;
        s.popupContinue->Show();
        s.Frames(20);
        // After the controller's start, which reads the stored total.
        Text* label = s.scene.CreateObject("TextStar")->AddComponent<Text>();
        label->text = std::to_string(c.stars);
        s.game->parts().starCount = label;
        PlayProbe::SetStars(*s.game, c.stars);
        s.popupContinue->OnButtonContinue();
        EXPECT_EQ(s.game->wallet().stars(), c.left) << c.stars;
        EXPECT_EQ(label->text, std::to_string(c.left)) << c.stars;
        EXPECT_EQ(s.popupContinue->blocker->activeSelf(), c.pays) << c.stars;
        if (c.pays) {
            EXPECT_EQ(s.prefs->GetInt("TotalStar", -1), c.left) << "stored before the fade ends";
            EXPECT_EQ(s.popupContinue->TypeHide, ContinueOutcome::Continue);
        } else {
            EXPECT_FALSE(s.prefs->HasKey("TotalStar"));
        }
        s.Frames(20);
        EXPECT_EQ(s.popupContinue->gameObject()->activeSelf(), !c.pays) << c.stars;
        EXPECT_TRUE(s.events.empty()) << "continuing is not a give-up";
    }
}

// Two hides overlap, the second five frames into the first. Giving up and then continuing must log
// nothing, and giving up twice must log one failure, not two.
TEST(PopupContinue, TheLastHideDecidesAndItsOutcomeRunsOnce) {
    struct Case {
        ContinueOutcome first, second;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {ContinueOutcome::Continue, ContinueOutcome::GiveUp, {"Fail_Level_3"}},
        {ContinueOutcome::GiveUp, ContinueOutcome::Continue, {}},
        {ContinueOutcome::GiveUp, ContinueOutcome::GiveUp, {"Fail_Level_3"}},
    };
    for (const Case& c : cases) {
        PopupScene s;
        s.level->currentLevel = 3;
        s.popupContinue->Show();
        s.Frames(20);
        s.popupContinue->Hide(c.first);
        s.Frames(5);
        ExpectFadeOut(s, s.popupContinue, c.second);
        // Time for a leftover ending of the first hide to show itself as an extra event.
        s.Frames(30);
        EXPECT_EQ(s.events, c.events) << static_cast<int>(c.first) << " then " << static_cast<int>(c.second);
        EXPECT_EQ(s.popupContinue->TypeHide, c.second);
    }
}

TEST(PopupContinue, ShowDuringTheFadeOutKeepsThePopupUpAndDropsTheOutcome) {
    PopupScene s;
    s.popupContinue->Show();
    s.Frames(20);
    s.popupContinue->Hide(ContinueOutcome::GiveUp);
    s.Frames(5);
    s.popupContinue->Show();
    EXPECT_FALSE(s.popupContinue->blocker->activeSelf()) << "a blocker left up would swallow every press";
    s.Frames(40);
    EXPECT_TRUE(s.popupContinue->gameObject()->activeSelf());
    EXPECT_EQ(s.popupContinue->Group->alpha, 1.0f);
    EXPECT_TRUE(s.events.empty());
}

TEST(PopupContinue, HideToHomeOnlyClosesAndKeepsTypeHide) {
    PopupScene s;
    s.popupContinue->TypeHide = ContinueOutcome::GiveUp;
    s.popupContinue->Show();
    s.Frames(20);
    s.popupContinue->HideToHome();
    EXPECT_TRUE(s.popupContinue->blocker->activeSelf());
    s.Frames(20);
    EXPECT_FALSE(s.popupContinue->gameObject()->activeSelf());
    EXPECT_FALSE(s.popupContinue->blocker->activeSelf());
    EXPECT_TRUE(s.events.empty()) << "going home is not a give-up";
}

TEST(PopupVictory, FadesWithoutTouchingPlayAndItsButtonsChooseNextOrReplay) {
    PopupScene s;
    s.level->started = false;
    s.level->currentLevel = 7;
    s.level->blocks = {-1, -1, -1};
    ExpectFadeIn(s, s.popupVictory);
    EXPECT_FALSE(s.level->started);

    s.popupVictory->OnButtonRestart();
    EXPECT_EQ(s.popupVictory->typeHide(), VictoryOutcome::Replay);
    s.Frames(19);
    EXPECT_FALSE(s.popupVictory->gameObject()->activeSelf());
    EXPECT_EQ(s.level->currentLevel, 7) << "a replay";
    EXPECT_TRUE(s.level->blocks.empty());
    EXPECT_FALSE(s.prefs->HasKey("CurrentLevel")) << "a replay writes no level to open (it only undoes a win's)";

    s.popupVictory->Show();
    s.Frames(19);
    s.popupVictory->OnButtonNext();
    EXPECT_EQ(s.popupVictory->typeHide(), VictoryOutcome::NextLevel);
    EXPECT_TRUE(s.popupVictory->blocker->activeSelf());
    s.Frames(19);
    EXPECT_FALSE(s.popupVictory->gameObject()->activeSelf());
    EXPECT_FALSE(s.popupVictory->blocker->activeSelf());
    EXPECT_EQ(s.level->currentLevel, 8);
    EXPECT_EQ(s.prefs->GetInt("CurrentLevel"), 8);
}

// The fade counts scaled time: at scale 0 the 60 frames add nothing and alpha stays at 9/18. Back
// at scale 1, ten more frames make 19 and finish it from where it stood.
TEST(PopupVictory, FocusLossFreezesTheFade) {
    PopupScene s;
    s.popupVictory->Show();
    s.Frames(9);
    s.scene.time().timeScale = 0;
    s.Frames(60);
    EXPECT_NEAR(s.popupVictory->Group->alpha, 0.5f, 1e-3f);
    s.scene.time().timeScale = 1;
    s.Frames(10);
    EXPECT_EQ(s.popupVictory->Group->alpha, 1.0f);
}

}  // namespace
}  // namespace mw
