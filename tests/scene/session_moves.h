// Ways of playing a level through the driver, as a script writer would: winning it cube by cube,
// filling the tray without a triple, and the prefs of a store that starts on a given level.
#pragma once

#include "PlaySceneFixture.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace mw::test {

// A store that starts on `level`, past the tutorial, with `stars`.
inline std::function<void(PrefStore&)> StartOn(int level, int stars = 0) {
    return [level, stars](PrefStore& store) {
        store.SetInt("CurrentLevel", level);
        store.SetInt("Tutorial", 1);
        store.SetInt("TotalStar", stars);
    };
}

inline int StoredInt(const nlohmann::json& dump, const std::string& key, int otherwise) {
    const nlohmann::json& prefs = dump["prefs"];
    return prefs.contains(key) ? prefs[key]["value"].get<int>() : otherwise;
}
inline std::string StoredText(const nlohmann::json& dump, const std::string& key) {
    const nlohmann::json& prefs = dump["prefs"];
    return prefs.contains(key) ? prefs[key]["value"].get<std::string>() : std::string();
}

// Clears the board: completes what the tray holds first, starts a new picture only when no partner
// can be reached, and turns the stack when nothing can. Empty when the board is cleared, otherwise
// what went wrong.
inline std::string WinByTaps(PlaySession& s, int maxSteps = 300) {
    for (int step = 0; step < maxSteps && s.CubesOnBoard() > 0; ++step) {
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
            // Turn the stack to see more.
            if (std::string e = s.Do("drag 200 400 340 420 0.3"); !e.empty()) return e;
        }
        if (s.PopupShown("PopupContinue")) return "the tray filled up";
    }
    return s.CubesOnBoard() == 0 ? std::string() : "cubes left after every step";
}

// Clears the board with hints alone, a few frames apart. Empty when the board is cleared, otherwise
// why not: a hint that crushes nothing while cubes are left means the level can no longer be won.
// The store should hold enough hints (see WithHints).
inline std::string FinishWithHints(PlaySession& s, int framesBetween = 3) {
    for (int hints = 0; s.CubesOnBoard() > 0; ++hints) {
        if (hints > 2000) return "more than 2000 hints";
        const int before = s.CubesOnBoard();
        if (std::string e = s.Do("button OnButtonHint"); !e.empty()) return e;
        if (std::string e = s.Do("frames " + std::to_string(framesBetween)); !e.empty()) return e;
        if (s.CubesOnBoard() == before)
            return "a hint crushed nothing with " + std::to_string(before) + " cubes on the board";
    }
    return {};
}

// After a win: through the victory popup's next, the new-fragment popup's continue when the win
// collected a fragment, the level-complete card's continue and any advertisement on the way, until
// the next level is in play. Empty on success, otherwise why not.
inline std::string NextLevelAfterWin(PlaySession& s, int maxSteps = 300) {
    const int from = s.Dump()["level"]["number"].get<int>();
    for (int step = 0; step < maxSteps; ++step) {
        const nlohmann::json d = s.Dump();
        if (d["level"]["number"].get<int>() != from && d["level"]["started"].get<bool>()) return {};
        const bool ad = d.contains("ads") && d["ads"].is_object() && d["ads"].contains("showing") &&
                        !d["ads"]["showing"].get<std::string>().empty();
        // A press that cannot be made yet (a fade, a countdown) is simply tried again later.
        if (ad)
            s.Do("button OnButtonCloseAd");
        else if (s.PopupShown("PopupVictory"))
            s.Do("button OnButtonNext");
        else if (s.PopupShown("PopupPuzzleFragment"))
            s.Do("button ButtonFragmentContinue");
        else if (s.PopupShown("PopupComplete"))
            s.Do("button OnButtonContinue");
        if (std::string e = s.Do("frames 10"); !e.empty()) return e;
    }
    return "the next level never started";
}

// FinishWithHints through whatever comes over the board on the way: an advertisement is closed, the
// continue popup of a clock that ran out is paid for (the store needs the stars).
inline std::string FinishThroughInterruptions(PlaySession& s, int framesBetween = 1) {
    std::string last;
    for (int round = 0; round < 40 && s.CubesOnBoard() > 0; ++round) {
        const nlohmann::json d = s.Dump();
        if (d.contains("ads") && d["ads"].is_object() && !d["ads"]["showing"].get<std::string>().empty()) {
            s.Do("wait 0.5");
            s.Do("button OnButtonCloseAd");
            continue;
        }
        if (s.PopupShown("PopupContinue")) {
            s.Do("frames 20");
            s.Do("button OnButtonContinue");
            s.Do("frames 30");
            continue;
        }
        last = FinishWithHints(s, framesBetween);
        if (last.empty()) return {};
        if (std::string e = s.Do("frames 5"); !e.empty()) return e;
    }
    return s.CubesOnBoard() == 0 ? std::string() : "not finished: " + last;
}

// Prefs that give the player `hints` hint boosters (the store is read at scene start).
inline std::function<void(PrefStore&)> WithHints(std::function<void(PrefStore&)> base, int hints = 900) {
    return [base, hints](PrefStore& store) {
        if (base) base(store);
        store.SetInt("CountHint", hints);
    };
}

// Takes cubes without ever making a triple until the tray holds seven. False when the board does not
// allow it (fewer than four values, or none reachable).
inline bool FillTrayWithoutTriple(PlaySession& s) {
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

}  // namespace mw::test
