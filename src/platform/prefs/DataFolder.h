// Where the player's data lives: the per-user folder SDL picks for this game, or a folder chosen on
// the command line, checked before anything is written there.
#pragma once

#include <filesystem>
#include <string>

namespace mw {

// The per-user data folder (SDL creates it). Empty, with the reason in `error`, when SDL cannot
// name one (no home folder, for instance).
std::filesystem::path DefaultDataFolder(std::string* error = nullptr);

// Creates `folder` and its parents when missing and checks that it is a directory in which a file
// can be created. On failure returns false and puts a sentence naming the folder into `error`.
bool PrepareDataFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace mw
