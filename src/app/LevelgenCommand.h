// `marlowin levelgen MODE ...`: the arrow level generator and the level checks as a developer
// command. Every mode writes into the folder given with --out (never into content/ unless that is
// the folder named); inputs are checked first, and an output file is written whole or not at all.
#pragma once

#include "levelgen/LevelGenerator.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace mw {

// `args` are the words after "levelgen". Exit codes: 0 done, 1 an input or output file failed
// (a missing or malformed input file, an unwritable folder), 2 a wrong command line (an unknown
// mode, an unparsable number, a short level line, a cell outside the grid). Nothing is written
// unless the exit is 0.
int RunLevelgenCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The catalogue's grid files (content/Shapes/Shape<N>.txt) as shape lines by grid number: each
// grid's box with 0 on its cubes and -1 elsewhere. Grids too large for a level line are left out.
// Throws std::runtime_error when the folder or a grid cannot be read.
std::map<int, LevelLine> ReadCatalogueShapes(const std::string& contentDir);

// The text of the challenge stages file made from the catalogue in `contentDir`: `count` stages
// from catalogue shapes, each generated with a fixed seed derived from `seed` and kept only when
// CheckValidLevel clears it. Throws std::runtime_error when the catalogue's grids cannot be read
// or too few valid stages come out.
std::string MakeChallengeStages(const std::string& contentDir, int count, unsigned long long seed);

}  // namespace mw
