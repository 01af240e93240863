// The marlowin program after main(): the command line, the data folder and the store, the scene, the
// backend, and the run (scripted, a fixed number of frames, or in real time until quit).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace mw {

// `args` are the words after the program's name. Returns the exit code (see Options.h); messages for
// the user go to `out` and `err`, diagnostics to the log.
int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace mw
