// The difficulty report: every level 1-50 and every shape played over many random item draws,
// in parallel, with one seed per draw so that the figures do not depend on the thread count.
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
    int wins = 0;        // draws that some strategy of the bot clears
    int casualWins = 0;  // draws that the casual player clears: the difficulty a person feels
    int draws = 0;
    int time = -1;  // seconds, levels with a limit only
    double WinRate() const { return draws ? 100.0 * wins / draws : 0; }
    double CasualRate() const { return draws ? 100.0 * casualWins / draws : 0; }
};

// Plays one shape over `draws` draws; the seeds come from (seed, kind, id, draw).
Report EvaluateShape(const Grid& grid, const ShapeRecord& shape, const Catalogue& catalogue, uint64_t seed,
                     int draws, Kind kind, int id);

class Checker {
public:
    // Reads the catalogue and every grid the shapes file names; throws on any fault.
    explicit Checker(const std::filesystem::path& contentDir);

    const Catalogue& Content() const { return catalogue_; }
    const Grid& GridOf(int shapeId) const { return grids_.at(shapeId); }

    // Level number n is the n-th record of the levels file, as the game looks it up.
    Report EvaluateLevel(int level, uint64_t seed, int draws) const;
    Report EvaluateShapeRecord(const ShapeRecord& shape, uint64_t seed, int draws) const;

    // Levels 1..min(50, records) and then every shape record, in that order.
    std::vector<Report> Run(uint64_t seed, int draws, unsigned threads, bool levels, bool shapes) const;

private:
    Catalogue catalogue_;
    std::map<int, Grid> grids_;
};

std::string ToCsv(const std::vector<Report>& reports);
// A plot of the levels' casual win rates (the difficulty curve) for a Markdown code block.
std::string Chart(const std::vector<Report>& reports);

}  // namespace mw::checker
