// The difficulty curve as a picture: the casual player's and the bot's win rate per level.
#pragma once

#include "Checker.h"

#include <string>
#include <vector>

namespace mw::checker {

// Writes a PNG of the level rows of a difficulty report (the CSV text, so that the picture is the
// same whether it is drawn from a fresh run or from the committed report): one dot per level for the casual win rate (every
// seventh level, the breathers, in orange), the bot's rate as a grey line, the 30 % floor in red,
// grid lines every 10 points and every 50 levels with their figures. Throws when it cannot write.
void WritePlot(const std::string& path, const std::string& csv);

}  // namespace mw::checker
