// level-checker: plays every level 1-50 and every shape over many item draws and writes the
// difficulty report; --chart prints the level difficulty curve.
#include "Checker.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: level-checker --content DIR [--seed N] [--draws N] [--threads N] [--out FILE.csv]\n"
                 "                     [--levels-only] [--chart]\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string content, out;
    uint64_t seed = 1;
    int draws = 200;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    bool chart = false, levelsOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        try {
            if (arg == "--content") content = value();
            else if (arg == "--out") out = value();
            else if (arg == "--seed") seed = std::stoull(value());
            else if (arg == "--draws") draws = std::stoi(value());
            else if (arg == "--threads") threads = static_cast<unsigned>(std::stoul(value()));
            else if (arg == "--chart") chart = true;
            else if (arg == "--levels-only") levelsOnly = true;
            else {
                Usage();
                return 2;
            }
        } catch (const std::exception&) {
            std::fprintf(stderr, "level-checker: bad value for %s\n", arg.c_str());
            return 2;
        }
    }
    if (content.empty() || draws < 1) {
        Usage();
        return 2;
    }

    try {
        const auto start = std::chrono::steady_clock::now();
        const mw::checker::Checker checker(content);
        const auto reports = checker.Run(seed, draws, threads, true, !levelsOnly);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        const mw::checker::Report* lowest = nullptr;
        for (const auto& r : reports)
            if (!lowest || r.WinRate() < lowest->WinRate()) lowest = &r;
        std::fprintf(stderr, "level-checker: %zu rows, %d draws each, %u threads, %.1f s", reports.size(), draws,
                     threads, seconds);
        if (lowest)
            std::fprintf(stderr, "; lowest win rate %.1f %% (%s %d)", lowest->WinRate(),
                         lowest->kind == mw::checker::Kind::Level ? "level" : "shape", lowest->id);
        std::fprintf(stderr, "\n");

        if (!out.empty()) {
            std::ofstream file(out, std::ios::binary);
            file << mw::checker::ToCsv(reports);
            if (!file.flush()) throw std::runtime_error("cannot write " + out);
        }
        if (chart) std::cout << mw::checker::Chart(reports);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "level-checker: %s\n", e.what());
        return 1;
    }
    return 0;
}
