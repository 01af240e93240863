// Catching the quit signals.
#include "app/QuitSignals.h"

namespace mw {
namespace {

// A handler may interrupt the program at any instruction; this is the type the language lets it
// write.
volatile std::sig_atomic_t caught = 0;

void OnQuitSignal(int signal) { caught = signal; }

}  // namespace

QuitSignalGuard::QuitSignalGuard() {
    // Cleared before the handlers are installed, so a signal arriving straight afterwards is not
    // wiped out.
    caught = 0;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
}

QuitSignalGuard::~QuitSignalGuard() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
}

int QuitSignalGuard::Caught() { return caught; }

}  // namespace mw
