// The marlowin program after main(): the command line, the data folder and the store, the scene, the
// backend, and the run (scripted, a fixed number of frames, or in real time until quit).
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace mw {

class Backend;
class FrameLoop;
struct Options;

// Makes the window backend for these options, or null with the reason in `error`. The program's
// main provides it (the window code links into the program only, so that tests need no GL).
using WindowBackendFactory = std::function<std::unique_ptr<Backend>(const Options&, std::string& error)>;

// Runs a real-time session (not a script, not a count of frames). Without one the program follows
// the clock in a loop of its own; a platform that drives the frames itself (a browser's animation
// frames) passes its own, which may never return.
using RealTimeRunner = std::function<void(FrameLoop& loop, Backend& backend)>;

// `args` are the words after the program's name. Returns the exit code (see Options.h); messages for
// the user go to `out` and `err`, diagnostics to the log. Without a window factory every run is
// headless.
int RunProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const WindowBackendFactory& makeWindow = nullptr, const RealTimeRunner& runRealTime = nullptr);

}  // namespace mw
