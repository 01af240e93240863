// The data folder: SDL's per-user folder by default, and the check that a folder is usable.
#include "platform/prefs/DataFolder.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace mw {

std::filesystem::path DefaultDataFolder(std::string* error) {
    // SDL_GetPrefPath needs no SDL_Init; it creates the folder when it is missing.
    char* raw = SDL_GetPrefPath("Marlowin", "Marlowin");
    if (raw == nullptr) {
        if (error != nullptr) *error = std::string("no per-user data folder: ") + SDL_GetError();
        return {};
    }
    std::filesystem::path folder(raw);
    SDL_free(raw);
    return folder;
}

bool PrepareDataFolder(const std::filesystem::path& folder, std::string& error) {
    if (folder.empty()) {
        error = "no data folder was given";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create the data folder " + folder.string() + ": " + ec.message();
        return false;
    }
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "the data folder " + folder.string() + " is not a directory";
        return false;
    }
    // Permission bits say little (root ignores them, a read-only mount ignores them the other way),
    // so try what the store will do: create a file.
    const std::filesystem::path probe = folder / (".write-check-" + std::to_string(::getpid()));
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        // Left behind by a process of the same id that died between open and unlink.
        ::unlink(probe.c_str());
        fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    if (fd < 0) {
        error = "cannot write in the data folder " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace mw
