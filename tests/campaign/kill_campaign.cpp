// The kill campaign: random play (taps, hints, undos, drags, restarts, wins, continues and give-ups)
// rehearsed in this process, replayed by the built game as a script, and killed with SIGKILL at a
// random moment. After each kill the store must pass SQLite's integrity check, hold every move
// committed before the last dump that reached the disk (each key as that dump or the next one shows
// it), and reopen on a level that hints can finish.
//
//   kill_campaign [--trials N] [--seed S] [--actions K]
#include "GameRun.h"
#include "../scene/session_moves.h"
#include "app/PrefsCommand.h"
#include "platform/core/Log.h"

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>

namespace {

using mw::test::PlaySession;
using nlohmann::json;
namespace fs = std::filesystem;

// Keys whose committed value must never go back; the snapshot's are compared as one.
const char* const kProgressKeys[] = {"CurrentLevel", "TotalStar", "Coin", "CountHint", "CountUndo", "CompleteLevel"};
const char* const kSnapshotKeys[] = {"CachedLevel", "CachedLevelData", "CachedLevelSelect"};

json Value(const json& prefs, const std::string& key) { return prefs.contains(key) ? prefs[key]["value"] : json(); }

json SnapshotOf(const json& prefs) {
    json s = json::array();
    const json level = Value(prefs, "CachedLevel");
    // No snapshot at all: the other keys are stale and never read.
    if (level.is_null() || level == -1) return s;
    for (const char* k : kSnapshotKeys) s.push_back(Value(prefs, k));
    return s;
}

void Prepare(mw::PrefStore& store, int level) {
    store.SetInt("CurrentLevel", level);
    store.SetInt("Tutorial", 1);
    store.SetInt("TotalStar", 1200);
}

struct Rehearsal {
    std::string script;
    std::vector<json> prefs;         // prefs[k]: the store after the k-th dump
    std::vector<bool> changesLevel;  // changesLevel[k]: the action before dump k may replace the board
};

// Plays `actions` random actions and writes down each as script lines, with a dump after it.
Rehearsal Rehearse(const fs::path& folder, int level, int actions, std::mt19937& rng, const fs::path& dumps) {
    Rehearsal r;
    { auto store = mw::PrefStore::Open(folder); Prepare(*store, level); }
    PlaySession s(folder);
    // Until play runs, every press written down too (the home screen's play button at a launch).
    long frames = 0;
    for (int i = 0; i < 3000 && !s.Started(); ++i) {
        if (PlaySession::HomePlayShown(s.Dump()) && s.Do("button OnButtonContinue").empty()) {
            r.script += "frames " + std::to_string(frames) + "\nbutton OnButtonContinue\n";
            frames = 0;
            continue;
        }
        s.Do("frames 1");
        ++frames;
    }
    r.script += "frames " + std::to_string(frames) + "\n";
    auto record = [&](const std::string& line, bool levelChange) {
        r.script += line + "\nframes 20\ndump " + (dumps / ("dump-" + std::to_string(r.prefs.size()) + ".json")).string() + "\n";
        s.Do("frames 20");
        r.prefs.push_back(s.Dump()["prefs"]);
        r.changesLevel.push_back(levelChange);
    };
    for (int a = 0; a < actions; ++a) {
        const json d = s.Dump();
        std::vector<std::string> lines;
        bool levelChange = false;
        if (!d["ads"]["showing"].get<std::string>().empty()) {
            lines = {"button OnButtonCloseAd", "frames 30"};
        } else if (s.PopupShown("PopupContinue")) {
            lines = {std::uniform_int_distribution<int>(0, 2)(rng) == 0 ? "button OnButtonCancel" : "button OnButtonContinue"};
            levelChange = true;
        } else if (s.PopupShown("PopupVictory")) {
            lines = {std::uniform_int_distribution<int>(0, 4)(rng) == 0 ? "button OnButtonRestart" : "button OnButtonNext"};
            levelChange = true;
        } else if (s.PopupShown("PopupPuzzleFragment")) {
            lines = {"button ButtonFragmentContinue", "frames 30"};
            levelChange = true;
        } else if (s.PopupShown("PopupComplete")) {
            lines = {"button OnButtonContinue", "frames 30"};
            levelChange = true;
        } else {
            const int pick = std::uniform_int_distribution<int>(0, 19)(rng);
            if (pick < 10) {
                std::vector<int> cells;
                const std::vector<int> grid = d["level"]["grid"].get<std::vector<int>>();
                for (int c = 0; c < static_cast<int>(grid.size()); ++c)
                    if (grid[c] >= 1) cells.push_back(c);
                std::shuffle(cells.begin(), cells.end(), rng);
                for (size_t i = 0; i < cells.size() && i < 6; ++i) lines.push_back("tap-cube " + std::to_string(cells[i]));
            } else if (pick < 14) {
                lines = {"button OnButtonHint"};
                levelChange = true;  // may clear the board
            } else if (pick < 16) {
                lines = {"button OnButtonUndo"};
            } else if (pick < 18) {
                lines = {"drag 150 420 390 460 0.3"};
            } else if (pick < 19) {
                lines = {"button OnButtonRestart"};
                levelChange = true;
            } else {
                lines = {"wait 3"};
            }
        }
        // The first line the game accepts is the action; a refused one did nothing.
        for (const std::string& line : lines)
            if (s.Do(line).empty()) {
                record(line, levelChange);
                break;
            }
    }
    r.script += "quit\n";
    return r;
}

// Finishes the reopened level with hints (continuing when the clock runs out). Empty on success.
std::string FinishReopened(const fs::path& folder) {
    { auto store = mw::PrefStore::Open(folder); store->SetInt("CountHint", 100000); store->SetInt("TotalStar", 100000); }
    PlaySession s(folder);
    if (!s.WaitForPlay(3000)) return "the reopened level never started";
    return mw::test::FinishThroughInterruptions(s);
}

}  // namespace

int main(int argc, char** argv) {
    int trials = 300, actions = 40;
    unsigned seed = std::random_device{}();
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--trials") == 0) trials = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0) seed = static_cast<unsigned>(std::atol(argv[i + 1]));
        else if (std::strcmp(argv[i], "--actions") == 0) actions = std::atoi(argv[i + 1]);
    }
    mw::Log::SetLevel("off");
    std::printf("kill campaign: %d trials, seed %u\n", trials, seed);
    std::mt19937 rng(seed);
    int lost = 0, corrupt = 0, unfinished = 0, failed = 0;
    for (int t = 0; t < trials; ++t) {
        mw::test::SceneDataFolder work;
        const fs::path rehearsal = work.path() / "rehearsal", data = work.path() / "data", dumps = work.path() / "dumps";
        fs::create_directories(rehearsal);
        fs::create_directories(dumps);
        const int level = std::uniform_int_distribution<int>(2, 60)(rng);
        const Rehearsal r = Rehearse(rehearsal, level, actions, rng, dumps);
        const fs::path script = work.path() / "session.script";
        std::ofstream(script) << r.script;

        auto fresh = [&] {
            fs::remove_all(data);
            fs::create_directories(data);
            for (const auto& f : fs::directory_iterator(dumps)) fs::remove(f.path());
            auto store = mw::PrefStore::Open(data);
            Prepare(*store, level);
        };
        // One whole run: it tells how long a run takes and must end where the rehearsal ended.
        fresh();
        auto begun = std::chrono::steady_clock::now();
        pid_t pid = mw::test::SpawnGameRun(data, script, work.path() / "run.err");
        int status = 0;
        waitpid(pid, &status, 0);
        const long micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begun).count();
        bool same = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (same) {
            auto store = mw::PrefStore::Open(data);
            const json end = mw::PrefsToJson(*store);
            for (const char* key : kProgressKeys) same = same && Value(end, key) == Value(r.prefs.back(), key);
            same = same && SnapshotOf(end) == SnapshotOf(r.prefs.back());
        }
        if (!same) {
            std::ifstream errors(work.path() / "run.err");
            std::string last, line;
            while (std::getline(errors, line)) last = line;
            std::printf("trial %d: the game did not play the script as the rehearsal did (status %d) %s\n", t, status,
                        last.c_str());
            ++failed;
            continue;
        }

        fresh();
        pid = mw::test::SpawnGameRun(data, script);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<long>(0, micros)(rng)));
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);

        if (!mw::test::StoreIntegrityOk(data / "prefs.sqlite")) {
            std::printf("trial %d: the store is corrupt\n", t);
            ++corrupt;
            continue;
        }
        // The last dump that reached the disk; the store is that moment or the next one, key by key
        // (the snapshot's keys together).
        long dumped = -1;
        for (long k = static_cast<long>(r.prefs.size()) - 1; k >= 0 && dumped < 0; --k)
            if (fs::exists(dumps / ("dump-" + std::to_string(k) + ".json"))) dumped = k;
        json now;
        {
            auto store = mw::PrefStore::Open(data);
            now = mw::PrefsToJson(*store);
        }
        if (dumped >= 0) {
            const size_t k = static_cast<size_t>(dumped);
            const json& before = r.prefs[k];
            const json& after = k + 1 < r.prefs.size() ? r.prefs[k + 1] : r.prefs[k];
            std::string why;
            for (const char* key : kProgressKeys)
                if (Value(now, key) != Value(before, key) && Value(now, key) != Value(after, key))
                    why += std::string(" ") + key + " " + Value(now, key).dump() + " (dump " + Value(before, key).dump() + ")";
            const json snapshot = SnapshotOf(now);
            // A board that is being replaced (a win, a give-up, a restart) may be caught between the
            // old snapshot's drop and the new one's write.
            const bool between = snapshot.empty() && k + 1 < r.prefs.size() && r.changesLevel[k + 1];
            if (snapshot != SnapshotOf(before) && snapshot != SnapshotOf(after) && !between)
                why += " the level snapshot";
            if (!why.empty()) {
                std::printf("trial %d: killed after dump %ld, lost:%s\n", t, dumped, why.c_str());
                ++lost;
            }
        }
        const std::string finish = FinishReopened(data);
        if (!finish.empty()) {
            std::printf("trial %d: the reopened level cannot be finished: %s\n", t, finish.c_str());
            ++unfinished;
        }
    }
    std::printf("trials: %d, committed moves lost: %d, stores corrupt: %d, reopened levels not finished: %d, "
                "scripts failed: %d\n", trials, lost, corrupt, unfinished, failed);
    return lost + corrupt + unfinished + failed == 0 ? 0 : 1;
}
