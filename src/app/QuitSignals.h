// Ctrl-C and the system's "terminate" end a run the way closing the window does: the game hears
// OnApplicationQuit and the store is closed, instead of the process dying mid-write.
#pragma once

#include <csignal>

namespace mw {

// While alive, SIGINT and SIGTERM only set a flag; the previous handlers come back at scope end.
// A second signal of the same kind is not caught, so a hung shutdown can still be interrupted.
class QuitSignalGuard {
public:
    QuitSignalGuard();
    ~QuitSignalGuard();
    QuitSignalGuard(const QuitSignalGuard&) = delete;
    QuitSignalGuard& operator=(const QuitSignalGuard&) = delete;

    // The signal caught since the guard was made, or 0.
    static int Caught();

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

}  // namespace mw
