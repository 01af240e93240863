// Appending a record line, rotating the file at its size limit.
#include "platform/services/JsonLines.h"

#include <cstdio>
#include <stdexcept>
#include <system_error>

namespace mw {

void AppendJsonLine(const std::filesystem::path& file, const std::string& line, const char* what,
                    std::uintmax_t limitBytes) {
    const std::string text = line + "\n";
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > 0 && size + text.size() > limitBytes) {
        std::filesystem::rename(file, std::filesystem::path(file.string() + ".1"), ec);
        if (ec) throw std::runtime_error(std::string(what) + ": cannot rotate " + file.string() + ": " + ec.message());
    }
    // One write per line, flushed at once: a crash loses at most the record being written.
    std::FILE* f = std::fopen(file.c_str(), "ab");
    if (f == nullptr) throw std::runtime_error(std::string(what) + ": cannot open " + file.string());
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) throw std::runtime_error(std::string(what) + ": cannot write " + file.string());
}

}  // namespace mw
