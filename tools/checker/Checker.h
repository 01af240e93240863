// The difficulty report: every level played over many random item draws, in parallel, with one
// seed per draw so that the figures do not depend on the thread count. Levels 1-50 are the records
// of the levels file; a level from 51 on is shape 21 + (level - 51) mod 668 without a clock.
#pragma once

#include "Bot.h"
#include "ContentFiles.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace mw::checker {

enum class Kind { Level = 1, Shape = 2 };

struct Report {
    Kind kind = Kind::Shape;
    int id = 0;
    std::vector<int> cubes;  // cube count of each candidate shape (one for a shape row)
    double distinct = 0;     // mean distinct pictures over the draws
    int wins = 0;        // draws that some strategy of the bot clears (in time, on a timed level)
    int casualWins = 0;  // draws that the casual player clears (in time): the difficulty a person feels
    double casualSeconds = 0;  // mean modelled seconds of the casual games that cleared the board, clock aside
    int draws = 0;
    int time = -1;  // seconds, levels with a limit only
    double WinRate() const { return draws ? 100.0 * wins / draws : 0; }
    double CasualRate() const { return draws ? 100.0 * casualWins / draws : 0; }
};

// Draws per row of the report: the 95 % interval of a rate near 50 % is then ±2.8 points.
constexpr int kDefaultDraws = 1200;
// The level the report goes up to: levels 51-718 play each shape 21-688 once.
constexpr int kLastLevel = 718;
// The shape of a level from 51 on.
int ShapeOfLevel(int level);

// Plays one shape over `draws` draws; the seeds come from (seed, kind, id, draw). `time` >= 1 is a
// clock in seconds that a game must clear the board within.
Report EvaluateShape(const Grid& grid, const ShapeRecord& shape, const Catalogue& catalogue, uint64_t seed,
                     int draws, Kind kind, int id, int time = -1);

class Checker {
public:
    // Reads the catalogue and every grid the shapes file names; throws on any fault.
    explicit Checker(const std::filesystem::path& contentDir);

    const Catalogue& Content() const { return catalogue_; }
    const Grid& GridOf(int shapeId) const { return grids_.at(shapeId); }

    // Level n up to 50 is the n-th record of the levels file, as the game looks it up; from 51 on
    // it is the shape ShapeOfLevel(n).
    Report EvaluateLevel(int level, uint64_t seed, int draws) const;
    Report EvaluateShapeRecord(const ShapeRecord& shape, uint64_t seed, int draws) const;

    // The levels first..last that the content has, in order (levels past 50 need all 50 records),
    // then every shape record when `shapes` is set.
    std::vector<Report> Run(uint64_t seed, int draws, unsigned threads, int first = 1, int last = kLastLevel,
                            bool shapes = false) const;

private:
    Catalogue catalogue_;
    std::map<int, Grid> grids_;
};

std::string ToCsv(const std::vector<Report>& reports);
// The levels in groups (1-10, …, 41-50, 51-100, then by the hundred, the last group to the end) as
// a Markdown table: mean cubes, mean pictures, the casual win rate's mean and lowest, the bot's mean.
std::string Table(const std::vector<Report>& reports);
// A plot of the levels' casual win rates (the difficulty curve) for a Markdown code block.
std::string Chart(const std::vector<Report>& reports);

}  // namespace mw::checker
