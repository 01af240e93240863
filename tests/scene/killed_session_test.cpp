// A scripted session of the built game killed with SIGKILL at random moments: after every kill the
// store opens, its level snapshot is one the session really saved (the last one, or the next when
// the kill fell between the save and the dump that reports it), and a new scene restores exactly it.
#include "GameProgram.h"
#include "PlaySceneFixture.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <thread>

extern char** environ;

namespace mw {
namespace {

#ifdef MARLOWIN_GAME_PROGRAM

constexpr int kLevel = 4;

void PrepareStore(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    auto store = PrefStore::Open(folder);
    store->SetInt("CurrentLevel", kLevel);
    store->SetInt("Tutorial", 1);
}

struct Snapshot {
    int level = -1;
    std::string grid, tray;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Stored(const PrefStore& store) {
    Snapshot s;
    s.level = store.GetInt("CachedLevel", -1);
    if (s.level == -1) return s;
    s.grid = store.GetString("CachedLevelData");
    s.tray = store.GetString("CachedLevelSelect");
    return s;
}

// What a dump of the running game shows, written as the snapshot writes the board and the tray.
Snapshot Shown(const nlohmann::json& dump) {
    Snapshot s;
    const nlohmann::json& level = dump["level"];
    s.level = level["number"].get<int>();
    s.grid = std::to_string(level["xSize"].get<int>()) + "|" + std::to_string(level["ySize"].get<int>()) + "|" +
             std::to_string(level["height"].get<int>());
    // Taken cells (-1) and escaped ones (0) are both written -1.
    for (const auto& cell : level["grid"]) s.grid += "|" + std::to_string(cell.get<int>() >= 1 ? cell.get<int>() : -1);
    for (const auto& c : dump["tray"]) {
        if (!s.tray.empty()) s.tray += ";";
        s.tray += std::to_string(c["id"].get<int>()) + "|" + std::to_string(c["value"].get<int>()) + "|" +
                  std::to_string(c["slot"].get<int>());
    }
    return s;
}

std::string Describe(const Snapshot& s) { return std::to_string(s.level) + " [" + s.grid + "] [" + s.tray + "]"; }

TEST(KilledSession, RestoredLevelIsAlwaysTheLastOneSaved) {
    test::SceneDataFolder work;
    const std::filesystem::path rehearsalData = work.path() / "rehearsal";
    const std::filesystem::path data = work.path() / "data";
    const std::filesystem::path dumps = work.path() / "dumps";
    const std::filesystem::path script = work.path() / "session.script";
    std::filesystem::create_directories(dumps);

    // A rehearsal in this process finds which cubes the session can take (the same seed and store
    // make the same board) and what the snapshot holds after each of them.
    PrepareStore(rehearsalData);
    std::vector<Snapshot> saved{Snapshot{}};  // saved[k]: the snapshot after the k-th cube (0: the build)
    std::string lines;
    {
        test::PlaySession s(rehearsalData);
        ASSERT_TRUE(s.HasPlayLoop()) << "the dump has no tray";
        if (const int waited = s.LeaveHome(); waited >= 0)
            lines += "frames " + std::to_string(waited) + "\nbutton OnButtonContinue\n";
        const long startFrame = s.Dump()["frame"].get<long>();
        ASSERT_TRUE(s.WaitForPlay());
        lines += "frames " + std::to_string(s.Dump()["frame"].get<long>() - startFrame + 2) + "\n";
        ASSERT_EQ(s.Do("frames 2"), "");
        saved[0] = Stored(*s.store);
        ASSERT_EQ(saved[0].level, kLevel) << "the new board is stored when it is built";
        // Pairs and triples first, so that the tray never fills.
        for (int taken = 0; taken < 8 && s.CubesOnBoard() > 0; ++taken) {
            std::map<int, int> inTray;
            for (const auto& c : s.Tray()) ++inTray[c["value"].get<int>()];
            std::vector<int> order;
            for (const auto& [v, n] : inTray) order.push_back(v);
            for (int v : s.Grid())
                if (v >= 1 && !inTray.count(v)) order.push_back(v);
            int cell = -1;
            for (int v : order)
                if (cell < 0) cell = s.TakeCube(v, 0);
            ASSERT_GE(cell, 0) << "no cube to take";
            ASSERT_EQ(s.Do("frames 30"), "");
            saved.push_back(Stored(*s.store));
            ASSERT_EQ(saved.back().level, kLevel) << "cube " << taken + 1 << " wrote no snapshot";
            EXPECT_EQ(Shown(s.Dump()), saved.back()) << "the snapshot is what the game shows";
            lines += "tap-cube " + std::to_string(cell) + "\nframes 30\ndump " +
                     (dumps / ("dump-" + std::to_string(saved.size() - 1) + ".json")).string() + "\n";
        }
    }
    lines += "quit\n";
    std::ofstream(script) << lines;

    // One whole run first: the script must go through, and it tells how long a run takes.
    PrepareStore(data);
    const auto begun = std::chrono::steady_clock::now();
    pid_t pid = test::SpawnGame(data, script);
    ASSERT_GT(pid, 0) << "cannot start " << MARLOWIN_GAME_PROGRAM;
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the session script failed: " << status;
    const auto runMicros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begun).count();
    {
        auto store = PrefStore::Open(data);
        EXPECT_EQ(Stored(*store), saved.back()) << "the child played as the rehearsal did";
    }

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("kill seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<long> when(0, runMicros);
    // A new scene on a given store always builds the same thing, so each snapshot is restored once.
    std::map<size_t, bool> restoredOnce;
    constexpr int kKills = 100;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        PrepareStore(data);
        for (const auto& f : std::filesystem::directory_iterator(dumps)) std::filesystem::remove(f.path());
        pid = test::SpawnGame(data, script);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(when(rng)));
        ::kill(pid, SIGKILL);
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);

        // The last dump that reached the disk (each is written whole or not at all).
        size_t dumped = 0;
        for (size_t k = saved.size() - 1; k >= 1 && dumped == 0; --k)
            if (std::filesystem::exists(dumps / ("dump-" + std::to_string(k) + ".json"))) dumped = k;
        if (dumped > 0) {
            std::ifstream in(dumps / ("dump-" + std::to_string(dumped) + ".json"));
            const nlohmann::json dump = nlohmann::json::parse(in);
            EXPECT_EQ(Shown(dump), saved[dumped]) << "the dump shows what was saved";
        }

        auto store = PrefStore::Open(data);
        ASSERT_TRUE(store->IsPersistent());
        const Snapshot now = Stored(*store);
        // Killed before the board was built: nothing to restore yet.
        if (dumped == 0 && now == Snapshot{}) continue;
        size_t which = saved.size();
        for (size_t k = dumped; k < saved.size() && k <= dumped + 1; ++k)
            if (now == saved[k]) which = k;
        ASSERT_LT(which, saved.size()) << "stored " << Describe(now) << " after dump " << dumped << " of "
                                       << Describe(saved[dumped]);
        store.reset();
        if (restoredOnce[which]) continue;
        restoredOnce[which] = true;
        test::PlaySession restored(data);
        ASSERT_TRUE(restored.WaitForPlay());
        EXPECT_EQ(Shown(restored.Dump()), saved[which]) << "the restored level";
    }
}

#endif

}  // namespace
}  // namespace mw
