// One game per data folder: the running game holds an exclusive lock on a file in its data folder
// (flock, so the lock goes with the process however it ends). A second game, or a developer command
// that writes the store, finds the lock taken and is refused with a sentence naming the folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace mw {

class FolderLock {
public:
    static constexpr const char* kFileName = "marlowin.lock";

    // Takes the lock of `folder` (which must exist), without waiting. Empty, with a sentence naming
    // the folder in `why`, when another process holds it or the lock file cannot be made.
    static std::optional<FolderLock> Take(const std::filesystem::path& folder, std::string& why);
    // True when the lock was taken because another process holds it (not for other failures).
    static bool HeldElsewhere(const std::string& why);

    FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace mw
