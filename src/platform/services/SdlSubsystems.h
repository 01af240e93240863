// SDL counts the users of its subsystems (audio, haptics, video) without a lock, and the game starts
// them from more than one thread: the sound device opens on a worker while the main thread may
// open the haptic device. Every start and stop outside the window backend (which starts video
// before any worker exists and stops it after they are gone) goes through one lock here.
#pragma once

#include <cstdint>

namespace mw {

// SDL_InitSubSystem under the lock: 0 when started, negative with SDL's reason otherwise.
int StartSdlSubsystems(std::uint32_t flags);
// SDL_QuitSubSystem under the lock; with `quitWhenLast`, SDL's global state goes too once no
// subsystem is left.
void StopSdlSubsystems(std::uint32_t flags, bool quitWhenLast = false);

}  // namespace mw
