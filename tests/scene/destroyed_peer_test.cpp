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

// How the level can still be cleared with the object gone (the win is then stored).
enum class Clears {
    Never,   // not at all
    ByHint,  // by the hint booster, through the driver
    ByTap,   // by tapping the cubes in triples, through the driver
};

struct Gone {
    const char* object;
    Clears clears = Clears::ByHint;
    // No tap takes a cube into the tray while it is gone.
    bool tapsTakeNothing = false;
    // A hint crushes a triple before it goes, so that it goes in use.
    bool usedFirst = false;
};

const Gone kGone[] = {
    {"GameController", Clears::Never},   // the flow: no taps, no hints; the board still loads
    {"LevelController", Clears::Never},  // the board: nothing to load or clear
    {"PluginController"},  // the ads gateway
    {"AdsCanvas"},         // the gateway's blocker
    {"AnalyticsController"},
    {"AttributionTracking"},
    {"RemoteConfigLoader"},
    {"NotificationController"},
    {"Data"},
    {"SoundController"},
    {"PopupCanvas"},  // continue, victory, confirmation, level-complete card
    {"SettingCanvas"},
    {"HomeCanvas"},  // the home screen, the level selection, the skin shop
    {"PuzzleCanvas"},
    {"PuzzleFragmentCanvas"},
    {"ChallengeController"},
    {"ChallengeCanvas"},
    {"SaveNoticeCanvas"},
    // Play's own parts. The play screen: its labels, counters, combo panel and booster buttons go,
    // nothing is drawn in their place, and taps still clear the board.
    {"PlayCanvas", Clears::ByTap},
    // The main camera: no tap is cast at the stack, the hints still clear it.
    {"Main Camera", Clears::ByHint, true},
    // The tray with its slots: a tapped cube is refused and stays on the board; hints crush from the
    // board without the tray.
    {"Tray", Clears::ByHint, true},
    // One slot alone: the tray takes no more cubes either.
    {"Slot3", Clears::ByHint, true},
    // A crush's flying stars and the point they fly to: the crush goes on without them.
    {"Star1", Clears::ByHint},
    {"PositionStar", Clears::ByHint},
    // The explosions' parent, with the pool's effects a crush has made: the next crush makes new ones.
    {"Effects", Clears::ByHint, false, true},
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

        if (gone.usedFirst) {
            const int before = s.CubesOnBoard();
            ASSERT_EQ(s.Do("button OnButtonHint"), "");
            ASSERT_EQ(s.Do("frames 10"), "");
            ASSERT_LT(s.CubesOnBoard(), before);
        }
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
        if (gone.tapsTakeNothing) {
            EXPECT_TRUE(s.Tray().empty());
        }
        s.Do("button OnButtonHint");
        s.Do("key escape");
        s.Do("frames 30");
        s.Do("key escape");
        s.Do("frames 30");

        if (gone.clears == Clears::Never) {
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
        if (gone.clears == Clears::ByTap)
            ASSERT_EQ(test::WinByTaps(s), "");
        else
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
