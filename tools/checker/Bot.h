// A bot that plays one board without boosters, the way a player can: it only takes cubes whose
// straight line of cells to the edge of the box is empty along one of the six axis directions,
// and it follows the tray rules (seven slots, equal values kept together, three equal removed at
// once, seven cubes without a triple lose).
#pragma once

#include "Draw.h"

#include <span>
#include <vector>

namespace mw::checker {

enum class Strategy {
    Triple,  // finish a triple that is certain (enough tappable copies), else free the most cubes
    Copies,  // go for the value with the most tappable copies
    Frees,   // take the cube that uncovers the most others
    Search,  // depth-first look-ahead with backtracking, ordered like Triple, within a node budget
    Casual,  // a player without a plan: a triple in sight, else half the time a pair, else any cube at random
};

constexpr Strategy kAllStrategies[] = {Strategy::Triple, Strategy::Copies, Strategy::Frees, Strategy::Search};

struct PlayResult {
    bool won = false;
    std::vector<int> moves;  // cell indices in the order taken (the winning line for Search)
};

// `seed` drives the casual player's random choices; the other strategies are deterministic.
PlayResult Play(const Board& board, Strategy strategy, int searchBudget = 1500, uint64_t seed = 0);

// True when any of the strategies clears the board (within `limitSeconds` of modelled play when it
// is positive).
bool PlayAny(const Board& board, std::span<const Strategy> strategies = kAllStrategies, int searchBudget = 1500,
             double limitSeconds = 0);

// How long a person takes over each move, for the clock of a timed level. A move is: take in the
// stack and the tray, look over the cubes on the side facing the player for the one to take (a
// serial search that finds its target halfway through on average), turn the stack when that cube
// is not on the facing side, and tap it. Figures and their sources: tools/checker/README.md.
struct Pace {
    double look = 0.35;    // seconds before every move (deciding what to look for)
    double perCube = 0.05; // seconds per cube looked at
    double tap = 0.52;     // seconds to move a finger onto a 36-pixel cube face
    double turn = 1.0;     // seconds for a drag that brings another side of the stack to the front
};

// The modelled seconds of playing `moves` (cell indices in order) on `board`; the stack starts with
// its z = 0 layer facing the player.
double PlaySeconds(const Board& board, const std::vector<int>& moves, const Pace& pace = {});

}  // namespace mw::checker
