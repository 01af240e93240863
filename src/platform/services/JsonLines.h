// The local services' record files: one line appended per record, flushed at once. A file that a
// line would take past kLimitBytes is first renamed to <name>.1 (replacing an older one), so each
// record file keeps its latest lines in at most twice that.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace mw {

inline constexpr std::uintmax_t kJsonLinesLimitBytes = 1024 * 1024;

// Throws std::runtime_error naming `what` when the file cannot be written.
void AppendJsonLine(const std::filesystem::path& file, const std::string& line, const char* what,
                    std::uintmax_t limitBytes = kJsonLinesLimitBytes);

}  // namespace mw
