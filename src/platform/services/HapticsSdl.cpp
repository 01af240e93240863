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
    if (subsystem_) StopSdlSubsystems(SDL_INIT_HAPTIC);
}

void SdlHaptics::Open() {
    tried_ = true;
    if (StartSdlSubsystems(SDL_INIT_HAPTIC) != 0) {
        Log::Info(std::string("haptics: not available (") + SDL_GetError() + "); vibrations are skipped");
        return;
    }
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
