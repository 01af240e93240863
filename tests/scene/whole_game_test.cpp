// Whole games on the real play scene, driven only through the driver's commands and read through its
// dump, as a script would: a full tray and the continue popup (paying stars, giving up), a timed
// level running out, and a level won cube by cube, its coins on the level-complete card, and on to the
// next one.
#include "PlaySceneFixture.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefIntArray.h"
#include "platform/ui/Text.h"
#include "progress/Data.h"
#include "screens/PopupComplete.h"
#include "session_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace mw {
namespace {

using test::FillTrayWithoutTriple;
using test::PlaySession;
using test::StartOn;
using test::StoredInt;
using test::StoredText;

// The checks stay in a macro because a fatal gtest assertion returns from the function it expands
// in. Here that is the test body itself, so a board that never starts ends the test at once. The
// do/while makes the two checks one statement.
#define REQUIRE_PLAY_LOOP(s)                                              \
    do {                                                                  \
        ASSERT_TRUE((s).HasPlayLoop()) << "the dump has no tray";         \
        ASSERT_TRUE((s).WaitForPlay()) << "the board never started play"; \
    } while (false)

// The data folder is declared before the session, so members are destroyed in reverse order and
// the session ends while its folder still exists.
struct FullTray : ::testing::Test {
    test::SceneDataFolder data;
    std::unique_ptr<PlaySession> s;
    std::string snapshotBefore;

    // Starts a session on level 4 with the given stars. A failed assertion here leaves only this
    // function and not the test, so each test must look at HasFatalFailure() right after the call.
    void Open(int stars) {
        s = std::make_unique<PlaySession>(data.path(), StartOn(4, stars));
        ASSERT_TRUE(s->HasPlayLoop()) << "the dump has no tray";
        ASSERT_TRUE(s->WaitForPlay()) << "the board never started play";
    }
};

TEST_F(FullTray, SeventhCubeOpensTheContinuePopupAndWritesNoSnapshot) {
    Open(0);
    if (HasFatalFailure()) return;
    std::set<int> values;
    for (int v : s->Grid())
        if (v >= 1) values.insert(v);
    // Three pictures would not do: after six cubes the tray could hold two of each, and any
    // seventh would make a triple. With a fourth picture, seven cubes fit with no picture reaching
    // three.
    ASSERT_GE(values.size(), 4u) << "level 4 should hold at least four pictures";

    // Six cubes, each writing the snapshot; the seventh stops play under the popup.
    std::string lastTray;
    for (int i = 0; i < 6; ++i) {
        std::set<int> v2;
        ASSERT_TRUE([&] {
            // Pictures not yet in the tray are tried first, then those held once, so no third cube
            // of a picture is ever taken. With exactly four pictures the first four cubes all
            // differ, and the fifth and sixth make pairs.
            for (int wanted : {0, 1})
                for (int v : values)
                    if (s->TrayCount(v) == wanted && s->TakeCube(v) >= 0) return true;
            return false;
        }()) << "cube " << i + 1;
        const nlohmann::json d = s->Dump();
        EXPECT_EQ(StoredInt(d, "CachedLevel", -1), 4);
        EXPECT_EQ(d["tray"].size(), static_cast<size_t>(i + 1));
        // Overwritten on each pass, so after the loop it holds the tray text stored with the sixth
        // cube. The seventh must leave that text as it is.
        lastTray = StoredText(d, "CachedLevelSelect");
    }
    EXPECT_FALSE(s->PopupShown("PopupContinue"));
    const std::string lastGrid = StoredText(s->Dump(), "CachedLevelData");
    bool took = false;
    // The seventh cube must also avoid a triple, hence a count of at most one. Once `took` is set,
    // the short circuit stops further takes, so exactly one cube moves.
    for (int v : values)
        if (!took && s->TrayCount(v) <= 1 && s->TakeCube(v) >= 0) took = true;
    ASSERT_TRUE(took);

    const nlohmann::json d = s->Dump();
    EXPECT_EQ(d["tray"].size(), 7u);
    EXPECT_TRUE(s->PopupShown("PopupContinue"));
    EXPECT_FALSE(d["level"]["started"].get<bool>());
    EXPECT_EQ(StoredText(d, "CachedLevelSelect"), lastTray) << "a full tray is not saved";
    EXPECT_EQ(StoredText(d, "CachedLevelData"), lastGrid);
    // Counted before the refused take, so the check after it shows that the board did not change
    // either, whatever the command answered.
    const int cubes = s->CubesOnBoard();
    EXPECT_NE(s->TakeCube(*values.begin()), 0) << "no cube is taken under the popup";
    EXPECT_EQ(s->CubesOnBoard(), cubes);
}

TEST_F(FullTray, FiveHundredStarsContinueEmptyTheTrayAndGiveAMinute) {
    Open(600);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(FillTrayWithoutTriple(*s));
    ASSERT_TRUE(s->PopupShown("PopupContinue"));
    ASSERT_EQ(s->Do("frames 20"), "");
    // Read after the 20 frames and just before the button, so that the later difference comes from
    // the continue and the frames that follow it.
    const float timePush = s->Counters()["TimePush"].get<float>();

    ASSERT_EQ(s->Do("button OnButtonContinue"), "");
    nlohmann::json d = s->Dump();
    // Paid, and the hints that empty the tray already counted: 100 and a combo of 1 + 2 + 3 + 4 at least.
    EXPECT_GE(d["counters"]["TotalStar"].get<int>(), 110);
    // No frame has run since the press, so stored and live stars agree only if the button's own
    // handling wrote them. Starting from 600, the 500 paid leave 100, and the combo adds at least
    // 10.
    EXPECT_EQ(StoredInt(d, "TotalStar", -1), d["counters"]["TotalStar"].get<int>())
        << "the price is stored the moment it is paid";

    ASSERT_EQ(s->Do("frames 60"), "");
    d = s->Dump();
    EXPECT_FALSE(s->PopupShown("PopupContinue"));
    EXPECT_TRUE(d["level"]["started"].get<bool>());
    EXPECT_EQ(d["tray"], nlohmann::json::array());
    // The continue takes 60 off TimePush: a value of 200 before the press must read about 140 now.
    // The tolerance of half a unit allows for small drift over the frames in between.
    EXPECT_NEAR(d["counters"]["TimePush"].get<float>(), timePush - 60.0f, 0.5f);
    // Four groups cleared by hints, a combo of 1 + 2 + 3 + 4 at least.
    EXPECT_GE(d["counters"]["TotalStar"].get<int>(), 110);
    EXPECT_EQ(StoredInt(d, "TotalStar", -1), d["counters"]["TotalStar"].get<int>());
}

TEST_F(FullTray, TooFewStarsLeaveThePopupUp) {
    // One star short of the price of 500, which pins the exact boundary.
    Open(499);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(FillTrayWithoutTriple(*s));
    ASSERT_EQ(s->Do("frames 20"), "");
    // The command itself is accepted, as the empty answer shows, even though nothing can be
    // bought. The refusal shows only in the state checked below: the popup, the stars and the
    // tray.
    ASSERT_EQ(s->Do("button OnButtonContinue"), "");
    ASSERT_EQ(s->Do("frames 60"), "");
    EXPECT_TRUE(s->PopupShown("PopupContinue"));
    EXPECT_EQ(s->Counters()["TotalStar"], 499);
    EXPECT_EQ(s->Tray().size(), 7u);
}

TEST_F(FullTray, GivingUpLogsTheFailureAndReplaysTheLevel) {
    Open(0);
    if (HasFatalFailure()) return;
    const int cubesAtStart = s->CubesOnBoard();
    ASSERT_TRUE(FillTrayWithoutTriple(*s));
    ASSERT_EQ(s->Do("frames 20"), "");
    ASSERT_EQ(s->Do("button OnButtonCancel"), "");
    ASSERT_EQ(s->Do("frames 30"), "");
    EXPECT_FALSE(s->PopupShown("PopupContinue"));
    // Exactly one, so a failure logged twice on the way out of the popup would be caught as well.
    EXPECT_EQ(std::count(s->events.begin(), s->events.end(), "Fail_Level_4"), 1);
    EXPECT_EQ(s->Dump()["level"]["number"], 4);
    EXPECT_EQ(s->Dump()["tray"], nlohmann::json::array());
    // The stored values are read only once play has started again, when the fresh board has become
    // the level in progress.
    ASSERT_TRUE(s->WaitForPlay());
    const nlohmann::json d = s->Dump();
    EXPECT_EQ(StoredText(d, "CachedLevelSelect"), "") << "the lost tray is dropped with its snapshot";
    EXPECT_EQ(StoredInt(d, "CachedLevel", -1), 4) << "the fresh board is the level in progress";
    // A lower bound rather than equality with the first board. The earlier count appears only in
    // the message, to help when this fails.
    EXPECT_GE(s->CubesOnBoard(), 15) << "a fresh board of level 4 (" << cubesAtStart << " before)";
}

// The time limit of level `n` in the shipped level list (after its four header lines).
int ShippedTimeLimit(int n) {
    std::ifstream file(std::filesystem::path(MARLOWIN_SOURCE_DIR) / "content" / "Catalogue" / "Levels.txt");
    std::string line;
    // Reads 4 + n lines and keeps the last one: for level 6 that is the tenth line. If the file
    // cannot be opened, the line stays empty and std::stoi below throws.
    for (int i = 0; i < 4 + n && std::getline(file, line); ++i) {
    }
    // The limit is the third comma-separated field, between the second and third commas. In a row
    // such as "6,x,90,y" the commas sit at 1, 3 and 6, so two characters are taken from position
    // 4, giving 90.
    const size_t a = line.find(','), b = line.find(',', a + 1), c = line.find(',', b + 1);
    return std::stoi(line.substr(b + 1, c - b - 1));
}

TEST(WholeGame, TimedLevelRunningOutOpensTheContinuePopup) {
    const int limit = ShippedTimeLimit(6);
    ASSERT_GE(limit, 10) << "level 6 is a timed level";
    test::SceneDataFolder data;
    PlaySession s(data.path(), StartOn(6));
    REQUIRE_PLAY_LOOP(s);
    EXPECT_EQ(s.Counters()["MaxTime"], limit);
    // The two waits straddle the limit. With a limit of 90, play must still be running at about 89
    // seconds and be stopped under the popup at about 91.
    ASSERT_EQ(s.Do("wait " + std::to_string(limit - 1)), "");
    EXPECT_FALSE(s.PopupShown("PopupContinue"));
    EXPECT_TRUE(s.Started());
    ASSERT_EQ(s.Do("wait 2"), "");
    EXPECT_TRUE(s.PopupShown("PopupContinue"));
    EXPECT_FALSE(s.Started());
}

// Returns null when the scene has no such object or the object lacks the component, so callers
// assert on the result before using it.
PopupComplete* Card(PlaySession& s) {
    SceneObject* object = s.scene.Find("PopupComplete");
    return object != nullptr ? object->GetComponent<PopupComplete>() : nullptr;
}

// Level 2 won cube by cube; the win pays the coins (more the first time), next shows them on the
// level-complete card, whose continue loads level 3. Level 2 offers no interstitial.
TEST(WholeGame, LevelWonCubeByCubePaysOnTheCompleteCardThenTheNextLevel) {
    struct Case {
        const char* what;
        bool replay;
        int coins;
    };
    // The sums give 102 coins for a first completion and 13 for a replay. With the 40 stored at
    // the start, the balance must read 142 or 53.
    for (const Case c : {Case{"first completion", false, 2 * 2 + 98}, Case{"replay", true, 2 * 2 + 9}}) {
        SCOPED_TRACE(c.what);
        test::SceneDataFolder data;
        PlaySession s(data.path(), [c](PrefStore& store) {
            // The common start settings go in first and the coins are added on top. For the
            // replay, listing level 2 among the completed ones is what selects the smaller reward.
            StartOn(2, 10)(store);
            store.SetInt("Coin", 40);
            if (c.replay) PrefIntArray::SetIntArray(store, "CompleteLevel", std::vector<std::int32_t>{1, 2});
        });
        REQUIRE_PLAY_LOOP(s);
        ASSERT_EQ(test::WinByTaps(s), "");
        ASSERT_EQ(s.Do("wait 2.5"), "");

        nlohmann::json d = s.Dump();
        EXPECT_EQ(std::count(s.events.begin(), s.events.end(), "Complete_Level_2"), 1);
        ASSERT_NE(Data::Instance, nullptr);
        EXPECT_NE(std::find(Data::Instance->unlockedLevels.begin(), Data::Instance->unlockedLevels.end(), 3),
                  Data::Instance->unlockedLevels.end());
        // Ten to start with, the matches' combo stars, and 150 for the victory.
        const int stars = d["counters"]["TotalStar"].get<int>();
        EXPECT_GE(stars, 10 + 150 + 4);
        EXPECT_EQ(StoredInt(d, "TotalStar", -1), stars);
        EXPECT_EQ(StoredInt(d, "CachedLevel", -1), -1);
        EXPECT_TRUE(s.PopupShown("PopupVictory"));
        // Checked before the next button is pressed, so the coins do not depend on the player
        // going through the card. The same total is checked twice more below, to catch a second
        // payment.
        EXPECT_EQ(StoredInt(d, "Coin", -1), 40 + c.coins) << "the win is paid when the board is cleared";
        EXPECT_EQ(StoredInt(d, "CurrentLevel", -1), 3) << "and the next level is the one to open";

        ASSERT_EQ(s.Do("button OnButtonNext"), "");
        ASSERT_EQ(s.Do("frames 30"), "");
        d = s.Dump();
        EXPECT_FALSE(s.PopupShown("PopupVictory"));
        EXPECT_EQ(d["counters"]["coin"], 40 + c.coins);
        EXPECT_EQ(StoredInt(d, "Coin", -1), 40 + c.coins);
        EXPECT_EQ(d["level"]["number"], 2) << "the card stands between the win and the next level";
        PopupComplete* card = Card(s);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->gameObject()->activeInHierarchy());
        EXPECT_TRUE(s.PopupShown(card->gameObject()->name())) << "the dump lists the card";
        EXPECT_EQ(card->coinText->text, "+" + std::to_string(c.coins));
        EXPECT_EQ(card->textList[1]->GetComponentInChildren<Text>(true)->text, "Level Complete");
        // A non-empty answer means that the command was refused. Only half a second later, with
        // the show sequence over, is the same command accepted.
        EXPECT_NE(s.Do("button OnButtonContinue"), "") << "the continue button comes last";

        ASSERT_EQ(s.Do("wait 0.5"), "");
        ASSERT_EQ(s.Do("button OnButtonContinue"), "");
        ASSERT_EQ(s.Do("frames 10"), "");
        d = s.Dump();
        // Loading level 3 is the first interstitial opportunity from level 3 on; the game, the
        // card's hide with it, stands still until the ad is closed.
        EXPECT_EQ(d["ads"]["showing"], "interstitial");
        // The card's hide cannot finish while the ad is up, so the ad is closed first and the 40
        // frames after it let the hide run to its end.
        ASSERT_EQ(s.Do("wait 3.2"), "");
        ASSERT_EQ(s.Do("button OnButtonCloseAd"), "");
        ASSERT_EQ(s.Do("frames 40"), "");
        d = s.Dump();
        EXPECT_FALSE(card->gameObject()->activeInHierarchy());
        EXPECT_EQ(d["level"]["number"], 3);
        EXPECT_EQ(StoredInt(d, "CurrentLevel", -1), 3);
        EXPECT_EQ(StoredInt(d, "Coin", -1), 40 + c.coins) << "paid once";
        EXPECT_FALSE(d["prefs"].contains("Review")) << "no rating step before level 5";
        ASSERT_TRUE(s.WaitForPlay());
        EXPECT_GT(s.CubesOnBoard(), 0);
    }
}

}  // namespace
}  // namespace mw
