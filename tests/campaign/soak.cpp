// The soak: one process plays levels FROM to TO in a row (all 718 by default) with hints until each
// is won, then next and continue, as a player would. Prints the levels won, the time per level and
// the memory at the start and the end. Exit 0 when every level was won.
//
//   soak [--from N] [--to M]
#include "../scene/PlaySceneFixture.h"
#include "../scene/session_moves.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The resident set of this process in kB, from /proc.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    int from = 1;
    int to = 718;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--from") == 0) from = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--to") == 0) to = std::atoi(argv[i + 1]);
    }
    if (from < 1 || to < from) {
        std::fprintf(stderr, "usage: soak [--from N] [--to M]   (1 <= N <= M)\n");
        return 2;
    }
    mw::Log::SetLevel("off");
    mw::test::SceneDataFolder data;
    mw::test::PlaySession s(data.path(), mw::test::WithHints(mw::test::StartOn(from, 100000000), 1000000000));
    const long memoryStart = ResidentKb();
    std::vector<double> millis;
    int won = 0;
    for (int level = from; level <= to; ++level) {
        const auto begun = std::chrono::steady_clock::now();
        std::string error;
        if (!s.WaitForPlay(3000)) error = "never started";
        if (error.empty()) error = mw::test::FinishThroughInterruptions(s);
        if (error.empty()) error = mw::test::NextLevelAfterWin(s);
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count());
        if (!error.empty()) {
            std::printf("level %d not won: %s\n", level, error.c_str());
            break;
        }
        ++won;
        if (level % 50 == 0) std::printf("level %d won, %ld kB\n", level, ResidentKb());
    }
    const long memoryEnd = ResidentKb();
    std::vector<double> sorted = millis;
    std::sort(sorted.begin(), sorted.end());
    double total = 0;
    for (double m : millis) total += m;
    std::printf("levels won: %d of %d\n", won, to - from + 1);
    if (!sorted.empty())
        std::printf("time per level: mean %.0f ms, median %.0f ms, max %.0f ms (total %.1f s)\n",
                    total / static_cast<double>(sorted.size()), sorted[sorted.size() / 2], sorted.back(), total / 1000);
    std::printf("memory: %.1f MB at the start, %.1f MB at the end\n", memoryStart / 1024.0, memoryEnd / 1024.0);
    return won == to - from + 1 ? 0 : 1;
}
