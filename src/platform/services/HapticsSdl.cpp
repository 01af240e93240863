// SDL haptics: the first haptic device that can rumble, opened at the first vibration.
#include "platform/services/Haptics.h"

#include "platform/core/Log.h"
#include "platform/services/SdlSubsystems.h"

#include <SDL.h>

namespace mw {

namespace {
// Strong enough for a 10 ms tick to be felt, soft enough not to buzz.
constexpr float kStrength = 0.6f;
}  // namespace

Haptics& HapticsSystem::haptics() {
    if (!haptics_) haptics_ = std::make_unique<SdlHaptics>();
    return *haptics_;
}

SdlHaptics::~SdlHaptics() {
    if (device_ != nullptr) SDL_HapticClose(device_);
}

void SdlHaptics::Open() {
    tried_ = true;
    // SDL's haptic subsystem is started once a process and left running to its end: started and
    // quit again with every scene, its device monitor (udev) crashed now and then in the quit.
    static const bool started = [] {
        if (StartSdlSubsystems(SDL_INIT_HAPTIC) == 0) return true;
        Log::Info(std::string("haptics: not available (") + SDL_GetError() + "); vibrations are skipped");
        return false;
    }();
    if (!started) return;
    subsystem_ = true;
    for (int i = 0; i < SDL_NumHaptics() && device_ == nullptr; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h == nullptr) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            device_ = h;
        } else {
            SDL_HapticClose(h);
        }
    }
    if (device_ == nullptr) Log::Info("haptics: no haptic device; vibrations are skipped");
}

void SdlHaptics::Vibrate(int milliseconds) {
    if (!tried_) Open();
    if (device_ == nullptr || milliseconds <= 0) return;
    SDL_HapticRumblePlay(device_, kStrength, static_cast<Uint32>(milliseconds));
}

}  // namespace mw
