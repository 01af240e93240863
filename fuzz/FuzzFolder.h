// A folder of the fuzz target's own under the system's temporary folder, made on first use and kept
// for the whole run (the targets that need files write them there, never anywhere else).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace mw::fuzz {

inline const std::filesystem::path& Folder(const char* name) {
    static const std::filesystem::path folder = [name] {
        std::string pattern = (std::filesystem::temp_directory_path() / ("mw-fuzz-" + std::string(name) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace mw::fuzz
