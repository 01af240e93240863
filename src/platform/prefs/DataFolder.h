// Where the player's data lives: the per-user folder SDL picks for this game, or a folder chosen on
// the command line, checked before anything is written there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace mw {

// The per-user data folder (SDL creates it), one level named after the game (…/Marlowin). Empty,
// with the reason in `error`, when SDL cannot name one (no home folder, for instance). Data kept by
// earlier versions in …/Marlowin/Marlowin is moved up into it first (MoveOldDataFolder).
std::filesystem::path DefaultDataFolder(std::string* error = nullptr);

// Moves what earlier versions kept in `folder`/Marlowin up into `folder`, once: every entry whose
// name is free in `folder`, the preference store's files last, and the old folder goes when it is
// empty. When `folder` already has a store of its own nothing is moved: both are kept and the log
// says where the old one is. A move cut short (a crash) carries on at the next start. Returns the
// number of entries moved.
int MoveOldDataFolder(const std::filesystem::path& folder);

// Creates `folder` and its parents when missing and checks that it is a directory in which a file
// can be created. On failure returns false and puts a sentence naming the folder into `error`.
bool PrepareDataFolder(const std::filesystem::path& folder, std::string& error);

// Below this much free space the store cannot open (its write-ahead log and index need room).
inline constexpr std::uintmax_t kLowDiskSpace = 256 * 1024;
// When the disk holding `folder` has less than kLowDiskSpace free: a sentence that says the disk is
// full and names the folder. Empty otherwise, or when the free space cannot be read.
std::string DiskFullSentence(const std::filesystem::path& folder);

}  // namespace mw
