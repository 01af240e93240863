// Progress that must survive the game ending at any moment: each change is in the store when the
// player sees it, so a new session on the same store (what a relaunch after a kill finds) has it.
#include "PlaySceneFixture.h"
#include "platform/prefs/PrefIntArray.h"
#include "session_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace mw {
namespace {

using test::PlaySession;
using test::StartOn;
using test::StoredInt;

// A rewarded ad watched to the end refills an empty booster to five, and the five are stored before
// the booster is used again.
TEST(KeptProgress, ABoosterRefilledByAnAdIsStoredAtOnce) {
    for (const char* booster : {"Hint", "Undo"}) {
        SCOPED_TRACE(booster);
        const std::string key = std::string("Count") + booster;
        test::SceneDataFolder data;
        {
            PlaySession s(data.path(), [key](PrefStore& store) {
                StartOn(4)(store);
                store.SetInt(key, 0);
            });
            ASSERT_TRUE(s.WaitForPlay());
            ASSERT_EQ(s.Do("wait 2"), "") << "the rewarded ad loads";
            ASSERT_EQ(s.Do(std::string("button OnButton") + booster), "");
            ASSERT_EQ(s.Do("frames 2"), "");
            ASSERT_EQ(s.Dump()["ads"]["showing"], "rewarded");
            ASSERT_EQ(s.Do("wait 5.5"), "");
            ASSERT_EQ(s.Do("button OnButtonCloseAd"), "");
            ASSERT_EQ(s.Do("frames 2"), "");
            const nlohmann::json d = s.Dump();
            EXPECT_EQ(d["counters"][key], 5);
            EXPECT_EQ(StoredInt(d, key, -1), 5);
        }
        PlaySession relaunched(data.path());
        EXPECT_EQ(relaunched.Counters()[key], 5);
    }
}

// A restart is stored when the new board is built, not at its first move: a relaunch brings back the
// new board with an empty tray, not the one before the restart with its tray.
TEST(KeptProgress, ARestartIsStoredWhenTheNewBoardIsBuilt) {
    test::SceneDataFolder data;
    std::vector<int> restarted;
    {
        PlaySession s(data.path(), [](PrefStore& store) {
            StartOn(4)(store);
            store.SetInt("RemoveAds", 1);
        });
        ASSERT_TRUE(s.WaitForPlay());
        const std::vector<int> grid = s.Grid();
        ASSERT_GE(s.TakeCube(*std::max_element(grid.begin(), grid.end())), 0);
        ASSERT_EQ(s.Tray().size(), 1u);
        ASSERT_EQ(s.Do("button OnButtonRestart"), "");
        ASSERT_TRUE(s.WaitForPlay());
        restarted = s.Grid();
        ASSERT_EQ(s.Tray().size(), 0u);
    }
    PlaySession relaunched(data.path());
    ASSERT_TRUE(relaunched.WaitForPlay());
    EXPECT_EQ(relaunched.Grid(), restarted);
    EXPECT_EQ(relaunched.Tray().size(), 0u);
}

// A continue paid with 500 stars is stored with its outcome at the press: a relaunch during the
// popup's fade-out finds the stars paid and the tray emptied, never one without the other.
TEST(KeptProgress, APaidContinueIsStoredWithItsOutcomeAtThePress) {
    test::SceneDataFolder data;
    {
        PlaySession s(data.path(), StartOn(4, 600));
        ASSERT_TRUE(s.WaitForPlay());
        ASSERT_TRUE(test::FillTrayWithoutTriple(s));
        ASSERT_TRUE(s.PopupShown("PopupContinue"));
        ASSERT_EQ(s.Do("frames 20"), "");
        ASSERT_EQ(s.Do("button OnButtonContinue"), "");
        const nlohmann::json d = s.Dump();
        EXPECT_TRUE(s.PopupShown("PopupContinue")) << "still fading out";
        EXPECT_EQ(StoredInt(d, "TotalStar", -1), d["counters"]["TotalStar"].get<int>());
        EXPECT_LT(StoredInt(d, "TotalStar", -1), 600 - 500 + 50) << "the price is paid";
        EXPECT_EQ(test::StoredText(d, "CachedLevelSelect"), "") << "the emptied tray is stored";
        EXPECT_EQ(d["tray"].size(), 0u);
    }
    PlaySession relaunched(data.path());
    ASSERT_TRUE(relaunched.WaitForPlay());
    EXPECT_EQ(relaunched.Tray().size(), 0u);
    EXPECT_FALSE(relaunched.PopupShown("PopupContinue"));
}

// What a kill leaves on disk at a given moment: every committed write, nothing else. Taken between
// frames, when no write is half done.
void CopyStore(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    for (const auto& f : std::filesystem::directory_iterator(from))
        if (f.path().filename().string().rfind("prefs.sqlite", 0) == 0) std::filesystem::copy_file(f.path(), to / f.path().filename());
}

// A won level is recorded when the board is cleared: the game ended at any step after it (the
// victory effects, the popup, its next, the fragment popup the first win of level 4 brings with its
// cover lifting and its continue, the level-complete card, an advertisement, the card's continue,
// the next board) opens the next level with the level's coins paid exactly once and the one
// fragment the win collected kept.
TEST(KeptProgress, AWinSurvivesTheGameEndingAtEveryStepAfterIt) {
    constexpr int kLevel = 4;
    constexpr int kCoins = kLevel * kLevel + 98;
    test::SceneDataFolder data;
    std::vector<std::string> steps;
    {
        PlaySession s(data.path(), test::WithHints(StartOn(kLevel)));
        ASSERT_TRUE(s.WaitForPlay());
        ASSERT_EQ(test::FinishWithHints(s, 2), "");
        auto keep = [&](const std::string& step) {
            steps.push_back(step);
            CopyStore(data.path(), data.path() / ("kill-" + std::to_string(steps.size())));
        };
        keep("board cleared");
        ASSERT_EQ(s.Do("wait 0.6"), "");
        keep("victory effects");
        ASSERT_EQ(s.Do("wait 1.5"), "");
        ASSERT_TRUE(s.PopupShown("PopupVictory"));
        keep("victory popup");
        ASSERT_EQ(s.Do("button OnButtonNext"), "");
        keep("next pressed");
        // Through the card (and any advertisement), keeping the store once at each new sight.
        std::set<std::string> seen;
        for (int i = 0; i < 100 && s.Dump()["level"]["number"] == kLevel; ++i) {
            const bool ad = !s.Dump()["ads"]["showing"].get<std::string>().empty();
            if (!ad && s.PopupShown("PopupPuzzleFragment")) {
                if (seen.insert("fragment popup").second) keep("fragment popup");
                if (s.Dump()["puzzles"]["fragment"]["lifting"].get<bool>() && seen.insert("cover lifting").second)
                    keep("cover lifting");
                if (s.Do("button ButtonFragmentContinue").empty()) keep("fragment popup's continue");
                ASSERT_EQ(s.Do("frames 5"), "");
                continue;
            }
            const std::string step = ad ? "advertisement" : s.PopupShown("PopupComplete") ? "level-complete card" : "";
            if (!step.empty() && seen.insert(step).second) keep(step);
            if (ad) s.Do("button OnButtonCloseAd");
            else if (!step.empty() && s.Do("button OnButtonContinue").empty()) keep("card's continue");
            ASSERT_EQ(s.Do("frames 10"), "");
        }
        EXPECT_TRUE(seen.count("fragment popup") && seen.count("cover lifting")) << "the first win of level 4 brings a fragment";
        ASSERT_EQ(s.Dump()["level"]["number"], kLevel + 1);
        ASSERT_TRUE(s.WaitForPlay());
        keep("next board");
    }
    for (size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE("killed at: " + steps[k]);
        PlaySession relaunched(data.path() / ("kill-" + std::to_string(k + 1)));
        ASSERT_TRUE(relaunched.WaitForPlay());
        const nlohmann::json d = relaunched.Dump();
        EXPECT_EQ(d["level"]["number"], kLevel + 1);
        EXPECT_EQ(d["counters"]["coin"], kCoins) << "paid exactly once";
        EXPECT_GE(d["counters"]["TotalStar"].get<int>(), 150);
        const nlohmann::json collected = d["puzzles"]["collected"];
        EXPECT_EQ(collected[0].size() + collected[1].size(), 1u) << "one fragment, neither lost nor twice";
        const auto completed = PrefIntArray::GetIntArray(*relaunched.store, "CompleteLevel");
        EXPECT_EQ(std::count(completed.begin(), completed.end(), kLevel), 1);
    }
}

}  // namespace
}  // namespace mw
