// Runs the bot over the draws of every level and shape and formats the results.
#include "Checker.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <thread>

namespace mw::checker {
namespace {

std::string Fixed1(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// The running sums of one row over its draws.
struct Tally {
    long distinct = 0;
    double seconds = 0;  // modelled seconds of the casual games that cleared the board
    int cleared = 0;

    // The bot's games and the casual player's game of one draw, counted into `r`.
    void Play(const Board& board, Rng& rng, Report& r) {
        const double limit = r.time >= 1 ? r.time : 0;
        distinct += board.DistinctValues();
        r.wins += PlayAny(board, kAllStrategies, 1500, limit);
        const PlayResult casual = mw::checker::Play(board, Strategy::Casual, 0, rng.Next());
        if (!casual.won) return;
        const double s = PlaySeconds(board, casual.moves);
        seconds += s;
        ++cleared;
        if (limit <= 0 || s <= limit) ++r.casualWins;
    }

    void Finish(Report& r) const {
        r.distinct = r.draws ? static_cast<double>(distinct) / r.draws : 0;
        r.casualSeconds = cleared ? seconds / cleared : 0;
    }
};

}  // namespace

int ShapeOfLevel(int level) { return 21 + (level - 51) % 668; }

Report EvaluateShape(const Grid& grid, const ShapeRecord& shape, const Catalogue& catalogue, uint64_t seed,
                     int draws, Kind kind, int id, int time) {
    Report r{kind, id, {static_cast<int>(grid.cubes.size())}, 0, 0, 0, 0, draws, time >= 1 ? time : -1};
    Tally tally;
    for (int d = 0; d < draws; ++d) {
        Rng rng(DrawSeed(seed, static_cast<int>(kind), id, d));
        tally.Play(LoadBoard(grid, shape, catalogue, rng), rng, r);
    }
    tally.Finish(r);
    return r;
}

Checker::Checker(const std::filesystem::path& contentDir) : catalogue_(LoadCatalogue(contentDir)) {
    for (const ShapeRecord& s : catalogue_.shapes)
        if (!grids_.count(s.shapeId)) grids_.emplace(s.shapeId, LoadGrid(contentDir, s.shapeId));
}

Report Checker::EvaluateLevel(int level, uint64_t seed, int draws) const {
    const std::string name = "level " + std::to_string(level);
    if (level > 50) {
        const ShapeRecord* s = catalogue_.FindShape(ShapeOfLevel(level));
        if (!s) throw std::runtime_error(name + " needs shape " + std::to_string(ShapeOfLevel(level)));
        Report r = EvaluateShape(grids_.at(s->shapeId), *s, catalogue_, seed, draws, Kind::Level, level);
        return r;
    }
    if (level < 1 || level > static_cast<int>(catalogue_.levels.size())) throw std::runtime_error("no " + name);
    const LevelRecord& rec = catalogue_.levels[static_cast<size_t>(level - 1)];
    if (rec.shapeIds.empty()) throw std::runtime_error(name + " has no shapes");
    Report r{Kind::Level, level, {}, 0, 0, 0, 0, draws, rec.time >= 1 ? rec.time : -1};
    std::vector<const ShapeRecord*> shapes;
    for (int id : rec.shapeIds) {
        const ShapeRecord* s = catalogue_.FindShape(id);
        if (!s) throw std::runtime_error(name + " names unknown shape " + std::to_string(id));
        shapes.push_back(s);
        r.cubes.push_back(static_cast<int>(grids_.at(s->shapeId).cubes.size()));
    }
    Tally tally;
    for (int d = 0; d < draws; ++d) {
        Rng rng(DrawSeed(seed, static_cast<int>(Kind::Level), level, d));
        const ShapeRecord& shape = *shapes[static_cast<size_t>(rng.Below(static_cast<int>(shapes.size())))];
        tally.Play(LoadBoard(grids_.at(shape.shapeId), shape, catalogue_, rng), rng, r);
    }
    tally.Finish(r);
    return r;
}

Report Checker::EvaluateShapeRecord(const ShapeRecord& shape, uint64_t seed, int draws) const {
    return EvaluateShape(grids_.at(shape.shapeId), shape, catalogue_, seed, draws, Kind::Shape, shape.id);
}

std::vector<Report> Checker::Run(uint64_t seed, int draws, unsigned threads, int first, int last,
                                 bool shapes) const {
    std::vector<std::function<Report()>> tasks;
    const int records = static_cast<int>(catalogue_.levels.size());
    for (int n = std::max(1, first); n <= last; ++n) {
        if (n <= 50 ? n > records : records < 50) break;
        tasks.push_back([=, this] { return EvaluateLevel(n, seed, draws); });
    }
    if (shapes)
        for (const ShapeRecord& s : catalogue_.shapes)
            tasks.push_back([=, this, &s] { return EvaluateShapeRecord(s, seed, draws); });

    std::vector<Report> results(tasks.size());
    std::vector<std::string> errors(tasks.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i; (i = next.fetch_add(1)) < tasks.size();) {
            try {
                results[i] = tasks[i]();
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(1u, threads); ++t) pool.emplace_back(worker);
    for (std::thread& t : pool) t.join();
    for (const std::string& e : errors)
        if (!e.empty()) throw std::runtime_error(e);
    return results;
}

std::string ToCsv(const std::vector<Report>& reports) {
    std::string out =
        "kind,id,cubes,distinct_pictures,win_rate_percent,time_seconds,casual_win_rate_percent,casual_seconds\n";
    for (const Report& r : reports) {
        std::string cubes;
        for (size_t i = 0; i < r.cubes.size(); ++i) cubes += (i ? "|" : "") + std::to_string(r.cubes[i]);
        out += std::string(r.kind == Kind::Level ? "level" : "shape") + "," + std::to_string(r.id) + "," + cubes +
               "," + Fixed1(r.distinct) + "," + Fixed1(r.WinRate()) + "," +
               (r.time >= 1 ? std::to_string(r.time) : "") + "," + Fixed1(r.CasualRate()) + "," +
               Fixed1(r.casualSeconds) + "\n";
    }
    return out;
}

std::string Table(const std::vector<Report>& reports) {
    std::string out =
        "| levels | mean cubes | mean pictures | casual win rate, mean | casual, lowest | bot, mean |\n"
        "|---|---:|---:|---:|---:|---:|\n";
    std::vector<const Report*> levels;
    for (const Report& r : reports)
        if (r.kind == Kind::Level) levels.push_back(&r);
    const auto groupEnd = [](int level) { return level <= 50 ? (level + 9) / 10 * 10 : level <= 100 ? 100 : (level + 99) / 100 * 100; };
    for (size_t i = 0; i < levels.size();) {
        int end = groupEnd(levels[i]->id);
        // The last hundred takes the few levels past it (601-718).
        if (end > 100 && levels.back()->id < end + 100) end = std::max(end, levels.back()->id);
        size_t j = i;
        double cubes = 0, pictures = 0, casual = 0, bot = 0, lowest = 101;
        for (; j < levels.size() && levels[j]->id <= end; ++j) {
            const Report& r = *levels[j];
            double c = 0;
            for (int n : r.cubes) c += n;
            cubes += r.cubes.empty() ? 0 : c / static_cast<double>(r.cubes.size());
            pictures += r.distinct, casual += r.CasualRate(), bot += r.WinRate();
            lowest = std::min(lowest, r.CasualRate());
        }
        const double n = static_cast<double>(j - i);
        char row[160];
        std::snprintf(row, sizeof row, "| %d-%d | %.1f | %.1f | %.1f %% | %.1f %% | %.1f %% |\n", levels[i]->id,
                      levels[j - 1]->id, cubes / n, pictures / n, casual / n, lowest, bot / n);
        out += row;
        i = j;
    }
    return out;
}

std::string Chart(const std::vector<Report>& reports) {
    constexpr int width = 50;  // characters for 100 %
    std::string out = "level  bot  cubes  casual win rate 0%" + std::string(width - 19, ' ') + "100%\n";
    for (const Report& r : reports) {
        if (r.kind != Kind::Level) continue;
        const int bar = static_cast<int>(std::lround(r.CasualRate() * width / 100.0));
        int most = 0;
        for (int c : r.cubes) most = std::max(most, c);
        char head[64];
        std::snprintf(head, sizeof head, "%4d%s %4.0f%% %5d %6.1f%% |", r.id, r.time >= 1 ? "t" : " ", r.WinRate(), most,
                      r.CasualRate());
        out += head + std::string(static_cast<size_t>(bar), '#') + "\n";
    }
    out += "t: timed level; bot: draws the bot wins; cubes: largest candidate;\n"
           "casual: draws a player without a plan wins (the bar)\n";
    return out;
}

}  // namespace mw::checker
