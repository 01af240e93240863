// The home screen's paths and the challenge stage's screen in the real scene, driven as a script
// drives them: the settings opened from the home screen close back to it, PLAY leaves a stage for the
// level it names, the play screen's bars stay hidden under the home screen, and a stage shows its
// own screen (no hint, no clock, no tray; the escape booster in the undo's place).
#include "PlaySceneFixture.h"
#include "session_moves.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mw {
namespace {

using test::PlaySession;
using test::SceneDataFolder;

bool HomeShown(const PlaySession& s) { return PlaySession::HomeShown(s.Dump()); }

// The home screen of a returning player, its play button shown.
void WaitForHome(PlaySession& s) {
    for (int i = 0; i < 120 && !PlaySession::HomePlayShown(s.Dump()); ++i) ASSERT_EQ(s.Do("frames 1"), "");
    ASSERT_TRUE(PlaySession::HomePlayShown(s.Dump()));
}

bool SettingsShown(const PlaySession& s) { return s.Dump()["screens"]["settings"]["shown"].get<bool>(); }

TEST(HomePaths, SettingsOpenedFromHomeCloseBackToIt) {
    // Each way of closing the settings without choosing somewhere else to go.
    for (const char* close : {"key escape", "button OnButtonBack"}) {
        SCOPED_TRACE(close);
        SceneDataFolder data;
        PlaySession s(data.path(), test::StartOn(8));
        WaitForHome(s);
        ASSERT_EQ(s.Do("button OnButtonSetting"), "");
        ASSERT_EQ(s.Do("wait 0.6"), "");
        ASSERT_TRUE(SettingsShown(s));
        ASSERT_EQ(s.Do(close), "");
        ASSERT_EQ(s.Do("wait 1"), "");
        EXPECT_FALSE(SettingsShown(s));
        EXPECT_TRUE(HomeShown(s)) << "the home screen it was opened from";
        EXPECT_FALSE(s.Started()) << "play still waits under the home screen";
    }
}

// Opened from play, the settings still close back to play.
TEST(HomePaths, SettingsOpenedFromPlayCloseToPlay) {
    SceneDataFolder data;
    PlaySession s(data.path(), test::StartOn(8));
    ASSERT_TRUE(s.WaitForPlay());
    ASSERT_EQ(s.Do("button ShowPopupSetting"), "");
    ASSERT_EQ(s.Do("wait 0.6"), "");
    ASSERT_EQ(s.Do("key escape"), "");
    ASSERT_EQ(s.Do("wait 1"), "");
    EXPECT_FALSE(HomeShown(s));
    EXPECT_TRUE(s.Started());
}

TEST(HomePaths, PlayLeavesAStageForTheLevelItNames) {
    SceneDataFolder data;
    PlaySession s(data.path(), test::StartOn(8));
    ASSERT_TRUE(s.WaitForPlay());
    ASSERT_EQ(s.Do("challenge-stage 2"), "");
    ASSERT_TRUE(s.WaitForPlay());
    ASSERT_EQ(s.Dump()["level"]["label"], "Stage 2");
    ASSERT_EQ(s.Do("button ShowPopupSetting"), "");
    ASSERT_EQ(s.Do("wait 0.6"), "");
    ASSERT_EQ(s.Do("button OnButtonHome"), "");
    WaitForHome(s);
    ASSERT_EQ(s.Do("button OnButtonContinue"), "");
    ASSERT_TRUE(s.WaitForPlay());
    EXPECT_EQ(s.Dump()["level"]["label"], "Level 8");
    EXPECT_EQ(s.Dump()["challenge"]["stage"], nullptr) << s.Dump()["challenge"].dump();
}

// The top bar and the boosters do not stand behind the home screen: a press on them is refused as
// hidden until PLAY.
TEST(HomePaths, ThePlayScreensBarsAreHiddenUnderTheHomeScreen) {
    SceneDataFolder data;
    PlaySession s(data.path(), test::StartOn(8));
    WaitForHome(s);
    for (const char* button : {"button OnButtonRestart", "button OnButtonHint", "button ShowPopupSetting"})
        EXPECT_NE(s.Do(button).find("hidden"), std::string::npos) << button;
    ASSERT_EQ(s.Do("button OnButtonContinue"), "");
    ASSERT_TRUE(s.WaitForPlay());
    EXPECT_EQ(s.Do("button ShowPopupSetting"), "");
}

// The stars of a crush wait at the star counter; under the home screen they are hidden with it.
TEST(HomePaths, TheCrushStarsWaitingAtTheCounterAreHiddenUnderTheHomeScreen) {
    SceneDataFolder data;
    PlaySession s(data.path(), test::StartOn(8));
    ASSERT_TRUE(s.WaitForPlay());
    ASSERT_EQ(s.Do("button OnButtonHint"), "");
    ASSERT_EQ(s.Do("wait 1.5"), "");  // the crush's stars have flown to the counter
    std::vector<SceneObject*> stars;
    for (int i = 0; i < 3; ++i) stars.push_back(s.scene.Find("Star" + std::to_string(i)));
    for (SceneObject* star : stars) ASSERT_TRUE(star != nullptr && star->activeInHierarchy());
    ASSERT_EQ(s.Do("button ShowPopupSetting"), "");
    ASSERT_EQ(s.Do("wait 0.6"), "");
    ASSERT_EQ(s.Do("button OnButtonHome"), "");
    WaitForHome(s);
    for (SceneObject* star : stars) EXPECT_FALSE(star->activeInHierarchy());
    ASSERT_EQ(s.Do("button OnButtonContinue"), "");
    ASSERT_TRUE(s.WaitForPlay());
    for (SceneObject* star : stars) EXPECT_TRUE(star->activeInHierarchy());
}

TEST(StageScreen, AStageShowsNoHintClockOrTrayAndItsOwnEscapeBooster) {
    SceneDataFolder data;
    PlaySession s(data.path(), test::StartOn(8));
    ASSERT_TRUE(s.WaitForPlay());
    EXPECT_NE(s.Do("button OnButtonEscape").find("hidden"), std::string::npos) << "a level has no escape booster";
    ASSERT_EQ(s.Do("challenge-stage 2"), "");
    ASSERT_TRUE(s.WaitForPlay());
    const int hints = s.Counters()["CountHint"];
    EXPECT_NE(s.Do("button OnButtonHint").find("hidden"), std::string::npos);
    EXPECT_NE(s.Do("button OnButtonUndo").find("hidden"), std::string::npos);
    EXPECT_EQ(s.Counters()["CountHint"], hints);
    for (const char* part : {"ClockPill", "TrayPanel"}) {
        SceneObject* object = s.scene.Find(part);
        ASSERT_NE(object, nullptr) << part;
        EXPECT_FALSE(object->activeInHierarchy()) << part;
    }
    SceneObject* marks = s.scene.Find("WrongMoves");
    ASSERT_NE(marks, nullptr);
    EXPECT_TRUE(marks->activeInHierarchy());
    // The escape booster shows the cubes it would send off; after its advertisement they leave.
    SceneObject* escape = s.scene.Find("ButtonEscape");
    ASSERT_NE(escape, nullptr);
    SceneObject* count = escape->Find("Count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetComponent<Text>()->text, "3");
    const int before = s.Dump()["challenge"]["cubesLeft"];
    ASSERT_GT(before, 3);
    ASSERT_EQ(s.Do("wait 2"), "") << "the rewarded ad loads";
    ASSERT_EQ(s.Do("button OnButtonEscape"), "");
    ASSERT_EQ(s.Do("frames 2"), "");
    EXPECT_EQ(s.Dump()["ads"]["showing"], "rewarded");
    ASSERT_EQ(s.Do("wait 5.5"), "");
    ASSERT_EQ(s.Do("button OnButtonCloseAd"), "");
    ASSERT_EQ(s.Do("wait 1"), "");
    EXPECT_EQ(s.Dump()["challenge"]["cubesLeft"], before - 3);
    // Back on the level, the level's screen comes back.
    ASSERT_EQ(s.Do("button ShowPopupSetting"), "");
    ASSERT_EQ(s.Do("wait 0.6"), "");
    ASSERT_EQ(s.Do("button OnButtonHome"), "");
    WaitForHome(s);
    ASSERT_EQ(s.Do("button OnButtonContinue"), "");
    ASSERT_TRUE(s.WaitForPlay());
    EXPECT_EQ(s.Do("button OnButtonHint").find("hidden"), std::string::npos);
    EXPECT_TRUE(s.scene.Find("TrayPanel")->activeInHierarchy());
}

// The top bar's feature buttons stand from the level each unlocks at: none on the tutorial's level.
TEST(FeatureButtons, EachStandsFromItsUnlockLevel) {
    struct Case {
        int level;
        bool skin;
        bool challenge;
    };
    for (const Case c : {Case{1, false, false}, Case{2, true, false}, Case{4, true, true}}) {
        SCOPED_TRACE(c.level);
        SceneDataFolder data;
        PlaySession s(data.path(), c.level == 1 ? std::function<void(PrefStore&)>() : test::StartOn(c.level));
        ASSERT_TRUE(s.WaitForPlay());
        EXPECT_EQ(s.Do("button OnButtonSkin").find("hidden") == std::string::npos, c.skin);
        ASSERT_EQ(s.Do("frames 30"), "");
        EXPECT_EQ(s.Do("button ButtonChallengeTop").find("hidden") == std::string::npos, c.challenge);
    }
}

}  // namespace
}  // namespace mw
