// The command line of the marlowin program (everything but the `prefs` developer command).
#pragma once

#include "app/ContentFolder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mw {

// Exit codes of the program.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // the data folder, the store or the content folder is unusable
constexpr int kExitUsage = 2;    // a wrong command line, or an error in the script

struct Options {
    bool help = false;
    bool headless = false;
    std::string dataDir;  // empty: the per-user default
    std::string contentDir = DefaultContentDir();
    std::optional<std::uint64_t> seed;
    std::string script;
    std::optional<long> frames;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    // Pixels kept free at the left, top, right and bottom of the window: a phone's notch on a desktop.
    int safeArea[4] = {0, 0, 0, 0};
    std::string logLevel;  // empty: as the log starts
    // Smoothing of the world's edges in a window: "auto" (multisampling on a graphics chip, none on
    // a software renderer), "on" or "off".
    std::string antialiasing = "auto";
};

// `args` are the words after the program's name. Both "--option value" and "--option=value" are
// understood; a later option overrides an earlier one. False, with a one-line reason in `error`,
// when the line is wrong.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error);

const char* UsageText();

}  // namespace mw
