// The challenge stages file (content/Challenges/Stages.txt): one arrow level per line with its
// reward and where it came from. Lines starting with '#' and blank lines are comments.
//
//   id,reward,shape,seed,level line
//   1,40,137,1001,3|2|2|4|...
#pragma once

#include "levelgen/LevelGenerator.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

struct ChallengeStage {
    int id = 0;          // 1, 2, ... in file order
    int reward = 0;      // coins paid the first time the stage is cleared
    int shape = 0;       // the catalogue grid the stage was made from
    std::uint64_t seed = 0;
    LevelLine level;
};

// Throws LevelLineError naming the line on a malformed record, ids out of order, a negative
// reward or a level without a cube.
std::vector<ChallengeStage> ParseChallengeStages(std::string_view text);
std::string FormatChallengeStages(const std::vector<ChallengeStage>& stages);

}  // namespace mw
