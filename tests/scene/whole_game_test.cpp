// Whole games on the real play scene, driven only through the driver's commands and read through its
// dump, as a script would: a full tray and the continue popup (paying stars, giving up), a timed
// level running out, and a level won cube by cube on to the next one.
#include "PlaySceneFixture.h"
#include "progress/Data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace mw {
namespace {

using test::PlaySession;

// A store that starts on `level`, past the tutorial, with `stars`.
std::function<void(PrefStore&)> StartOn(int level, int stars = 0) {
    return [level, stars](PrefStore& store) {
        store.SetInt("CurrentLevel", level);
        store.SetInt("Tutorial", 1);
        store.SetInt("TotalStar", stars);
    };
}

int StoredInt(const nlohmann::json& dump, const std::string& key, int otherwise) {
    const nlohmann::json& prefs = dump["prefs"];
    return prefs.contains(key) ? prefs[key]["value"].get<int>() : otherwise;
}
std::string StoredText(const nlohmann::json& dump, const std::string& key) {
    const nlohmann::json& prefs = dump["prefs"];
    return prefs.contains(key) ? prefs[key]["value"].get<std::string>() : std::string();
}

#define REQUIRE_PLAY_LOOP(s)                                              \
    do {                                                                  \
        ASSERT_TRUE((s).HasPlayLoop()) << "the dump has no tray";         \
        ASSERT_TRUE((s).WaitForPlay()) << "the board never started play"; \
    } while (false)

// Takes cubes without ever making a triple until the tray holds seven. False when the board does not
// allow it (fewer than four values, or none reachable).
bool FillTrayWithoutTriple(PlaySession& s) {
    for (int taken = 0; taken < 7; ++taken) {
        std::set<int> values;
        for (int v : s.Grid())
            if (v >= 1) values.insert(v);
        bool took = false;
        // Values the tray does not hold yet first, so that the pairs come last.
        for (int wanted : {0, 1})
            for (int v : values)
                if (!took && s.TrayCount(v) == wanted && s.TakeCube(v) >= 0) took = true;
        if (!took) return false;
    }
    return true;
}

struct FullTray : ::testing::Test {
    test::SceneDataFolder data;
    std::unique_ptr<PlaySession> s;
    std::string snapshotBefore;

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
    ASSERT_GE(values.size(), 4u) << "level 4 should hold at least four pictures";

    // Six cubes, each writing the snapshot; the seventh stops play under the popup.
    std::string lastTray;
    for (int i = 0; i < 6; ++i) {
        std::set<int> v2;
        ASSERT_TRUE([&] {
            for (int wanted : {0, 1})
                for (int v : values)
                    if (s->TrayCount(v) == wanted && s->TakeCube(v) >= 0) return true;
            return false;
        }()) << "cube " << i + 1;
        const nlohmann::json d = s->Dump();
        EXPECT_EQ(StoredInt(d, "CachedLevel", -1), 4);
        EXPECT_EQ(d["tray"].size(), static_cast<size_t>(i + 1));
        lastTray = StoredText(d, "CachedLevelSelect");
    }
    EXPECT_FALSE(s->PopupShown("PopupContinue"));
    const std::string lastGrid = StoredText(s->Dump(), "CachedLevelData");
    bool took = false;
    for (int v : values)
        if (!took && s->TrayCount(v) <= 1 && s->TakeCube(v) >= 0) took = true;
    ASSERT_TRUE(took);

    const nlohmann::json d = s->Dump();
    EXPECT_EQ(d["tray"].size(), 7u);
    EXPECT_TRUE(s->PopupShown("PopupContinue"));
    EXPECT_FALSE(d["level"]["started"].get<bool>());
    EXPECT_EQ(StoredText(d, "CachedLevelSelect"), lastTray) << "a full tray is not saved";
    EXPECT_EQ(StoredText(d, "CachedLevelData"), lastGrid);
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
    const float timePush = s->Counters()["TimePush"].get<float>();

    ASSERT_EQ(s->Do("button OnButtonContinue"), "");
    nlohmann::json d = s->Dump();
    EXPECT_EQ(d["counters"]["TotalStar"], 100);
    EXPECT_EQ(StoredInt(d, "TotalStar", -1), 100) << "the price is stored the moment it is paid";

    ASSERT_EQ(s->Do("frames 60"), "");
    d = s->Dump();
    EXPECT_FALSE(s->PopupShown("PopupContinue"));
    EXPECT_TRUE(d["level"]["started"].get<bool>());
    EXPECT_EQ(d["tray"], nlohmann::json::array());
    EXPECT_NEAR(d["counters"]["TimePush"].get<float>(), timePush - 60.0f, 0.5f);
    // Four groups cleared by hints, a combo of 1 + 2 + 3 + 4 at least.
    EXPECT_GE(d["counters"]["TotalStar"].get<int>(), 110);
    EXPECT_EQ(StoredInt(d, "TotalStar", -1), d["counters"]["TotalStar"].get<int>());
}

TEST_F(FullTray, TooFewStarsLeaveThePopupUp) {
    Open(499);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(FillTrayWithoutTriple(*s));
    ASSERT_EQ(s->Do("frames 20"), "");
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
    EXPECT_EQ(std::count(s->events.begin(), s->events.end(), "Fail_Level_4"), 1);
    const nlohmann::json d = s->Dump();
    EXPECT_EQ(StoredInt(d, "CachedLevel", -1), -1) << "the snapshot is dropped";
    EXPECT_EQ(d["level"]["number"], 4);
    EXPECT_EQ(d["tray"], nlohmann::json::array());
    ASSERT_TRUE(s->WaitForPlay());
    EXPECT_GE(s->CubesOnBoard(), 15) << "a fresh board of level 4 (" << cubesAtStart << " before)";
}

TEST(WholeGame, TimedLevelRunningOutOpensTheContinuePopup) {
    test::SceneDataFolder data;
    PlaySession s(data.path(), StartOn(6));
    REQUIRE_PLAY_LOOP(s);
    EXPECT_EQ(s.Counters()["MaxTime"], 100);
    ASSERT_EQ(s.Do("wait 99"), "");
    EXPECT_FALSE(s.PopupShown("PopupContinue"));
    EXPECT_TRUE(s.Started());
    ASSERT_EQ(s.Do("wait 2"), "");
    EXPECT_TRUE(s.PopupShown("PopupContinue"));
    EXPECT_FALSE(s.Started());
}

TEST(WholeGame, LevelWonCubeByCubeLeadsToTheNextLevel) {
    test::SceneDataFolder data;
    PlaySession s(data.path(), StartOn(2, 10));
    REQUIRE_PLAY_LOOP(s);

    // Complete what the tray holds first; start a new picture only when no partner can be reached.
    for (int step = 0; step < 200 && s.CubesOnBoard() > 0; ++step) {
        std::map<int, int> inTray;
        for (const auto& c : s.Tray()) ++inTray[c["value"].get<int>()];
        std::vector<int> order;
        for (const auto& [v, n] : inTray) order.push_back(v);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return inTray[a] > inTray[b]; });
        for (int v : s.Grid())
            if (v >= 1 && std::find(order.begin(), order.end(), v) == order.end()) order.push_back(v);
        bool took = false;
        for (int v : order)
            if (!took && s.TakeCube(v) >= 0) took = true;
        if (!took) {
            ASSERT_EQ(s.Do("drag 200 400 340 420 0.3"), "") << "turn the stack to see more";
        }
        ASSERT_FALSE(s.PopupShown("PopupContinue")) << "the tray filled up";
    }
    ASSERT_EQ(s.CubesOnBoard(), 0);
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

    ASSERT_EQ(s.Do("button OnButtonNext"), "");
    ASSERT_EQ(s.Do("frames 30"), "");
    d = s.Dump();
    EXPECT_FALSE(s.PopupShown("PopupVictory"));
    EXPECT_EQ(d["level"]["number"], 3);
    EXPECT_EQ(StoredInt(d, "CurrentLevel", -1), 3);
    ASSERT_TRUE(s.WaitForPlay());
    EXPECT_GT(s.CubesOnBoard(), 0);
}

}  // namespace
}  // namespace mw
