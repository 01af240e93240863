/*
 * Guards SDL's subsystem counts with one process-wide mutex; the check for remaining subsystems
 * shares the stop's lock, so no start made here slips in before SDL_Quit.
 */
#include "platform/services/SdlSubsystems.h"

#include <SDL.h>

#include <mutex>

namespace mw {

namespace {
std::mutex& SubsystemLock() {
    static std::mutex lock;
    return lock;
}
}  // namespace

int StartSdlSubsystems(std::uint32_t flags) {
    std::lock_guard<std::mutex> hold(SubsystemLock());
    return SDL_InitSubSystem(flags);
}

void StopSdlSubsystems(std::uint32_t flags, bool quitWhenLast) {
    std::lock_guard<std::mutex> hold(SubsystemLock());
    SDL_QuitSubSystem(flags);
    if (quitWhenLast && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace mw
