// The real play scene with one of its objects destroyed while every other one lives, played on as
// a player would: a level loaded, cubes tapped, a hint, the board cleared, the victory's next. What
// pointed at the destroyed object skips it; nothing reads it after it is gone (the sanitizer build
// runs this too) and the game goes on where it still can.
#include "PlaySceneFixture.h"
#include "platform/core/SceneObject.h"
#include "session_moves.h"

#include <gtest/gtest.h>

#include <string>

namespace mw {
namespace {

struct Gone {
    const char* object;
    // With it gone, the level can still be cleared by hints and the win is stored.
    bool stillWins;
};

const Gone kGone[] = {
    {"GameController", false},   // the flow: no taps, no hints; the board still loads
    {"LevelController", false},  // the board: nothing to load or clear
    {"PluginController", true},  // the ads gateway
    {"AdsCanvas", true},         // the gateway's blocker
    {"AnalyticsController", true},
    {"AttributionTracking", true},
    {"RemoteConfigLoader", true},
    {"NotificationController", true},
    {"Data", true},
    {"SoundController", true},
    {"PopupCanvas", true},  // continue, victory, confirmation, level-complete card
    {"SettingCanvas", true},
    {"HomeCanvas", true},  // the home screen, the level selection, the skin shop
    {"PuzzleCanvas", true},
    {"PuzzleFragmentCanvas", true},
    {"ChallengeController", true},
    {"ChallengeCanvas", true},
    {"SaveNoticeCanvas", true},
};

// Through every screen there is a button to, and back, whatever is still there to press.
void VisitTheScreens(test::PlaySession& s) {
    for (const char* press : {"OnButtonChallenge", "OnButtonBack", "ShowPopupSetting", "OnButtonHome", "OnButtonLevels",
                              "OnButtonBack", "OnButtonChallenge", "OnButtonBack", "OnButtonPuzzle", "OnButtonBack",
                              "OnButtonSkin", "HideFx", "OnButtonContinue"}) {
        s.Do(std::string("button ") + press);
        s.Do("wait 1");
    }
}

TEST(DestroyedPeer, EachPlayObjectGoneWhileTheOthersLiveTheGamePlaysOnWithoutIt) {
    for (const Gone& gone : kGone) {
        SCOPED_TRACE(gone.object);
        test::SceneDataFolder data;
        test::PlaySession s(data.path(), test::WithHints(test::StartOn(4)));
        s.LeaveHome();
        ASSERT_TRUE(s.WaitForPlay());

        SceneObject* object = s.scene.Find(gone.object);
        ASSERT_NE(object, nullptr) << "the scene has no " << gone.object;
        s.scene.Destroy(object);
        ASSERT_EQ(s.Do("frames 2"), "");
        ASSERT_EQ(s.scene.Find(gone.object), nullptr);

        // A script's command may say that its target is missing; it must not bring the game down. The
        // dump may lack what went with the object, so the taps go by cell.
        s.Do("level 5");
        s.Do("frames 300");
        for (int cell = 0; cell < 40; cell += 7) s.Do("tap-cube " + std::to_string(cell));
        s.Do("button OnButtonHint");
        s.Do("key escape");
        s.Do("frames 30");
        s.Do("key escape");
        s.Do("frames 30");

        if (!gone.stillWins) {
            const nlohmann::json level = s.Dump()["level"];
            // Without the gameplay controller the board is still built; without the board, nothing is.
            if (!level.is_null()) {
                EXPECT_EQ(level["number"], 5);
            }
            EXPECT_EQ(s.Do("frames 120"), "");
            VisitTheScreens(s);
            continue;
        }
        ASSERT_TRUE(s.WaitForPlay(600));
        ASSERT_EQ(test::FinishThroughInterruptions(s), "");
        EXPECT_EQ(s.CubesOnBoard(), 0);
        ASSERT_EQ(s.Do("wait 3"), "");
        // The win is stored with the board's clearing, whoever else is missing.
        EXPECT_EQ(test::StoredInt(s.Dump(), "CurrentLevel", 0), 6);
        // Without the result popups there is no way on from the cleared board.
        const std::string next = test::NextLevelAfterWin(s);
        if (std::string(gone.object) == "PopupCanvas")
            EXPECT_NE(next, "");
        else
            EXPECT_EQ(next, "");
        VisitTheScreens(s);
    }
}

}  // namespace
}  // namespace mw
