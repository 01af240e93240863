// The data folder: SDL's per-user folder by default, and the check that a folder is usable.
#include "platform/prefs/DataFolder.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace mw {

namespace {

constexpr const char* kGame = "Marlowin";

// The preference store and its journal files: moved last, so that a move cut short leaves no
// store in the new place while older files still wait in the old one.
bool IsStoreFile(const std::string& name) { return name.rfind("prefs.sqlite", 0) == 0; }

}  // namespace

std::filesystem::path DefaultDataFolder(std::string* error) {
    // SDL_GetPrefPath needs no SDL_Init; it creates the folder when it is missing. No organisation
    // folder: the game's name once.
    char* raw = SDL_GetPrefPath("", kGame);
    if (raw == nullptr) {
        if (error != nullptr) *error = std::string("no per-user data folder: ") + SDL_GetError();
        return {};
    }
    std::filesystem::path folder(raw);
    SDL_free(raw);
    MoveOldDataFolder(folder);
    return folder;
}

int MoveOldDataFolder(const std::filesystem::path& folder) {
    const std::filesystem::path old = folder / kGame;
    std::error_code ec;
    if (!std::filesystem::is_directory(old, ec)) return 0;
    if (std::filesystem::exists(folder / "prefs.sqlite", ec)) {
        Log::Warning("the data folder " + folder.string() + " has a store of its own; the one an earlier version kept in " +
                     old.string() + " is left where it is");
        return 0;
    }
    std::vector<std::filesystem::path> first, last;
    for (const auto& entry : std::filesystem::directory_iterator(old, ec))
        (IsStoreFile(entry.path().filename().string()) ? last : first).push_back(entry.path());
    if (ec) {
        Log::Warning("cannot read the earlier data folder " + old.string() + ": " + ec.message());
        return 0;
    }
    // prefs.sqlite itself after its journals: its arrival marks the move as done.
    std::sort(last.begin(), last.end(), [](const auto& a, const auto& b) { return a.filename() > b.filename(); });
    first.insert(first.end(), last.begin(), last.end());
    int moved = 0;
    for (const auto& from : first) {
        const std::filesystem::path to = folder / from.filename();
        if (std::filesystem::exists(to, ec)) {
            Log::Warning("the data folder already holds " + to.string() + "; " + from.string() + " stays where it is");
            continue;
        }
        std::filesystem::rename(from, to, ec);
        if (ec) {
            Log::Warning("cannot move " + from.string() + " to " + to.string() + ": " + ec.message());
            continue;
        }
        ++moved;
    }
    if (std::filesystem::is_empty(old, ec) && !ec) std::filesystem::remove(old, ec);
    if (moved > 0) Log::Info("moved " + std::to_string(moved) + " entries of the data folder up from " + old.string());
    return moved;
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

namespace mw {

std::string DiskFullSentence(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::space_info space = std::filesystem::space(folder, ec);
    if (ec || space.available >= kLowDiskSpace) return {};
    return "the disk holding the data folder " + folder.string() + " is full (" + std::to_string(space.available / 1024) +
           " KB free); free some space and start the game again";
}

}  // namespace mw
