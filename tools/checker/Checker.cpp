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

}  // namespace

Report EvaluateShape(const Grid& grid, const ShapeRecord& shape, const Catalogue& catalogue, uint64_t seed,
                     int draws, Kind kind, int id) {
    Report r{kind, id, {static_cast<int>(grid.cubes.size())}, 0, 0, 0, draws, -1};
    long distinct = 0;
    for (int d = 0; d < draws; ++d) {
        Rng rng(DrawSeed(seed, static_cast<int>(kind), id, d));
        const Board board = LoadBoard(grid, shape, catalogue, rng);
        distinct += board.DistinctValues();
        r.wins += PlayAny(board);
        r.casualWins += Play(board, Strategy::Casual, 0, rng.Next()).won;
    }
    r.distinct = draws ? static_cast<double>(distinct) / draws : 0;
    return r;
}

Checker::Checker(const std::filesystem::path& contentDir) : catalogue_(LoadCatalogue(contentDir)) {
    for (const ShapeRecord& s : catalogue_.shapes)
        if (!grids_.count(s.shapeId)) grids_.emplace(s.shapeId, LoadGrid(contentDir, s.shapeId));
}

Report Checker::EvaluateLevel(int level, uint64_t seed, int draws) const {
    if (level < 1 || level > static_cast<int>(catalogue_.levels.size()))
        throw std::runtime_error("no level " + std::to_string(level));
    const LevelRecord& rec = catalogue_.levels[static_cast<size_t>(level - 1)];
    if (rec.shapeIds.empty()) throw std::runtime_error("level " + std::to_string(level) + " has no shapes");
    Report r{Kind::Level, level, {}, 0, 0, 0, draws, rec.time >= 1 ? rec.time : -1};
    std::vector<const ShapeRecord*> shapes;
    for (int id : rec.shapeIds) {
        const ShapeRecord* s = catalogue_.FindShape(id);
        if (!s) throw std::runtime_error("level " + std::to_string(level) + " names unknown shape " + std::to_string(id));
        shapes.push_back(s);
        r.cubes.push_back(static_cast<int>(grids_.at(s->shapeId).cubes.size()));
    }
    long distinct = 0;
    for (int d = 0; d < draws; ++d) {
        Rng rng(DrawSeed(seed, static_cast<int>(Kind::Level), level, d));
        const ShapeRecord& shape = *shapes[static_cast<size_t>(rng.Below(static_cast<int>(shapes.size())))];
        const Board board = LoadBoard(grids_.at(shape.shapeId), shape, catalogue_, rng);
        distinct += board.DistinctValues();
        r.wins += PlayAny(board);
        r.casualWins += Play(board, Strategy::Casual, 0, rng.Next()).won;
    }
    r.distinct = draws ? static_cast<double>(distinct) / draws : 0;
    return r;
}

Report Checker::EvaluateShapeRecord(const ShapeRecord& shape, uint64_t seed, int draws) const {
    return EvaluateShape(grids_.at(shape.shapeId), shape, catalogue_, seed, draws, Kind::Shape, shape.id);
}

std::vector<Report> Checker::Run(uint64_t seed, int draws, unsigned threads, bool levels, bool shapes) const {
    std::vector<std::function<Report()>> tasks;
    if (levels) {
        const int count = std::min<int>(50, static_cast<int>(catalogue_.levels.size()));
        for (int n = 1; n <= count; ++n) tasks.push_back([=, this] { return EvaluateLevel(n, seed, draws); });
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
    std::string out = "kind,id,cubes,distinct_pictures,win_rate_percent,time_seconds,casual_win_rate_percent\n";
    for (const Report& r : reports) {
        std::string cubes;
        for (size_t i = 0; i < r.cubes.size(); ++i) cubes += (i ? "|" : "") + std::to_string(r.cubes[i]);
        out += std::string(r.kind == Kind::Level ? "level" : "shape") + "," + std::to_string(r.id) + "," + cubes +
               "," + Fixed1(r.distinct) + "," + Fixed1(r.WinRate()) + "," +
               (r.time >= 1 ? std::to_string(r.time) : "") + "," + Fixed1(r.CasualRate()) + "\n";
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
