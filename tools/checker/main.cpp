// level-checker: plays every level 1-50 and every shape over many item draws and writes the
// difficulty report; --chart prints the level difficulty curve.
#include "Checker.h"

#include "Plot.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>

namespace {

// Runs the checker from the command line. After the options are read, one path redraws a plot from
// an existing report; the other loads the content, plays the rows and writes the requested outputs
// from one set of reports. Errors and the summary go to stderr, so stdout carries just the chart
// and table. The exit code is 2 for bad usage, 1 for a failure or a casual rate below the floor,
// and 0 otherwise.
void Usage() {
    std::fprintf(stderr,
                 "usage: level-checker --content DIR [--seed N] [--draws N] [--threads N] [--out FILE.csv]\n"
                 "                     [--levels A-B] [--shapes] [--floor PERCENT] [--plot FILE.png] [--table]\n"
                 "                     [--chart]\n"
                 "       level-checker --replot REPORT.csv --plot FILE.png   (the plot of an existing report)\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string content, out;
    uint64_t seed = 1;
    int draws = mw::checker::kDefaultDraws;
    // hardware_concurrency may return 0 when the count is unknown.
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    bool chart = false, shapes = false, table = false;
    int first = 1, last = mw::checker::kLastLevel;
    // Negative means no floor was asked for, and the test at the end is skipped.
    double floor = -1;
    std::string plot, replot;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i on to the value, so the loop does not read it as an option of its own. A missing
        // value ends the program with code 2 at once, without passing through the catch below.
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
            else if (arg == "--shapes") shapes = true;
            else if (arg == "--table") table = true;
            else if (arg == "--plot") plot = value();
            else if (arg == "--replot") replot = value();
            else if (arg == "--floor") floor = std::stod(value());
            else if (arg == "--levels") {
                const std::string range = value();
                // "5-20" gives levels 5 to 20, and "7" alone gives just level 7. "-5" and "10-"
                // leave an empty half, on which stoi throws.
                const size_t dash = range.find('-');
                first = std::stoi(range.substr(0, dash));
                last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 1));
                // Thrown into the catch below, so "20-5" gets the same message as a figure that
                // does not parse.
                if (first < 1 || last < first) throw std::invalid_argument(range);
            }
            else {
                Usage();
                return 2;
            }
        } catch (const std::exception&) {
            std::fprintf(stderr, "level-checker: bad value for %s\n", arg.c_str());
            return 2;
        }
    }
    // Comes before the check for --content, because a replot needs neither the content nor a run.
    if (!replot.empty()) {
        if (plot.empty()) {
            Usage();
            return 2;
        }
        try {
            std::ifstream file(replot, std::ios::binary);
            if (!file) throw std::runtime_error("cannot read " + replot);
            const std::string csv{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            mw::checker::WritePlot(plot, csv);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "level-checker: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (content.empty() || draws < 1) {
        Usage();
        return 2;
    }

    try {
        // Started before the Checker is built, so the time reported includes reading the content
        // files.
        const auto start = std::chrono::steady_clock::now();
        const mw::checker::Checker checker(content);
        const auto reports = checker.Run(seed, draws, threads, first, last, shapes);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        // Both point into reports, which must stay unchanged until the floor test has used them.
        // They are kept apart because the bot and the casual player can have their worst row in
        // different places.
        const mw::checker::Report *lowest = nullptr, *lowestCasual = nullptr;
        for (const auto& r : reports) {
            // The strict comparison keeps the first row on a tie. Shape rows take part as well
            // when --shapes is set.
            if (!lowest || r.WinRate() < lowest->WinRate()) lowest = &r;
            if (!lowestCasual || r.CasualRate() < lowestCasual->CasualRate()) lowestCasual = &r;
        }
        const auto name = [](const mw::checker::Report* r) {
            return (r->kind == mw::checker::Kind::Level ? "level " : "shape ") + std::to_string(r->id);
        };
        std::fprintf(stderr, "level-checker: seed %llu, %zu rows, %d draws each, %u threads, %.1f s",
                     static_cast<unsigned long long>(seed), reports.size(), draws, threads, seconds);
        // Without rows both pointers stay null; the first row sets both, so testing one is enough.
        if (lowest)
            std::fprintf(stderr, "; lowest: bot %.1f %% (%s), casual %.1f %% (%s)", lowest->WinRate(),
                         name(lowest).c_str(), lowestCasual->CasualRate(), name(lowestCasual).c_str());
        std::fprintf(stderr, "\n");

        // Built even without --out, because the plot is drawn from this text too.
        const std::string csv = mw::checker::ToCsv(reports);
        if (!out.empty()) {
            std::ofstream file(out, std::ios::binary);
            file << csv;
            // The flush pushes buffered bytes out, so a full disk shows here; a file that could
            // not be opened fails at the same test.
            if (!file.flush()) throw std::runtime_error("cannot write " + out);
        }
        if (chart) std::cout << mw::checker::Chart(reports);
        if (table) std::cout << mw::checker::Table(reports);
        if (!plot.empty()) mw::checker::WritePlot(plot, csv);
        // Placed last so that every requested output is written even when the floor is missed.
        // With 1200 draws and a floor of 30, 360 casual wins make 30.0 % and pass, while 359
        // return 1.
        if (floor >= 0 && lowestCasual && lowestCasual->CasualRate() < floor) {
            std::fprintf(stderr, "level-checker: %s is won by the casual player in %.1f %% of the draws, below %.1f %%\n",
                         name(lowestCasual).c_str(), lowestCasual->CasualRate(), floor);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "level-checker: %s\n", e.what());
        return 1;
    }
    return 0;
}
