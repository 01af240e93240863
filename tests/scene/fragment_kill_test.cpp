// The built game killed with SIGKILL at each step of a first win that brings a puzzle fragment:
// with the victory popup up (the fragment already chosen), with the fragment popup up and its
// cover lifting, and on the level-complete card after the popup's continue. After each kill the
// store holds the one fragment, the level once in the completed list and its coins once, and a
// new session goes on from there with no second fragment for the level.
#include "GameProgram.h"
#include "PlaySceneFixture.h"
#include "platform/prefs/PrefIntArray.h"
#include "session_moves.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

namespace mw {
namespace {

#ifdef MARLOWIN_GAME_PROGRAM

constexpr int kLevel = 4;
constexpr int kCoins = kLevel * kLevel + 98;

void PrepareStore(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    auto store = PrefStore::Open(folder);
    test::WithHints(test::StartOn(kLevel))(*store);
}

// Fragments stored, as items of every puzzle's text.
int StoredFragments(const PrefStore& store) {
    int n = 0;
    for (const char* key : {"PuzzleData0", "PuzzleData1"}) {
        const std::string text = store.GetString(key, "");
        if (!text.empty()) n += 1 + static_cast<int>(std::count(text.begin(), text.end(), '|'));
    }
    return n;
}

TEST(FragmentKill, AKillAtEachStepOfTheFragmentsWinKeepsOneFragmentAndTheCoinsOnce) {
    test::SceneDataFolder work;
    const std::filesystem::path rehearsal = work.path() / "rehearsal";
    const std::filesystem::path data = work.path() / "data";
    // The rehearsal finds how the level is won: the home screen left, then hints until the board
    // is clear (the same seed and store make the same board in the child).
    PrepareStore(rehearsal);
    std::string win;
    {
        test::PlaySession s(rehearsal);
        if (const int waited = s.LeaveHome(); waited >= 0) win += "frames " + std::to_string(waited) + "\nbutton OnButtonContinue\n";
        const long start = s.Dump()["frame"].get<long>();
        ASSERT_TRUE(s.WaitForPlay());
        win += "frames " + std::to_string(s.Dump()["frame"].get<long>() - start) + "\n";
        for (int hints = 0; s.CubesOnBoard() > 0; ++hints) {
            ASSERT_LT(hints, 500);
            ASSERT_EQ(s.Do("button OnButtonHint"), "");
            ASSERT_EQ(s.Do("frames 2"), "");
            win += "button OnButtonHint\nframes 2\n";
        }
        ASSERT_EQ(s.Dump()["puzzles"]["won"].get<int>() >= 0, true) << "the rehearsal's win brings a fragment";
    }
    struct Step {
        const char* what;
        std::string lines;  // after the win, up to the moment of the kill
        const char* popup;  // what the dump at that moment shows
    };
    const Step steps[] = {
        {"victory popup up", "wait 2.5\n", "PopupVictory"},
        {"fragment popup up, its cover lifting", "wait 2.5\nbutton OnButtonNext\nwait 0.9\n", "PopupPuzzleFragment"},
        {"level-complete card after the continue",
         "wait 2.5\nbutton OnButtonNext\nwait 1.5\nbutton ButtonFragmentContinue\nwait 0.6\n", "PopupComplete"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        PrepareStore(data);
        const std::filesystem::path dump = work.path() / "at-kill.json";
        std::filesystem::remove(dump);
        const std::filesystem::path script = work.path() / "session.script";
        // The dump tells the step was reached; the long wait after it is where the kill falls.
        std::ofstream(script) << win << step.lines << "dump " << dump.string() << "\nwait 600\n";
        const pid_t pid = test::SpawnGame(data, script);
        ASSERT_GT(pid, 0) << "cannot start " << MARLOWIN_GAME_PROGRAM;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!std::filesystem::exists(dump) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // A dump is written whole under its name; a little more time lets the game run on a few frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the script stopped before the step: " << status;
        ASSERT_TRUE(std::filesystem::exists(dump));
        {
            std::ifstream in(dump);
            const nlohmann::json shown = nlohmann::json::parse(in)["popups"];
            EXPECT_NE(std::find(shown.begin(), shown.end(), step.popup), shown.end()) << shown.dump();
        }
        {
            auto store = PrefStore::Open(data);
            EXPECT_EQ(StoredFragments(*store), 1) << "neither lost nor collected twice";
            const auto completed = PrefIntArray::GetIntArray(*store, "CompleteLevel");
            EXPECT_EQ(std::count(completed.begin(), completed.end(), kLevel), 1);
            EXPECT_EQ(store->GetInt("Coin", 0), kCoins) << "paid once";
            EXPECT_EQ(store->GetInt("CurrentLevel", 0), kLevel + 1);
        }
        // Started again: the next level, and the same level won again brings nothing more.
        test::PlaySession again(data, [](PrefStore& store) { store.SetInt("CurrentLevel", kLevel); });
        ASSERT_TRUE(again.WaitForPlay());
        ASSERT_EQ(test::FinishWithHints(again, 2), "");
        EXPECT_EQ(again.Dump()["puzzles"]["won"], -1);
        EXPECT_EQ(StoredFragments(*again.store), 1);
        EXPECT_EQ(again.Counters()["coin"], kCoins + 2 * kLevel + 9);
    }
}

#endif

}  // namespace
}  // namespace mw
