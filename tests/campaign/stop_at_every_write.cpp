// Stops the game at every single store write of one session and checks what is left. The session
// plays every kind of player action (taps, an undo, a hint, a continue paid with stars, a continue
// paid with an advertisement, a win with its coins and fragment, a skin unlock with its lottery, a
// colour pick, the shop's advertisement coins, a challenge stage won and claimed); it is rehearsed
// in this process, where the progress is written down after each action, and replayed by the built
// game as a script, once for each write: MARLOWIN_STOP_AT_WRITE=N kills the game (SIGKILL) just
// before its N-th write reaches SQLite. After each kill the store must pass SQLite's integrity check
// and hold exactly the progress of one moment between two actions (never a mix of two), and those
// moments must never go back as N grows (nothing committed is lost).
//
//   stop_at_every_write [--stride K] [--first N]   kill at writes N, N+K, N+2K, ... (default 1, 1)
#include "GameRun.h"
#include "../scene/session_moves.h"
#include "app/PrefsCommand.h"
#include "levelgen/LevelCheck.h"
#include "levelgen/LevelGenerator.h"
#include "platform/core/Log.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>

namespace {

using mw::test::PlaySession;
using nlohmann::json;
namespace fs = std::filesystem;

// The player's progress: what an action changes and a game ended at any moment must keep whole.
const char* const kProgressKeys[] = {"CurrentLevel",    "TotalStar",     "Coin",          "CountHint",
                                     "CountUndo",       "CompleteLevel", "UnlockedSkins", "SelectedSkin",
                                     "CustomColorIds",  "FirstUnlockSkin", "ChallengeClaimed", "CachedLevel",
                                     "CachedLevelData", "CachedLevelSelect", "PuzzleData0", "PuzzleData1"};

json Progress(const json& prefs) {
    json p = json::object();
    for (const char* k : kProgressKeys) p[k] = prefs.contains(k) ? prefs[k]["value"] : json();
    // No snapshot at all: its other keys are stale and never read.
    if (p["CachedLevel"].is_null() || p["CachedLevel"] == -1) {
        p["CachedLevel"] = -1;
        p["CachedLevelData"] = p["CachedLevelSelect"] = json();
    }
    return p;
}

void Prepare(mw::PrefStore& store) {
    store.SetInt("Tutorial", 1);
    store.SetInt("CurrentLevel", 10);
    store.SetInt("TotalStar", 2000);
    store.SetInt("Coin", 1000);
}

// Taps free arrow cubes until the stage is empty, turning the stack a little when none is in sight.
bool ClearStage(PlaySession& s) {
    for (int attempt = 0; attempt < 400; ++attempt) {
        const json level = s.Dump()["level"];
        const std::vector<int> grid = s.Grid();
        const int x = level["xSize"], y = level["ySize"], h = level["height"];
        bool any = false, tapped = false;
        for (int cell = 0; cell < static_cast<int>(grid.size()) && !tapped; ++cell) {
            const int v = grid[static_cast<size_t>(cell)];
            if (!mw::IsArrow(v)) continue;
            any = true;
            if (mw::FreeToMove(grid, x, y, h, cell, v)) tapped = s.Do("tap-cube " + std::to_string(cell)).empty();
        }
        if (!any) return true;
        if (!tapped) s.Do("drag 270 480 330 470 0.2");
        s.Do("frames 2");
    }
    return false;
}

struct Rehearsal {
    std::string script;
    std::vector<json> moments;  // the progress before the first action and after each one
    std::string error;
};

Rehearsal Rehearse(const fs::path& folder) {
    Rehearsal r;
    { auto store = mw::PrefStore::Open(folder); Prepare(*store); }
    PlaySession s(folder);
    r.moments.push_back(Progress(mw::PrefsToJson(*s.store)));
    // Every line the session runs is written down, and the progress after every frame it runs: the
    // moments at which a game may be ended.
    s.afterLine = [&](const std::string& line) { r.script += line + "\n"; };
    s.afterFrame = [&] {
        const json now = Progress(mw::PrefsToJson(*s.store));
        if (now != r.moments.back()) r.moments.push_back(now);
    };
    auto fail = [&](const std::string& why) {
        r.error = why;
        return r;
    };
    auto need = [&](const std::string& line) { return s.Do(line).empty(); };
    if (!s.WaitForPlay()) return fail("the level did not start");
    for (int v = 1; v < 100 && s.Tray().empty(); ++v) s.TakeCube(v);
    if (!need("button OnButtonUndo") || !need("button OnButtonHint")) return fail("undo or hint refused");
    // A full tray, continued with stars; then again, continued by an advertisement.
    if (!mw::test::FillTrayWithoutTriple(s)) return fail("the tray could not be filled");
    s.Do("frames 30");
    if (!s.PopupShown("PopupContinue") || !need("button OnButtonContinue")) return fail("no paid continue");
    s.Do("frames 60");
    if (!mw::test::FillTrayWithoutTriple(s)) return fail("the tray could not be filled twice");
    s.Do("frames 30");
    if (!need("button OnButtonWatch") || !need("wait 6") || !need("button OnButtonCloseAd"))
        return fail("no continue by advertisement");
    s.Do("frames 60");
    // The win, the victory's next level and a fragment's popup if one came.
    if (const std::string e = mw::test::FinishWithHints(s); !e.empty()) return fail("the level was not won: " + e);
    for (int i = 0; i < 40 && !s.Started(); ++i) {
        if (s.PopupShown("PopupVictory")) s.Do("button OnButtonNext");
        else if (s.PopupShown("PopupPuzzleFragment")) s.Do("button ButtonFragmentContinue");
        else if (s.PopupShown("PopupComplete")) s.Do("button OnButtonContinue");
        s.Do("frames 30");
        s.WaitForPlay(60);
    }
    if (!s.Started())
        return fail("the next level did not start: popups " + s.Popups().dump() + ", holds " +
                    s.Dump()["level"]["holds"].dump() + ", ads " + s.Dump()["ads"].dump());
    // The shop: a skin won in the lottery, a colour, the advertisement's coins.
    if (!need("button OnButtonSkin") || !need("frames 20") || !need("button OnButtonUnlock") || !need("wait 1.5") ||
        !need("button COLOR 2") || !need("wait 2") || !need("button OnButtonAds") || !need("wait 6") ||
        !need("button OnButtonCloseAd") || !need("frames 10") || !need("key escape") || !need("frames 30"))
        return fail("the shop's actions were refused");
    // A challenge stage won, and its reward claimed.
    if (!need("button ButtonChallengeTop") || !need("frames 30") || !need("button STAGE 1") || !s.WaitForPlay())
        return fail("the challenge stage did not open");
    if (!ClearStage(s)) return fail("the challenge stage was not cleared");
    s.Do("frames 60");
    for (int i = 0; i < 10 && s.PopupShown("PopupComplete"); ++i) s.Do("button OnButtonContinue"), s.Do("frames 30");
    s.Do("frames 60");
    r.script += "quit\n";
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    long stride = 1, first = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--stride") == 0) stride = std::max(1L, std::atol(argv[i + 1]));
        else if (std::strcmp(argv[i], "--first") == 0) first = std::max(1L, std::atol(argv[i + 1]));
    }
    mw::Log::SetLevel("off");
    mw::test::SceneDataFolder work;
    const fs::path rehearsal = work.path() / "rehearsal", data = work.path() / "data";
    fs::create_directories(rehearsal);
    const Rehearsal r = Rehearse(rehearsal);
    if (!r.error.empty()) {
        std::printf("stop at every write: the rehearsal failed: %s\n", r.error.c_str());
        return 1;
    }
    const fs::path script = work.path() / "session.script";
    std::ofstream(script) << r.script;
    if (std::getenv("STOP_AT_EVERY_WRITE_SHOW") != nullptr)
        for (const json& m : r.moments) std::printf("%s\n", m.dump().c_str());
    std::printf("stop at every write: a session of %zu moments between actions, killed at write %ld and every %ld after\n",
                r.moments.size(), first, stride);

    int mixed = 0, lost = 0, corrupt = 0, points = 0;
    long lastKilled = 0, completed = 0;
    size_t reached = 0;  // the earliest moment the store may still be at
    for (long n = first;; n += stride) {
        fs::remove_all(data);
        fs::create_directories(data);
        { auto store = mw::PrefStore::Open(data); Prepare(*store); }
        const pid_t pid = mw::test::SpawnGameRun(data, script, "/dev/null", "MARLOWIN_STOP_AT_WRITE=" + std::to_string(n));
        int status = 0;
        waitpid(pid, &status, 0);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (!killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            std::printf("write %ld: the game ended with status %d instead of playing the script\n", n, status);
            return 1;
        }
        if (killed) ++points, lastKilled = n;
        if (!killed) completed = n;
        if (!mw::test::StoreIntegrityOk(data / mw::PrefStore::kFileName)) {
            std::printf("write %ld: the store is corrupt\n", n);
            ++corrupt;
            continue;
        }
        json now;
        { auto store = mw::PrefStore::Open(data); now = Progress(mw::PrefsToJson(*store)); }
        size_t at = reached;
        while (at < r.moments.size() && r.moments[at] != now) ++at;
        if (at == r.moments.size()) {
            bool earlier = false;
            for (size_t k = 0; k < reached; ++k) earlier = earlier || r.moments[k] == now;
            if (earlier) {
                std::printf("write %ld: the store went back to an earlier moment: %s\n", n, now.dump().c_str());
                ++lost;
            } else {
                std::printf("write %ld: the store holds a mix of moments: %s\n", n, now.dump().c_str());
                ++mixed;
            }
        } else {
            reached = at;
        }
        if (!killed) {
            if (reached + 1 != r.moments.size()) {
                std::printf("the whole session ended at moment %zu of %zu\n", reached, r.moments.size());
                ++lost;
            }
            break;
        }
    }
    std::printf("write points killed: %d (the session makes %ld to %ld writes), mixed states: %d, lost: %d, corrupt: %d\n",
                points, lastKilled, completed - 1, mixed, lost, corrupt);
    return mixed + lost + corrupt == 0 ? 0 : 1;
}
