// The level tools' files: reading a whole text, writing one whole (beside the target, then renamed
// over it, so that a failure never leaves part of it), appending by rewriting, and the texts the
// tools append: the check results of a level file and the full boxes of the shape file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

// False with the reason when the file is missing or cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& text, std::string& error);
// Creates the folder when missing. False with the reason when the file cannot be written; the
// previous file is then unchanged.
bool WriteWholeFile(const std::filesystem::path& path, const std::string& text, std::string& error);
// The file's previous content (none when it does not exist yet, a line feed added when its last
// line has none) followed by `lines`, written whole.
bool AppendToFile(const std::filesystem::path& path, const std::string& lines, std::string& error);

// "1:True\n2:False\n..." for the lines of a level file, numbered from 1; the final line feed ends the
// last line and starts none. Every line is parsed first: a malformed or empty line throws
// LevelLineError naming it, so that no partial result is ever written. `valid` counts the Trues.
std::string CheckLevelLines(std::string_view levelFile, int* valid = nullptr);

// The eight full boxes of the shape file, from 10 x 11 x 10 to 13 x 13 x 12 (x|y|height|1|1|...).
std::vector<std::string> FullBoxLines();

}  // namespace mw
