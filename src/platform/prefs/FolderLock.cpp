#include "platform/prefs/FolderLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace mw {

namespace {
constexpr const char* kInUse = "is in use by another running game";
}

std::optional<FolderLock> FolderLock::Take(const std::filesystem::path& folder, std::string& why) {
    const std::filesystem::path file = folder / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot make the lock file " + file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            why = "the data folder " + folder.string() + " " + kInUse;
        else
            why = "cannot lock " + file.string() + ": " + std::strerror(error);
        return std::nullopt;
    }
    return FolderLock(fd);
}

bool FolderLock::HeldElsewhere(const std::string& why) { return why.find(kInUse) != std::string::npos; }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace mw
